#pragma once

#include "com/IRegisterable.h"
#include "com/Parameter.h"
#include "compiler/commands/ArgumentNames.h"
#include "documentModel/objects/Event.h"

namespace compiler {

class AInstrumentDef;
class IContext;
class MidiContext;

/// What a sheet names in `/name: arguments/` or in a configuration line. Every use makes a new object, gives it the
/// arguments, and executes it.
class ACommand : public com::IRegisterable, public com::AConvertsArgumentsToParameter {
public:
    using AConvertsArgumentsToParameter::AConvertsArgumentsToParameter;

    virtual void execute(IContext& context) = 0;
};

/// A command that needs what only MIDI has: channels and programs.
class AMidiContextCommand : public ACommand {
protected:
    using ACommand::ACommand;

    static MidiContext& getMidiContext(IContext& context);
};

/// A command that needs more of its event than the arguments.
struct AUsingAnEvent {
    const documentModel::Event* relatedEvent = nullptr; ///< Valid while the command executes.

    /// Where the command stands in the sheet, if anywhere. A repeat passes the same place again.
    documentModel::ASheetObjectWithSourceInfo place() const;
};

/// A command that "instrumentConf" binds to an instrument before it executes it.
class ICanSpecifyInstrument {
public:
    virtual ~ICanSpecifyInstrument() = default;
    virtual void setInstrument(AInstrumentDef& instrument) = 0;
};

class ACanSpecifyInstrument : public ICanSpecifyInstrument {
public:
    void setInstrument(AInstrumentDef& instrument) final { instrument_ = &instrument; }

protected:
    AInstrumentDef& getInstrument() const;

private:
    AInstrumentDef* instrument_ = nullptr;
};

/// The name under which the instrument-bound form of a command is registered. No sheet can spell it.
std::string instrumentConfigCommandName(std::string_view name);

/// Registers the whole vocabulary of commands.
void registerCommands();

} // namespace compiler
