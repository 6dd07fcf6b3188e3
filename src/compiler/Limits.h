#pragma once

#include "diagnostics/Exception.h"

#include <cstddef>

namespace compiler {

/// Jumps, fades and bends multiply, so that a few lines could ask for more time and memory than anybody has.
/// This many events are eight million notes.
inline constexpr std::size_t maxEventCount = 1 << 24;

inline void checkEventCount(std::size_t count, com::ThrowSite site = com::ThrowSite()) {
    com::require<Exception>(count <= maxEventCount, "the piece has more than 16777216 events", site);
}

} // namespace compiler
