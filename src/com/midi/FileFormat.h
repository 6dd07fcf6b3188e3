#pragma once

#include "com/midi/Event.h"

#include <cmath>

namespace com::midi {

// A variable-length quantity: seven bits to a byte, most significant first, at most four bytes.
std::size_t vlqByteSize(std::uint32_t value);
std::size_t writeVlq(std::uint32_t value, std::span<Byte> buffer);

// For the places that still know the note that would fail the file later.
inline bool isWithinReach(Ticks distance) {
    return !(distance > maxDeltaTime);
}
/// Why no file can hold the time: what it is, and how long in quarters.
std::string describeOutOfReach(Ticks distance, std::string_view what);

/// The tick of the file at which the event lands. Each position is rounded by itself, halves to even, so that rounding
/// errors never add up.
inline Ticks tickOf(const Event& event) {
    return std::rint(event.absPosition);
}

} // namespace com::midi
