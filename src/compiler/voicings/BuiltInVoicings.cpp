/*
 * Turns a template's degrees into pitches over a chord, either one by one or spread over a fixed
 * guitar-like pattern. The guitar way picks its pattern by the chord's extensions and falls back
 * on the plain way when there are too few degrees to spread.
 */
#include "compiler/voicings/BuiltInVoicings.h"

#include "com/Ostinova.h"
#include "compiler/commands/ArgumentNames.h"

namespace compiler {
namespace {

using namespace documentModel;

struct GuitarString {
    int degree;
    int octave;
};

std::vector<GuitarString> degreePattern(const ChordDef& chord) {
    if (!chord.has7()) {
        return {{1, -1}, {5, -1}, {1, 0}, {3, 0}, {5, 0}, {1, 1}};
    }
    if (!chord.has9()) {
        return {{1, -1}, {5, -1}, {7, -1}, {3, 0}, {5, 0}, {1, 1}};
    }
    // In a chord with a ninth, the eleventh (as 4) replaces the third, and the thirteenth (as 6)
    // replaces the fifth, but only beside an eleventh.
    const int second = chord.has11() ? 4 : 3;
    const int top = chord.has11() && chord.has13() ? 6 : 5;
    return {{1, -1}, {second, -1}, {7, -1}, {2, 0}, {top, 0}};
}

} // namespace

void registerVoicingStrategies() {
    com::registerType<DirectVoicingStrategy>("asNotated");
    com::registerType<SimpleGuitar>("simpleGuitar");
    com::registerType<DirectVoicingStrategy>("default");
}

Pitches DirectVoicingStrategy::solve(const Event& chord, const ChordDef& chordDef, const Pitches& degrees,
                                     const TimeInfo&) {
    const std::int64_t root = chord.chordElements().root;
    Pitches pitches;
    for (const PitchDef& degree : degrees) {
        if (const auto tone = chordDef.resolveDegree(degree)) {
            pitches.push_back(PitchDef::of(root + tone->value, degree.octave));
        }
    }
    return pitches;
}

SimpleGuitar::SimpleGuitar() : DirectVoicingStrategy({{arg::range, "higherRange"}}) {}

Pitches SimpleGuitar::solve(const Event& chord, const ChordDef& chordDef, const Pitches& degrees,
                            const TimeInfo& time) {
    if (degrees.size() < 3) {
        return DirectVoicingStrategy::solve(chord, chordDef, degrees, time);
    }
    constexpr int highestRootThatStays = 2; // D
    const int root = chord.chordElements().root;
    // With "lowerRange", a root of 4 drops an octave while a root of 2 stays.
    const bool isLowered = parameterValue<std::string>(arg::range) == "lowerRange" && root > highestRootThatStays;
    const auto pattern = degreePattern(chordDef);
    Pitches pitches;
    // A degree sounds once for each string that has it: without a seventh, degree 1 sounds in
    // octaves -1, 0 and 1. One that no string has is silent, and its written octave is ignored.
    for (const PitchDef& degree : degrees) {
        const auto tone = chordDef.resolveDegree(degree);
        for (const GuitarString& string : pattern) {
            if (tone && string.degree == degree.pitch) {
                // The string alone sets the octave, so a tone of 14 semitones is folded to 2.
                pitches.push_back(
                    PitchDef::of(root + tone->value % semitonesPerOctave, string.octave - (isLowered ? 1 : 0)));
            }
        }
    }
    return pitches;
}

} // namespace compiler
