#pragma once

#include "com/midi/Event.h"
#include "documentModel/objects/ChordDef.h"
#include "documentModel/objects/Event.h"

namespace compiler {

class IContext;

/// Is told what happens during a compilation.
class ICompilerVisitor {
public:
    virtual ~ICompilerVisitor() = default;

    virtual void beginCompile() = 0;
    virtual void endCompile() = 0;

    /// The MIDI events that follow come from configuration lines, not from a sheet event.
    virtual void visitConfigLines() = 0;
    /// Before the event is rendered.
    virtual void visitSheetEvent(IContext& context, const documentModel::Event& event) = 0;
    /// Before an instrument plays a note. The section's name is empty when it plays alone.
    virtual void visitInstrument(const std::string& instrumentName, const std::string& sectionName) = 0;
    /// For every MIDI event, with its final position.
    virtual void visitMidiEvent(IContext& context, const com::midi::Event& event) = 0;

    virtual void beginRenderPitch(const documentModel::PitchDef& pitch) = 0;
    virtual void endRenderPitch() = 0;

    /// Before a chord track is rendered into the context's current track. Its templates follow it.
    virtual void visitChordTrack(IContext& context) = 0;
    virtual void beginTemplateEvent() = 0;
    /// The template event at hand takes its pitches from this chord.
    virtual void visitChordRendering(const documentModel::Event& chordEvent,
                                     const documentModel::ChordDef& chordDef) = 0;
    virtual void endTemplateEvent() = 0;
};

/// Ignores everything, so that a visitor need only override what it wants to know.
class DefaultCompilerVisitor : public ICompilerVisitor {
public:
    void beginCompile() override {}
    void endCompile() override {}
    void visitConfigLines() override {}
    void visitSheetEvent(IContext&, const documentModel::Event&) override {}
    void visitInstrument(const std::string&, const std::string&) override {}
    void visitMidiEvent(IContext&, const com::midi::Event&) override {}
    void beginRenderPitch(const documentModel::PitchDef&) override {}
    void endRenderPitch() override {}
    void visitChordTrack(IContext&) override {}
    void beginTemplateEvent() override {}
    void visitChordRendering(const documentModel::Event&, const documentModel::ChordDef&) override {}
    void endTemplateEvent() override {}
};

} // namespace compiler
