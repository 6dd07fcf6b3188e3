#pragma once

#include "diagnostics/Exception.h"

#include <cstddef>

namespace compiler {

/// Jumps, fades and bends multiply, so that a few lines could ask for more time and memory than anybody has.
/// This many events are eight million notes.
inline constexpr std::size_t maxEventCount = 1 << 24;

/// Out of line, like com::raise.
[[noreturn, gnu::noinline, gnu::cold]] inline void throwTooManyEvents() {
    throw Exception("the piece has more than " + std::to_string(maxEventCount) + " events");
}

inline void checkEventCount(std::size_t count) {
    if (count > maxEventCount) {
        throwTooManyEvents();
    }
}

} // namespace compiler
