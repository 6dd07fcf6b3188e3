#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace com {

/// A position or a duration. Fractions are normal: a 128th note lasts 156.25 ticks.
using Ticks = double;

inline constexpr int ticksPerQuarter = 5000;
inline constexpr double defaultBpm = 120;

constexpr Ticks toTicks(double quarters) {
    return quarters * ticksPerQuarter;
}

constexpr double toQuarters(Ticks ticks) {
    return ticks / ticksPerQuarter;
}

// The note values, from the whole note to the 128th.
inline constexpr Ticks n1 = toTicks(4);
inline constexpr Ticks n2 = n1 / 2;
inline constexpr Ticks n4 = n1 / 4;
inline constexpr Ticks n8 = n1 / 8;
inline constexpr Ticks n16 = n1 / 16;
inline constexpr Ticks n32 = n1 / 32;
inline constexpr Ticks n64 = n1 / 64;
inline constexpr Ticks n128 = n1 / 128;

/// Each dot adds half of what the one before it added.
constexpr Ticks dotted(Ticks noteValue, int dots) {
    return 2 * noteValue - noteValue / (1 << dots);
}

/// One of so many notes played in the time of two.
constexpr Ticks tuplet(Ticks noteValue, int notes) {
    return noteValue * 2 / notes;
}

constexpr Ticks barLength(int numerator, int denominator) {
    return n1 / denominator * numerator;
}

/// The longest time that a MIDI file can hold between two events.
inline constexpr Ticks maxDeltaTime = 0xFFFFFFF;

/// Rounds to a millionth of a tick, which makes 0 of a distance that is only floating-point error. Never compare two
/// results: however close two positions are, a step can lie between them. That is what isSameTime is for.
inline Ticks withoutRoundingError(Ticks position) {
    constexpr double stepsPerTick = 1e6;
    return std::rint(position * stepsPerTick) / stepsPerTick;
}

/// The most by which floating-point error and rounding set two equal positions apart. It is less than any note lasts.
inline Ticks toleranceAt(Ticks position) {
    return std::max(1.5e-6, 4 * std::numeric_limits<Ticks>::epsilon() * position);
}

inline bool isSameTime(Ticks a, Ticks b) {
    return std::abs(a - b) <= toleranceAt(std::min(std::abs(a), std::abs(b)));
}

inline bool isEarlier(Ticks a, Ticks b) {
    return a < b && !isSameTime(a, b);
}

/// No note is shorter in the file. A note-off at the tick of its note-on would be sent first, and leave the note stuck.
inline constexpr Ticks leastNoteLength = 1;

/// Where a note ends that should end at `end`: there, but never before it has sounded for a tick of the file.
inline Ticks endOfNote(Ticks start, Ticks end) {
    // The file rounds each position by itself, once sealing has taken its rounding error away.
    const Ticks startTick = std::rint(withoutRoundingError(start));
    return std::max(end, startTick + leastNoteLength);
}

} // namespace com
