#pragma once

#include "app/player/IPlayerLoopVisitor.h"

#include <string>

namespace app {

/// Shows the position in quarters on standard output, each time over the one before: [12.500].
/// The music matters more, so what the output does not take at once is left out.
class PlayerTimePrinter : public IPlayerLoopVisitor {
public:
    void visit(com::Ticks position) override;
    void loopEnd() override;

private:
    std::string backOverLastText() const;

    std::string lastText_;
};

} // namespace app
