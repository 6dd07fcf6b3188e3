#pragma once

#include "compiler/commands/ACommand.h"
#include "compiler/context/VoiceMetaData.h"

namespace compiler {

/// "mod": adds a modification for every further note of the voice. All arguments but its name go to the modification.
class AddMod : public ACommand, public AUsingAnEvent {
public:
    AddMod() : ACommand({{arg::use}}) {}
    void setArguments(const documentModel::Arguments& arguments) override;
    void execute(IContext& context) override;

protected:
    /// A voice has one object for each name, so that a script keeps its state from note to note.
    std::shared_ptr<AModification> createModification(const IContext& context);

private:
    documentModel::Arguments arguments_;
};

/// "modOnce": adds one for the next note.
class AddModPlayedOnce : public AddMod {
public:
    void execute(IContext& context) override;
};

/// "do": replaces the voice's performance instruction.
class SetSpielanweisung : public AddMod {
public:
    void execute(IContext& context) override;
};

/// "doOnce": replaces it for the next note.
class SetSpielanweisungPlayedOnce : public SetSpielanweisung {
public:
    void execute(IContext& context) override;
};

class InstrumentConfigAddMod : public AddMod, public ACanSpecifyInstrument {
public:
    void execute(IContext& context) override;
};

/// The grace note, `d16->`: the performance instruction for the next note.
class AddVorschlag : public ACommand, public AUsingAnEvent {
public:
    void execute(IContext& context) override;
};

/// All arguments after the first go to the strategy. Naming the strategy that is already in force changes nothing.
class SetVoicingStrategy : public ACommand {
public:
    SetVoicingStrategy() : ACommand({{arg::use}}) {}
    void setArguments(const documentModel::Arguments& arguments) override;
    void execute(IContext& context) override;

protected:
    void replaceUnlessSame(std::shared_ptr<VoicingStrategy>& inForce) const;

private:
    std::shared_ptr<VoicingStrategy> voicingStrategy_;
};

class InstrumentConfigSetVoicingStrategy : public SetVoicingStrategy, public ACanSpecifyInstrument {
public:
    void execute(IContext& context) override;
};

} // namespace compiler
