/*
 * Converts positions in ticks to bars through a list of signature changes sorted by position, each
 * storing the bars that passed before it.
 */
#include "com/midi/BarCounter.h"

namespace com::midi {

void BarCounter::changeSignature(const Event& event) {
    const auto [numerator, denominator] = Event::decodeTimeSignature(event.metaData());
    const Change change{event.absPosition, barsAt(event.absPosition), barLength(numerator, denominator)};
    // A position before earlier changes means that time has started again, so the later ones go.
    changes_.erase(firstChangeAfter(event.absPosition), changes_.end());
    changes_.push_back(change);
}

double BarCounter::barsAt(Ticks position) const {
    // The initial 4/4 entry at 0 guarantees a predecessor for positions from 0 on.
    const Change& inForce = *std::prev(firstChangeAfter(position));
    const double bars = inForce.bars + (position - inForce.position) / inForce.barLength;
    const double barLine = std::rint(bars);
    return withoutRoundingError((bars - barLine) * inForce.barLength) == 0 ? barLine : bars;
}

std::vector<BarCounter::Change>::const_iterator BarCounter::firstChangeAfter(Ticks position) const {
    return std::ranges::upper_bound(changes_, position, {}, &Change::position);
}

} // namespace com::midi
