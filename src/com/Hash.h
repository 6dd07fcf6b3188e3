#pragma once

#include <cstdint>
#include <string_view>

namespace com {

/// The low 32 bits of the 64-bit FNV-1a hash. Unlike std::hash it is the same in every run and on every machine.
constexpr std::uint32_t stableHash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037U;
    for (const char character : text) {
        hash = (hash ^ static_cast<unsigned char>(character)) * 1099511628211U;
    }
    return static_cast<std::uint32_t>(hash);
}

} // namespace com
