/*
 * Binds each command name to the class that is created for it. The names fall into groups for
 * devices and instruments, instrument configuration, sound, modifications and structure. Commands
 * are created by name, so this has to run before the first sheet command is looked up.
 */
#include "compiler/commands/InstrumentCommands.h"
#include "compiler/commands/InstrumentConfig.h"
#include "compiler/commands/ModificationCommands.h"
#include "compiler/commands/SetFade.h"
#include "compiler/commands/SoundCommands.h"
#include "compiler/commands/StructureCommands.h"

namespace compiler {

void registerCommands() {
    using com::registerType;

    registerType<AddDevice>("device");
    registerType<DefineMidiInstrument>("instrumentDef");
    registerType<DefineInstrumentSection>("instrumentSection");
    registerType<SetInstrument>("instrument");
    registerType<SelectMidiSound>("soundSelect");

    registerType<AddInstrumentConfig>("instrumentConf");
    // These five names must match the keyword table of instrumentConf. A keyword without an entry
    // here throws when it is used, and an entry without a keyword is not reached from there.
    registerType<InstrumentConfigSetVolume>(instrumentConfigCommandName("volume"));
    registerType<InstrumentConfigSetPan>(instrumentConfigCommandName("pan"));
    registerType<InstrumentConfigSetVoicingStrategy>(instrumentConfigCommandName("voicingStrategy"));
    registerType<InstrumentConfigAddMod>(instrumentConfigCommandName("mod"));
    registerType<InstrumentConfigVelocityRemap>(instrumentConfigCommandName("remapVelocity"));

    // The same words as above without the prefix, for use as commands of their own.
    registerType<SetVolume>("volume");
    registerType<SetPan>("pan");
    registerType<SetFade>("fade");
    registerType<SetExpression>("expression");
    registerType<SetExpressionPlayedOnce>("expressionPlayedOnce");
    registerType<SetTempo>("tempo");
    registerType<SetSignature>("signature");

    registerType<AddMod>("mod");
    registerType<AddModPlayedOnce>("modOnce");
    registerType<SetSpielanweisung>("do");
    registerType<SetSpielanweisungPlayedOnce>("doOnce");
    registerType<AddVorschlag>("addVorschlag");
    registerType<SetVoicingStrategy>("voicingStrategy");

    registerType<Mark>("mark");
    registerType<Jump>("jump");
    registerType<Fill>("fill");
    registerType<Cue>("cue");
    // One class serves all four, which makes the names known without a class for each.
    for (const char* name : {"type", "name", "template", "templatePosition"}) {
        registerType<NopCommand>(name);
    }
}

} // namespace compiler
