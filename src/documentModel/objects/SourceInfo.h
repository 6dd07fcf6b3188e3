#pragma once

#include <cstdint>
#include <limits>

namespace documentModel {

using SourceId = std::uint32_t;

inline constexpr SourceId unknownSource = 0;
inline constexpr int unknownPosition = std::numeric_limits<int>::max();

/// The place of an object in the user's documents. Positions are byte offsets into the file.
struct ASheetObjectWithSourceInfo {
    SourceId sourceId = unknownSource;
    int sourcePositionBegin = unknownPosition;
    int sourcePositionEnd = unknownPosition;

    bool hasSourcePosition() const { return sourceId != unknownSource && sourcePositionBegin != unknownPosition; }
    void setSourceInfo(const ASheetObjectWithSourceInfo& place) { *this = place; }
};

} // namespace documentModel
