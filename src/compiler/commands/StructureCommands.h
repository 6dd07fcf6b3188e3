#pragma once

#include "com/Ostinova.h"
#include "compiler/commands/ACommand.h"
#include "compiler/context/IContext.h"

namespace compiler {

/// A command that does nothing when it is executed, because the navigator or the template renderer has read it before.
class NopCommand : public ACommand {
public:
    using ACommand::ACommand;
    void execute(IContext&) final {}
};

class Mark : public NopCommand {
public:
    Mark() : NopCommand({{arg::name}}) {}
    std::string getName() { return parameterValue<std::string>(arg::name); }
};

class Jump : public NopCommand {
public:
    Jump() : NopCommand({{arg::to}, {arg::ignore, "0"}, {arg::repeat, "0"}}) {}
    std::string getTarget() { return parameterValue<std::string>(arg::to); }
    int getIgnore() { return parameterValue<int>(arg::ignore); }
    int getRepeat() { return parameterValue<int>(arg::repeat); }
};

class Fill : public NopCommand {
public:
    Fill() : NopCommand({{arg::fillTemplate}, {arg::replace, "NO_VALID_FILL_REPLACE_VALUE"}}) {}
    std::string getTemplate() { return parameterValue<std::string>(arg::fillTemplate); }
    /// The template that is silent while the fill plays.
    std::string getReplace() { return parameterValue<std::string>(arg::replace); }
};

/// Names the voice's position, for conduction rules and sequencers to find.
class Cue : public ACommand {
public:
    Cue() : ACommand({{arg::text}}) {}
    void execute(IContext& context) override {
        const com::Ticks position = context.getCurrentVoiceMetaData().position;
        context.addCue(parameterValue<std::string>(arg::text), position);
    }
};

/// The event's command with its arguments set, for reading rather than executing.
template <class Command>
std::shared_ptr<Command> readCommand(const documentModel::Event& event) {
    auto command = com::Ostinova::instance().createOrThrow<Command>(event.stringValue());
    command->setArguments(event.metaArgs());
    return command;
}

} // namespace compiler
