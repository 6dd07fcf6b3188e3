/*
 * Flattens a voice into a route where repeat signs, voltas, marks and jumps are markers and jumps
 * that find each other by name. The builder takes the events in written order and puts what a bar
 * line implies right behind it. Only the jumps to later voltas wait until their group ends, since
 * they belong in front of its first volta. The route points into the events, which must therefore
 * stay in place while it is used.
 */
#include "compiler/Route.h"

#include "compiler/commands/StructureCommands.h"
#include "diagnostics/Exception.h"

namespace compiler {
namespace {

using namespace documentModel;

/// The name of the marker of a repeat begin, or with a group that of a volta.
std::string markerName(int number, int voltaGroup = 0) {
    // Repeat begin 2 is "__ov_2__", and volta 2 of group 1 is "__ov_2__vg1", so the two never
    // collide.
    return "__ov_" + std::to_string(number) + "__" + (voltaGroup > 0 ? "vg" + std::to_string(voltaGroup) : "");
}

class RouteBuilder {
public:
    /// A repeat end without a repeat begin goes back to the start.
    RouteBuilder() { route_.emplace_back(Marker{markerName(0)}); }

    Route takeRoute() {
        // No further volta 1 will close the last group, so its jumps are inserted here. Without
        // voltas this inserts nothing.
        closeVoltaGroup();
        return std::move(route_);
    }

    void add(const Event& event) {
        if (event.isCommand("jump")) {
            // The arguments are not parsed yet, so a mistake in them does not show while the route
            // is built.
            route_.emplace_back(JumpInfo{.source = event, .unread = &event});
            return;
        }
        route_.emplace_back(&event);
        if (event.isCommand("mark")) {
            route_.emplace_back(Marker{readCommand<Mark>(event)->getName(), event});
        } else if (event.type == Event::EOB) {
            addVolta(event);
            addRepeatSigns(event);
        }
    }

private:
    /// The jump to volta n lets n - 1 arrivals pass.
    void addVolta(const Event& barLine) {
        if (barLine.tags().empty()) {
            return;
        }
        const int volta = com::Parameter{.strValue = *barLine.tags().begin()}.value<int>();
        // Closing resets lastVolta_ to 0, so the sequence 1, 2, 1 passes the check below, while 1,
        // 3 and 1, 1 are refused.
        if (volta == 1 && lastVolta_ > 1) {
            closeVoltaGroup();
        }
        if (volta != lastVolta_ + 1) {
            throw Exception("volta sequence is out of order with value '" + std::to_string(volta) + "'", barLine);
        }
        if (volta == 1) {
            // The bar line is already in the route, so this is the index just behind it. It is
            // taken after an earlier group was closed, because the jumps inserted then have moved
            // everything after them.
            firstVoltaStart_ = std::ssize(route_);
        } else {
            const std::string name = markerName(volta, voltaGroup_);
            route_.emplace_back(Marker{name});
            voltaJumps_.push_back({name, barLine, volta - 1});
        }
        lastVolta_ = volta;
    }

    /// The jumps to all later voltas of a group stand at the start of its first, the highest first.
    void closeVoltaGroup() {
        // On the third arrival the jumps to voltas 2 and 3, which ignore 1 and 2 arrivals, are
        // both due, so the one to 3 must be met first.
        route_.insert(route_.begin() + firstVoltaStart_, voltaJumps_.rbegin(), voltaJumps_.rend());
        voltaJumps_.clear();
        ++voltaGroup_;
        lastVolta_ = 0;
    }

    void addRepeatSigns(const Event& barLine) {
        const std::string& sign = barLine.stringValue();
        if (sign == repeatSign::end || sign == repeatSign::beginAndEnd) {
            // The jump is added before the counter moves on. A first sign that both ends and
            // begins jumps to "__ov_0__" and then sets "__ov_1__"; the other way round it would
            // jump to its own marker.
            route_.emplace_back(JumpInfo{markerName(latestRepeat_), barLine});
        }
        if (sign == repeatSign::begin || sign == repeatSign::beginAndEnd) {
            route_.emplace_back(Marker{markerName(++latestRepeat_)});
        }
    }

    Route route_;
    int latestRepeat_ = 0;
    int voltaGroup_ = 1;
    int lastVolta_ = 0;
    std::ptrdiff_t firstVoltaStart_ = 0;
    std::vector<JumpInfo> voltaJumps_;
};

} // namespace

void JumpInfo::read() {
    if (unread) {
        // Clearing the pointer makes later calls do nothing.
        const auto jump = readCommand<Jump>(*std::exchange(unread, nullptr));
        to = jump->getTarget();
        ignore = jump->getIgnore();
        repeat = jump->getRepeat();
    }
}

bool isNavigation(const Event& event) {
    if (event.type == Event::EOB) {
        return !event.stringValue().empty() || !event.tags().empty();
    }
    return event.isCommand("mark") || event.isCommand("jump");
}

Route processRepeats(const Events& events) {
    RouteBuilder builder;
    for (const Event& event : events) {
        builder.add(event);
    }
    return builder.takeRoute();
}

} // namespace compiler
