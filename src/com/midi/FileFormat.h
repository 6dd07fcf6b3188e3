#pragma once

#include "com/midi/Event.h"

namespace com::midi {

// A variable-length quantity: seven bits to a byte, most significant first, at most four bytes.
std::size_t vlqByteSize(std::uint32_t value);
std::size_t writeVlq(std::uint32_t value, std::span<Byte> buffer);

} // namespace com::midi
