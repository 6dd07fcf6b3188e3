/*
 * Registers output devices, defines instruments and sections on them, and selects instruments and
 * sounds. The constructors declare which parameters a command takes, and execute reads them back
 * by name. Devices go into the shared device configurations and leave the context alone, while the
 * other commands pass their values to the context. A section collects its members in setArguments,
 * which therefore has to run before execute.
 */
#include "compiler/commands/InstrumentCommands.h"

#include "com/DeviceConfig.h"
#include "com/Ostinova.h"
#include "compiler/context/MidiContext.h"
#include "diagnostics/Exception.h"

namespace compiler {
namespace {

// Kept as text because it is a parameter's default. Any negative bank counts as not given.
constexpr std::string_view noBank = "-1";

/// "cc" is an older name of "bankMsb".
MidiSound readSound(ACommand& command) {
    // Zero is a real bank, so the test is for negative values: bankMsb=0 with cc=3 gives 0, while
    // cc=3 alone gives 3. With neither, -1 is passed on.
    const int bankMsb = command.parameterValue<int>(arg::bankMsb);
    return {bankMsb >= 0 ? bankMsb : command.parameterValue<int>(arg::cc), command.parameterValue<int>(arg::bankLsb),
            command.parameterValue<int>(arg::pc)};
}

} // namespace

AddDevice::AddDevice()
    : ACommand({{arg::setName},
                {arg::isType},
                {arg::usePort},
                {arg::use},
                {arg::value},
                {arg::withOffset},
                {arg::useFont}}) {}

/// Written either `offset 100` or `_withOffset=100`.
int AddDevice::readOffset() {
    const auto textOf = [this](std::string_view name) { return com::getParameter(getParameters(), name).strValue; };
    // The value is converted only after the word `offset`. Another word in that place leaves the
    // offset at 0 without an error.
    const int offset = textOf(arg::use) == "offset" ? parameterValue<int>(arg::value) : 0;
    // Emptiness decides, not zero: `offset 100 _withOffset=0` gives 0, and `offset 100` alone
    // gives 100.
    return textOf(arg::withOffset).empty() ? offset : parameterValue<int>(arg::withOffset);
}

void AddDevice::execute(IContext&) {
    const auto name = parameterValue<std::string>(arg::setName);
    const auto type = parameterValue<std::string>(arg::isType);
    const int offset = readOffset();
    auto& devices = com::getDeviceConfigs();
    if (type == "midi") {
        com::setDeviceConfig(devices,
                             com::makeMidiDeviceConfig(name, parameterValue<std::string>(arg::usePort), offset));
    } else if (type == "fluidSynth") {
        const std::string font = com::Ostinova::instance().resolvePath(parameterValue<std::string>(arg::useFont));
        com::setDeviceConfig(devices, com::makeFluidSynthDeviceConfig(name, font, offset));
    } else {
        // An unknown or empty type ends here, before a configuration is stored.
        throw Exception("device type: '" + type + "' is not supported.");
    }
}

DefineMidiInstrument::DefineMidiInstrument()
    : AMidiContextCommand({{arg::setName},
                           {arg::onDevice},
                           {arg::ch},
                           {arg::bankMsb, noBank},
                           {arg::pc},
                           {arg::cc, noBank},
                           {arg::bankLsb, noBank}}) {}

void DefineMidiInstrument::execute(IContext& context) {
    // Comes first, so that a context without MIDI is reported before any argument is read.
    MidiContext& midiContext = getMidiContext(context);
    const auto name = parameterValue<std::string>(arg::setName);
    const auto device = parameterValue<std::string>(arg::onDevice);
    const int channel = parameterValue<int>(arg::ch);
    midiContext.defineMidiInstrument(name, device, channel, readSound(*this), place());
}

void DefineInstrumentSection::setArguments(const documentModel::Arguments& arguments) {
    AMidiContextCommand::setArguments(arguments);
    // Only the values are kept, so a name written before a member is dropped. The list is added to
    // and not cleared, which relies on each use having its own command object.
    for (const auto& member : com::argumentsBesides(arg::setName, arguments)) {
        instruments_.push_back(member.value);
    }
}

void DefineInstrumentSection::execute(IContext& context) {
    // A section without members is refused here rather than defined empty.
    if (instruments_.empty()) {
        throw Exception("missing instruments for this section");
    }
    getMidiContext(context).defineInstrumentSection(parameterValue<std::string>(arg::setName), instruments_, place());
}

void SetInstrument::execute(IContext& context) {
    context.setInstrument(parameterValue<std::string>(arg::use));
}

SelectMidiSound::SelectMidiSound()
    : AMidiContextCommand({{arg::bankMsb, noBank}, {arg::pc}, {arg::cc, noBank}, {arg::bankLsb, noBank}}) {}

void SelectMidiSound::execute(IContext& context) {
    getMidiContext(context).selectMidiSound(readSound(*this));
}

} // namespace compiler
