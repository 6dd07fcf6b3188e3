/*
 * Assembles the services of a compilation and points the registered factories at them. The
 * constructor registers the factories, clears global state that an earlier compilation left, and
 * makes the new object the current one. Factories reach their services through getCurrentServices
 * at the time of the call, so a later Wiring takes over without any factory being replaced.
 */
#include "app/Wiring.h"

#include "app/JsonWriter.h"
#include "com/DeviceConfig.h"
#include "com/Ostinova.h"
#include "compiler/commands/ACommand.h"
#include "compiler/modification/AModification.h"
#include "compiler/voicings/VoicingStrategy.h"
#include "conductor/Registration.h"

namespace app {
namespace {

std::unique_ptr<compiler::IEventLogger> bindLogger(const ICompilerProgramOptions& options,
                                                   const documentModel::DocumentPtr& document) {
    if (options.isJsonMode() || options.isValidateMode()) {
        return std::make_unique<compiler::LoggerAndWarningsCollector>();
    }
    return std::make_unique<compiler::EventLogger>(document);
}

/// A compilation begins as in a fresh process: whatever an earlier one has left behind is not found again.
void forgetEarlierCompilations() {
    com::Ostinova::instance().forgetDocuments();
    com::getDeviceConfigs().clear();
    com::midi::Event::restartIds();
}

} // namespace

const Wiring* Wiring::current = nullptr;

Wiring::Wiring(const ICompilerProgramOptions& options, bool needsTimeline)
    : options_(options), midi_(com::Ostinova::createMidi()), logger_(bindLogger(options, document_)),
      eventInformation_([this] { return options_.isDebugSymbolsMode() || !document_->conductionSheets.empty(); }),
      context_(midi_, definitions_,
               needsTimeline ? static_cast<compiler::ICompilerVisitor&>(bothVisitors_) : eventInformation_) {
    compiler::registerVoicingStrategies();
    compiler::registerModifications();
    compiler::registerCommands();
    conductor::registerSelectorsAndDeclarations(getCurrentServices);
    forgetEarlierCompilations();
    current = this;
}

Wiring::~Wiring() {
    // A newer Wiring may have taken over while this one lived on. Clearing the pointer then would
    // cut the factories off from the newer one.
    if (current == this) {
        current = nullptr;
    }
}

conductor::Services Wiring::getCurrentServices() {
    // Requires a living current Wiring, as the pointer is not checked.
    return {current->eventInformation_, current->definitions_};
}

std::unique_ptr<IDocumentWriter> Wiring::createJsonWriter() const {
    return std::make_unique<JsonWriter>(options_, *midi_, timeline_, eventInformation_, *logger_);
}

SheetCompilerProgram::Collaborators Wiring::collaboratorsWith(IDocumentWriter& writer) {
    // The result refers to members of this object and to the given writer, so both must outlive
    // the program that uses it.
    return {options_, *logger_, parser_, compiler_, conductor_, *midi_, writer};
}

} // namespace app
