#include "compiler/SheetNavigator.h"

#include "com/Lookup.h"
#include "compiler/Limits.h"
#include "compiler/Route.h"

#include <unordered_map>

namespace compiler {
namespace {

using namespace documentModel;
using MarkerTable = std::unordered_map<std::string_view, std::size_t>;

constexpr int maxRepeats = 200;
constexpr int maxJumps = 200; // This is what ends an endless loop.

MarkerTable registerMarkers(const Route& route) {
    MarkerTable markers;
    for (std::size_t index = 0; index < route.size(); ++index) {
        const auto* marker = std::get_if<Marker>(&route[index]);
        if (marker && !markers.emplace(marker->name, index).second) {
            throw Exception("marker duplicate with \"" + marker->name + "\"", marker->source);
        }
    }
    return markers;
}

const ASheetObjectWithSourceInfo& placeOf(const Route::value_type& item) {
    if (const auto* event = std::get_if<const Event*>(&item)) {
        return **event;
    }
    if (const auto* marker = std::get_if<Marker>(&item)) {
        return marker->source;
    }
    return std::get<JumpInfo>(item).source;
}

std::size_t targetOf(const JumpInfo& jump, const MarkerTable& markers) {
    if (jump.repeat >= maxRepeats) {
        throw Exception("max repeat size exceeded = " + std::to_string(maxRepeats) + " repeats", jump.source);
    }
    const std::size_t* target = com::lookUp(markers, jump.to);
    if (target == nullptr) {
        throw Exception("marker not found: \"" + jump.to + "\"", jump.source);
    }
    return *target;
}

/// Counts an arrival at the jump, and says whether it is taken this time. A jump that is through starts afresh.
bool arriveAt(JumpInfo& jump, bool isForward) {
    ++jump.visits;
    ++jump.totalVisits;
    if (jump.jumpsDone > jump.repeat) {
        jump.jumpsDone = jump.visits = 0;
        return false;
    }
    if (jump.visits <= jump.ignore) {
        return false;
    }
    if (jump.totalVisits > maxJumps) {
        throw Exception("max jump size exceeded = " + std::to_string(maxJumps) + " jumps", jump.source);
    }
    if (isForward) {
        jump.visits = 0;
    } else {
        ++jump.jumpsDone;
    }
    return true;
}

/// Walks the route, and returns the events met on the way.
std::vector<const Event*> processJumps(Route route, std::size_t& eventCount) {
    const MarkerTable markers = registerMarkers(route);
    std::vector<const Event*> played;
    const ASheetObjectWithSourceInfo* lastJump = nullptr; // What made the piece too long, if anything did.
    for (std::size_t index = 0; index < route.size(); ++index) {
        if (++eventCount > maxEventCount) {
            blaming(lastJump ? *lastJump : placeOf(route[index]), throwTooManyEvents);
        }
        if (const auto* event = std::get_if<const Event*>(&route[index])) {
            played.push_back(*event);
        } else if (auto* jump = std::get_if<JumpInfo>(&route[index])) {
            jump->read();
            const std::size_t target = targetOf(*jump, markers);
            if (arriveAt(*jump, target > index)) {
                index = target;
                lastJump = &jump->source;
            }
        }
    }
    return played;
}

/// A cue that is passed again gets a number, so that each pass can be told apart: verse, verse2, verse3.
void countCue(Event& event, std::unordered_map<int, int>& passesByPosition) {
    if (!event.isCommand("cue") || event.metaArgs().empty()) {
        return;
    }
    if (const int pass = ++passesByPosition[event.sourcePositionBegin]; pass > 1) {
        event.details.edit().metaArgs.front().value += std::to_string(pass);
    }
}

} // namespace

void SheetNavigator::processNavigation(Events& events) {
    if (std::ranges::none_of(events, isNavigation)) {
        return;
    }
    const auto played = processJumps(processRepeats(events), unrolledEventCount_);
    Events unrolled;
    unrolled.reserve(played.size() + 1); // A closing bar line may follow.
    std::unordered_map<int, int> cuePasses;
    for (const Event* event : played) {
        countCue(unrolled.emplace_back(*event), cuePasses);
    }
    events = std::move(unrolled);
}

} // namespace compiler
