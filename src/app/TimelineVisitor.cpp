/*
 * Builds a map from stretches of time to the set of events that sound in them. visitSheetEvent
 * adds each event's span, and the interval map splits overlapping spans and unites their sets.
 * Times are compared in ticks, scaled by the tempo factor, while the stored records carry
 * quarters. Near-equal edges are snapped together before they are added, and the readers
 * forEachSegment and findSegment rely on the segments that result.
 */
#include "app/TimelineVisitor.h"

#include "compiler/context/IContext.h"
#include "diagnostics/Exception.h"

#include <boost/icl/interval_map.hpp>
#include <boost/icl/right_open_interval.hpp>

namespace app {

namespace icl = boost::icl;
using com::Ticks;
using Span = icl::right_open_interval<Ticks>;

// Adding [0, 4) with a and [2, 6) with b gives [0, 2) with a, [2, 4) with both, and [4, 6) with b.
// Neighbours with equal sets are joined, and empty sets are not stored. It is a struct and not an
// alias so that the header can declare it without Boost.
struct TimelineVisitor::Timeline : icl::interval_map<Ticks, EventInfos, icl::partial_absorber, std::less,
                                                     icl::inplace_plus, icl::inter_section, Span> {
    /// The edge of a segment that is at the same time, or else the position. So rounding error cuts no slivers.
    Ticks edgeAt(Ticks position) const {
        if (!std::isfinite(position)) {
            return position;
        }
        const Ticks tolerance = com::toleranceAt(std::abs(position));
        // Finds the first segment that reaches into the window around the position or lies after
        // it. One after it has no matching edge, and the position is then returned unchanged.
        if (const auto segment = lower_bound(Span(position - tolerance, position + tolerance)); segment != end()) {
            for (const Ticks edge : {segment->first.lower(), segment->first.upper()}) {
                if (com::isSameTime(edge, position)) {
                    return edge;
                }
            }
        }
        return position;
    }
};

namespace {

/// In quarters, and to the last digit as an event that begins there has it.
double beginTimeOf(const Span& span, const EventInfos& infos) {
    const double edge = com::toQuarters(span.lower());
    const auto distance = [edge](const EventInfo& info) { return std::abs(info.beginTime - edge); };
    // The set is never empty here, because the map stores no empty sets. If a sounds from quarter
    // 0 to 4 and b from 2 to 6, the segment at 2 takes the time of b, while the one at 4 has no
    // event beginning there and falls back to its edge.
    const double nearest = std::ranges::min_element(infos, {}, distance)->beginTime;
    return com::isSameTime(com::toTicks(nearest), span.lower()) ? nearest : edge;
}

} // namespace

TimelineVisitor::TimelineVisitor() : timeline_(std::make_unique<Timeline>()) {}

// Defined here, where Timeline is complete, as the unique_ptr needs that to delete it.
TimelineVisitor::~TimelineVisitor() = default;

void TimelineVisitor::beginCompile() {
    timeline_->clear();
}

void TimelineVisitor::visitSheetEvent(compiler::IContext& context, const documentModel::Event& event) {
    if (!event.takesTime() || event.type == documentModel::Event::Group) {
        return;
    }
    const compiler::VoiceMetaData& voice = context.getCurrentVoiceMetaData();
    // The factor scales position and duration alike: position 960, duration 480 and factor 0.5
    // give 480 to 720.
    const Ticks begin = voice.position * voice.tempoFactor;
    const Ticks end = (voice.position + event.duration) * voice.tempoFactor;
    for (const auto& [name, time] : {std::pair{"beginTime", begin}, {"endTime", end}}) {
        if (!std::isfinite(time)) { // Here, and not when it is written, the error can point at the event.
            throw compiler::Exception("the value of " + std::string(name) + " is not a finite number", event);
        }
    }
    const int endPosition = event.sourcePositionEnd == documentModel::unknownPosition ? -1 : event.sourcePositionEnd;
    const EventInfo info{event.sourcePositionBegin, endPosition, event.sourceId, com::toQuarters(begin),
                         com::toQuarters(end)};
    // Only the span is snapped; the record keeps the times as computed. A span that snapping
    // leaves empty adds nothing.
    timeline_->add({Span(timeline_->edgeAt(begin), timeline_->edgeAt(end)), {info}});
}

void TimelineVisitor::forEachSegment(const std::function<void(double, const EventInfos&)>& visit) const {
    for (const auto& [span, infos] : *timeline_) {
        visit(beginTimeOf(span, infos), infos);
    }
}

const EventInfos* TimelineVisitor::findSegment(Ticks position) const {
    // Searches the smallest span that holds the position. Segments are open at the right, so a
    // position where one ends and another begins finds the later one. The pointer is valid only
    // until the timeline changes.
    const auto segment = timeline_->find(Span(position, std::nextafter(position, INFINITY)));
    return segment == timeline_->end() ? nullptr : &segment->second;
}

} // namespace app
