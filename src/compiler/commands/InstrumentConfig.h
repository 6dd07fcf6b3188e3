#pragma once

#include "compiler/commands/SoundCommands.h"

#include <memory>

namespace compiler {

/// `instrumentConf: piano volume 80 pan 30;` runs a sub-command on the instrument for each keyword.
class AddInstrumentConfig : public ACommand, public AUsingAnEvent {
public:
    AddInstrumentConfig() : ACommand({{arg::forInstrument}}) {}
    void setArguments(const documentModel::Arguments& arguments) override;
    void execute(IContext& context) override;

private:
    std::vector<std::pair<std::string, std::shared_ptr<ACommand>>> subCommands_;
};

class InstrumentConfigSetVolume : public SetVolume, public ACanSpecifyInstrument {
public:
    void execute(IContext& context) override;
};

class InstrumentConfigSetPan : public SetPan, public ACanSpecifyInstrument {
public:
    void execute(IContext& context) override;
};

/// Has a parameter for every dynamics mark: the velocity in percent with which the instrument plays it.
class InstrumentConfigVelocityRemap : public ACommand, public ACanSpecifyInstrument {
public:
    InstrumentConfigVelocityRemap();
    void execute(IContext& context) override;
};

} // namespace compiler
