#pragma once

#include "compiler/commands/ACommand.h"

namespace compiler {

/// 1 for "ppppp" up to 10 for "fffff"; the default for any other word.
int getExpressionValue(std::string_view mark, int defaultValue);

class SetVolume : public ACommand {
public:
    SetVolume() : ACommand({{arg::to}}) {}
    void execute(IContext& context) override;
};

class SetPan : public ACommand {
public:
    SetPan() : ACommand({{arg::to}}) {}
    void execute(IContext& context) override;
};

/// A word that is no dynamics mark changes nothing.
class SetExpression : public ACommand {
public:
    SetExpression() : ACommand({{arg::value}}) {}
    void execute(IContext& context) override;

protected:
    int readExpression() { return getExpressionValue(parameterValue<std::string>(arg::value), 0); }
};

class SetExpressionPlayedOnce : public SetExpression {
public:
    void execute(IContext& context) override;
};

/// Takes beats per minute, or "half", "normal" or "double" of the master tempo.
class SetTempo : public ACommand {
public:
    SetTempo() : ACommand({{arg::bpm}}) {}
    void execute(IContext& context) override;
};

class SetSignature : public ACommand {
public:
    SetSignature() : ACommand({{arg::upper}, {arg::lower}}) {}
    void execute(IContext& context) override;
};

} // namespace compiler
