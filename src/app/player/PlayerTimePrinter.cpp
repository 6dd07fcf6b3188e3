/*
 * Redraws the position in place by sending backspaces ahead of each new text.
 */
#include "app/player/PlayerTimePrinter.h"

#include "platform/Output.h"

#include <boost/format.hpp>

namespace app {

void PlayerTimePrinter::visit(com::Ticks position) {
    const std::string text = (boost::format("[%.3f]") % com::toQuarters(position)).str();
    if (platform::writeUnlessBlocked(stdout, backOverLastText() + text)) {
        // Kept only if the write went through, so that the next backspaces are counted from the
        // text last written.
        lastText_ = text;
    }
}

void PlayerTimePrinter::loopEnd() {
    platform::writeUnlessBlocked(stdout, backOverLastText());
}

std::string PlayerTimePrinter::backOverLastText() const {
    std::string backspaces(lastText_.size() + 1, '\b');
    return backspaces;
}

} // namespace app
