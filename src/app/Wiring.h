/*
 * Holds the whole object graph of one compilation as members that refer to each other. They are
 * constructed in the order of declaration and destroyed in reverse, so each service comes after
 * those it is given. The parser fills the document that the definitions and the conductor also
 * refer to. Everything handed out, the writer and the collaborators included, refers back into
 * this object and must not be used after it is gone.
 */
#pragma once

#include "app/SheetCompilerProgram.h"
#include "app/TimelineVisitor.h"
#include "compiler/CompoundVisitor.h"
#include "compiler/EventInformationServer.h"
#include "compiler/Preprocessor.h"
#include "compiler/SheetEventRenderer.h"
#include "compiler/SheetNavigator.h"
#include "compiler/context/MidiContext.h"
#include "compiler/templates/SheetTemplateRenderer.h"
#include "conductor/selectors/ISelector.h"
#include "diagnostics/EventLogger.h"

namespace app {

/// The composition root of both programs: owns the services of one compilation, and has the registry's factories use
/// them. One compiles at a time; the player makes a new one for every recompilation, while the one before still plays.
class Wiring {
public:
    Wiring(const ICompilerProgramOptions& options, bool needsTimeline);
    // Copying is ruled out, and moving with it: the members hold references to each other, a
    // callback holds this, and current may hold the address.
    Wiring(const Wiring&) = delete;
    Wiring& operator=(const Wiring&) = delete;
    ~Wiring();

    com::ILogger& getLogger() const { return *logger_; }
    const com::midi::Midi& getMidi() const { return *midi_; }
    const documentModel::Document& getDocument() const { return *document_; }
    const TimelineVisitor& getTimelineVisitor() const { return timeline_; }

    std::unique_ptr<IDocumentWriter> createJsonWriter() const;
    SheetCompilerProgram::Collaborators collaboratorsWith(IDocumentWriter& writer);

private:
    static conductor::Services getCurrentServices();
    // The Wiring constructed last, or null once that one is destroyed.
    static const Wiring* current;

    // Not owned, so the options must outlive this object.
    const ICompilerProgramOptions& options_;
    // Must stay first among the services, since the logger, the parser, the definitions and the
    // conductor are constructed from it.
    documentModel::DocumentPtr document_ = documentModel::makeDocument();
    std::shared_ptr<com::midi::Midi> midi_;
    std::unique_ptr<compiler::IEventLogger> logger_;
    parser::DocumentParser parser_{document_};

    TimelineVisitor timeline_;
    compiler::EventInformationServer eventInformation_;
    // Passes the compiler's calls on to both visitors; the constructor chooses it only when a
    // timeline is needed.
    compiler::CompoundVisitor_N2 bothVisitors_{timeline_, eventInformation_};

    compiler::DefinitionsServer definitions_{*document_};
    compiler::MidiContext context_;
    compiler::SheetEventRenderer eventRenderer_{context_, *logger_};
    compiler::SheetTemplateRenderer templateRenderer_{eventRenderer_};
    compiler::SheetNavigator navigator_;
    compiler::Preprocessor preprocessor_{eventRenderer_, navigator_};
    compiler::Compiler compiler_{eventRenderer_, templateRenderer_, preprocessor_, *logger_};
    conductor::ConductionsPerformer conductor_{*midi_, *document_, eventInformation_};
};

} // namespace app
