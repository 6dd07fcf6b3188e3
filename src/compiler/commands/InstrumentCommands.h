#pragma once

#include "compiler/commands/ACommand.h"

namespace compiler {

/// Names a MIDI port or a SoundFont for instruments to play on.
class AddDevice : public ACommand {
public:
    AddDevice();
    void execute(IContext& context) override;

private:
    int readOffset();
};

class DefineMidiInstrument : public AMidiContextCommand, public AUsingAnEvent {
public:
    DefineMidiInstrument();
    void execute(IContext& context) override;
};

/// Every argument but the section's name is a member.
class DefineInstrumentSection : public AMidiContextCommand, public AUsingAnEvent {
public:
    DefineInstrumentSection() : AMidiContextCommand({{arg::setName}}) {}
    void setArguments(const documentModel::Arguments& arguments) override;
    void execute(IContext& context) override;

private:
    std::vector<std::string> instruments_;
};

class SetInstrument : public ACommand {
public:
    SetInstrument() : ACommand({{arg::use}}) {}
    void execute(IContext& context) override;
};

/// Changes bank and program on the channel of the track's instrument.
class SelectMidiSound : public AMidiContextCommand {
public:
    SelectMidiSound();
    void execute(IContext& context) override;
};

} // namespace compiler
