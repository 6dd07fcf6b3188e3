#pragma once

#include "documentModel/objects/Event.h"

#include <variant>

namespace compiler {

/// A place that a jump can go to.
struct Marker {
    std::string name;
    documentModel::ASheetObjectWithSourceInfo source;
};

struct JumpInfo {
    std::string to;
    documentModel::ASheetObjectWithSourceInfo source;
    int ignore = 0;                               ///< So many arrivals pass before the jump is taken.
    int repeat = 0;                               ///< A jump backwards is then taken so many times more.
    const documentModel::Event* unread = nullptr; ///< A written jump, until it is first reached.

    int visits = 0;
    int totalVisits = 0;
    int jumpsDone = 0;

    /// Takes target and counts from the written jump, if that is still unread.
    void read();
};

/// The events of a voice in written order, with all its navigation expressed as markers and jumps between them.
using Route = std::vector<std::variant<const documentModel::Event*, Marker, JumpInfo>>;

/// Whether the event is a repeat sign, a volta, a mark or a jump.
bool isNavigation(const documentModel::Event& event);

/// The route refers to the events.
Route processRepeats(const documentModel::Events& events);

} // namespace compiler
