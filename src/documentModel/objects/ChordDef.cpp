/*
 * Finds the tones of a chord by degree; resolveDegree combines the tone from getDegreeDef with the
 * shift from semitonesOfAccidental.
 */
#include "documentModel/objects/ChordDef.h"

#include <array>
#include <limits>

namespace documentModel {
namespace {

int semitonesOfAccidental(int degreeCode) {
    constexpr std::array shifts = {0, 1, -1, 2, -2, 3, -3};
    const auto accidental = static_cast<std::size_t>(degreeCode >> 8);
    // Code 0x207 has index 2 and shifts by -1. A negative code becomes a huge index and, like any
    // other beyond the table, shifts by 0.
    return accidental < shifts.size() ? shifts[accidental] : 0;
}

} // namespace

const DegreeDef* ChordDef::getDegreeDef(int degreeNumber) const {
    // The set is sorted by degree code, so 7 is met before 0x107.
    const auto found = std::ranges::find_if(
        intervals, [&](const DegreeDef& tone) { return getDegreeNumber(tone.degree) == degreeNumber; });
    return found == intervals.end() ? nullptr : &*found;
}

std::optional<DegreeDef> ChordDef::resolveDegree(const PitchDef& degree) const {
    const DegreeDef* tone = getDegreeDef(getDegreeNumber(degree.pitch));
    if (tone == nullptr || (tone->adjunct && !degree.forceDegree)) {
        return std::nullopt;
    }
    using Limits = std::numeric_limits<int>;
    // A tone of 10 semitones asked for with a flat gives 9. The sum is made in 64 bits, where it
    // cannot overflow, and then clamped.
    const auto moved = std::int64_t{tone->value} + semitonesOfAccidental(degree.pitch);
    return DegreeDef{static_cast<int>(std::clamp<std::int64_t>(moved, Limits::min(), Limits::max())), tone->adjunct,
                     tone->degree};
}

bool ChordDef::hasPlainDegree(int degreeCode) const {
    const auto found = intervals.find({.degree = degreeCode});
    return found != intervals.end() && !found->adjunct;
}

} // namespace documentModel
