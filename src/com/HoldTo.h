#pragma once

#include <cmath>

namespace com {

/// Unlike std::clamp it also has an answer for NaN: the lower limit.
inline double holdTo(double value, double low, double high) {
    return std::fmin(std::fmax(value, low), high);
}

} // namespace com
