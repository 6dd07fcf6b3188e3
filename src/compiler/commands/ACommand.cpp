/*
 * Gives commands what they depend on: a MIDI context, the place of their event, and a bound
 * instrument. A missing context or instrument throws when the command asks for it.
 */
#include "compiler/commands/ACommand.h"

#include "compiler/context/MidiContext.h"
#include "diagnostics/Exception.h"

namespace compiler {

MidiContext& AMidiContextCommand::getMidiContext(IContext& context) {
    auto* midiContext = dynamic_cast<MidiContext*>(&context);
    if (midiContext == nullptr) {
        throw Exception("failed to get midi context");
    }
    return *midiContext;
}

documentModel::ASheetObjectWithSourceInfo AUsingAnEvent::place() const {
    documentModel::ASheetObjectWithSourceInfo place;
    // Without an event the place stays as it was constructed.
    if (relatedEvent != nullptr) {
        place.setSourceInfo(*relatedEvent);
    }
    return place;
}

AInstrumentDef& ACanSpecifyInstrument::getInstrument() const {
    if (instrument_ == nullptr) {
        throw Exception("this command needs an instrument");
    }
    return *instrument_;
}

// The prefix keeps the instrument-bound "volume" apart from the plain "volume" command.
std::string instrumentConfigCommandName(std::string_view name) {
    return "InstrumentConfigCommandPrefix_" + std::string(name);
}

} // namespace compiler
