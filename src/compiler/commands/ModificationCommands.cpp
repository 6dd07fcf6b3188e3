/*
 * Attaches modifications, performance instructions and voicing strategies to the current voice or
 * to an instrument. AddMod splits the name from the remaining arguments and obtains the object,
 * and its subclasses differ only in where they put it. The strategy commands likewise share one
 * rule for replacing and differ in the slot they hand to it.
 */
#include "compiler/commands/ModificationCommands.h"

#include "com/Ostinova.h"
#include "compiler/Instrument.h"
#include "compiler/context/IContext.h"
#include "compiler/modification/BuiltInModifications.h"
#include "compiler/voicings/VoicingStrategy.h"
#include "diagnostics/Exception.h"

namespace compiler {

using com::Ostinova;
using documentModel::Arguments;

void AddMod::setArguments(const Arguments& arguments) {
    ACommand::setArguments(arguments);
    arguments_ = com::argumentsBesides(arg::use, arguments);
}

std::shared_ptr<AModification> AddMod::createModification(const IContext& context) {
    // Voices 0 and 1 get the keys "0" and "1" and so keep separate state. Outside a voice the key
    // is empty.
    const std::string voiceKey = context.getVoiceId() == IContext::noId ? "" : std::to_string(context.getVoiceId());
    auto modification = Ostinova::instance().getCachedModification(parameterValue<std::string>(arg::use), voiceKey);
    // The object is shared within the voice, so the newest arguments also hold wherever the same
    // name was added before.
    modification->setArguments(arguments_);
    return modification;
}

void AddMod::execute(IContext& context) {
    context.getCurrentVoiceMetaData().modifications.add(createModification(context), place());
}

void AddModPlayedOnce::execute(IContext& context) {
    // These are kept in a list of their own, and without a place.
    context.getCurrentVoiceMetaData().modificationsOnce.push_back(createModification(context));
}

void SetSpielanweisung::execute(IContext& context) {
    context.getCurrentVoiceMetaData().spielanweisung = createModification(context);
}

void SetSpielanweisungPlayedOnce::execute(IContext& context) {
    context.getCurrentVoiceMetaData().spielanweisungOnce = createModification(context);
}

void InstrumentConfigAddMod::execute(IContext& context) {
    // The modification belongs to the instrument, but its cache key still comes from the voice
    // that is current now.
    getInstrument().modifications.add(createModification(context), place());
}

void AddVorschlag::execute(IContext& context) {
    // This is the slot that "doOnce" fills too, so the later of the two replaces the earlier.
    auto& instruction = context.getCurrentVoiceMetaData().spielanweisungOnce;
    instruction = Ostinova::instance().getSpielanweisung("vorschlag");
    if (relatedEvent == nullptr) {
        throw Exception("related event == null");
    }
    // A script of that name takes the place of the grace note, and makes up its own.
    if (auto* vorschlag = dynamic_cast<Vorschlag*>(instruction.get())) {
        vorschlag->vorschlagEvent = *relatedEvent;
    }
}

void SetVoicingStrategy::setArguments(const Arguments& arguments) {
    ACommand::setArguments(arguments);
    voicingStrategy_ = Ostinova::instance().getVoicingStrategy(parameterValue<std::string>(arg::use));
    // Skips by position and not by name, so the strategy has to be written first.
    voicingStrategy_->setArguments({std::next(arguments.begin()), arguments.end()});
}

void SetVoicingStrategy::replaceUnlessSame(std::shared_ptr<VoicingStrategy>& inForce) const {
    // Only the names are compared: the same strategy with other arguments does not replace the
    // object in force. An empty slot takes the new one.
    if (!inForce || inForce->name != voicingStrategy_->name) {
        inForce = voicingStrategy_;
    }
}

void SetVoicingStrategy::execute(IContext& context) {
    replaceUnlessSame(context.getCurrentVoiceMetaData().voicingStrategy);
}

void InstrumentConfigSetVoicingStrategy::execute(IContext&) {
    replaceUnlessSame(getInstrument().voicingStrategy);
}

} // namespace compiler
