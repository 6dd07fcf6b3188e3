#pragma once

#include "com/Hash.h"
#include "documentModel/objects/Alias.h"

#include <algorithm>
#include <utility>

namespace documentModel {

inline constexpr int semitonesPerOctave = 12;

/// One pitch as written: a note, a degree of a chord, or an alias from a pitch map.
struct PitchDef {
    /// No pitch lies further from c; a sounding one lies within 67 semitones.
    static constexpr std::int16_t farthestPitch = 30000;

    std::int16_t pitch = -1; ///< Semitones above c, or a degree code.
    std::int8_t octave = 0;
    bool forceDegree = false; ///< Written "!": take the degree even where the chord has it only as an adjunct.
    Alias alias;              ///< When it is set, it alone identifies the pitch.

    /// The pitch for numbers of any size. What cannot be held exactly stays out of every instrument's range.
    static PitchDef of(std::int64_t pitch, std::int64_t octave) {
        if (-farthestPitch <= pitch && pitch <= farthestPitch && std::in_range<std::int8_t>(octave)) {
            return {static_cast<std::int16_t>(pitch), static_cast<std::int8_t>(octave)};
        }
        const double semitones = static_cast<double>(pitch) + static_cast<double>(octave) * semitonesPerOctave;
        return {static_cast<std::int16_t>(std::clamp<double>(semitones, -farthestPitch, farthestPitch))};
    }

    int semitonesFromMiddleC() const { return pitch + semitonesPerOctave * octave; }

    /// Pitches with the same id are the same pitch, however they are spelt.
    int id() const { return alias.empty() ? semitonesFromMiddleC() : static_cast<int>(com::stableHash(alias.name())); }
    bool operator==(const PitchDef& other) const { return id() == other.id(); }
};

/// A pitch of which only the alias is known, until a pitch map resolves it.
struct AliasPitchDef : PitchDef {
    explicit AliasPitchDef(const std::string& name) { alias = Alias(name); }
};

/// One entry of a pitch map.
struct Pitchmap {
    std::string name;
    PitchDef pitch;
};

} // namespace documentModel
