#pragma once

#include "com/Ticks.h"

namespace app {

/// Follows a playback, on the main thread.
class IPlayerLoopVisitor {
public:
    virtual ~IPlayerLoopVisitor() = default;

    virtual void loopBegin() {}
    /// Once in every cycle, with the position in the whole sheet, whatever the begin option has cut off.
    virtual void visit(com::Ticks position) = 0;
    virtual void loopEnd() {}
};

} // namespace app
