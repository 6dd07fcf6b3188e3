#pragma once

#include "compiler/commands/ACommand.h"

namespace compiler {

/// Lays a volume change over the next quarters, in steps of a 128th note. The voice does not move.
class SetFade : public ACommand {
public:
    SetFade() : ACommand({{arg::duration}, {arg::from, "0"}, {arg::to, "100"}, {arg::curve, "lin"}}) {}
    void execute(IContext& context) override;
};

} // namespace compiler
