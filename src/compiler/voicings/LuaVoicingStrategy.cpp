/*
 * Lets a Lua script decide how a template's degrees sound over a chord. The chord and the degrees
 * are wrapped as objects that the script can read, then pushed with the parameters and the time as
 * the arguments of its function. The table that comes back is read into pitches. A failure on the
 * way is thrown again with the script's path in its message.
 */
#include "compiler/voicings/LuaVoicingStrategy.h"

#include "diagnostics/Exception.h"
#include "lua/ALuaObject.h"
#include "lua/Tables.h"

#include <array>

namespace compiler {
namespace {

using namespace documentModel;

std::string_view pitchClassName(int pitchClass) {
    constexpr std::array<std::string_view, semitonesPerOctave> names = {"C",  "C#", "D",  "D#", "E",  "F",
                                                                        "F#", "G",  "G#", "A",  "A#", "B"};
    return pitchClass >= 0 && pitchClass < semitonesPerOctave ? names[pitchClass] : "?";
}

/// The chord as a script sees it, with methods such as `chord:has7()`.
class LuaChord : public lua::ALuaObject {
public:
    // The definition is held by reference and must outlive this object, while the chord's elements
    // are copied.
    LuaChord(const Event& chord, const ChordDef& chordDef) : elements_(chord.chordElements()), chordDef_(chordDef) {}

    void push(lua::Stack stack) const {
        static constexpr std::array<Method, 5> methods = {{
            {"has7", lua::guarded<has<&ChordDef::has7>>},
            {"has9", lua::guarded<has<&ChordDef::has9>>},
            {"has11", lua::guarded<has<&ChordDef::has11>>},
            {"has13", lua::guarded<has<&ChordDef::has13>>},
            {"isDegreeAdjunct", lua::guarded<isDegreeAdjunct>},
        }};
        ALuaObject::push(stack, methods);
        stack.setText("strOptions", elements_.options);
        stack.setText("strBase", pitchClassName(elements_.root));
        stack.setInteger("rootPitch", elements_.root);
        stack.pushTable();
        // The script's table is keyed by degree number, so a later interval of the same degree
        // would replace an earlier one.
        for (const DegreeDef& tone : chordDef_.intervals) {
            stack.pushInteger(tone.value);
            stack.storeAt(tone.degree);
        }
        stack.store("degrees");
    }

private:
    // Taking the question as a template argument makes a separate static function for each method,
    // since a plain function pointer can't carry the choice along.
    template <bool (ChordDef::*Question)() const>
    static int has(lua::Stack stack) {
        // The chord is the call's only argument, so it lies on top of the stack.
        stack.pushFlag((getObject<LuaChord>(stack, -1).chordDef_.*Question)());
        return 1;
    }

    /// Nil for a degree that the chord lacks.
    static int isDegreeAdjunct(lua::Stack stack) {
        // Here the degree asked for lies on top and the chord just below it.
        for (const DegreeDef& tone : getObject<LuaChord>(stack, -2).chordDef_.intervals) {
            if (tone.degree == stack.integer()) {
                stack.pushFlag(tone.adjunct);
                return 1;
            }
        }
        stack.pushNil();
        return 1;
    }

    Event::ChordElements elements_;
    const ChordDef& chordDef_;
};

/// The template's degrees as a script sees them: a list for each degree number.
class LuaPitches : public lua::ALuaObject {
public:
    LuaPitches(const ChordDef& chordDef, const Pitches& degrees) : chordDef_(chordDef) {
        for (const PitchDef& degree : degrees) {
            // The same degree in two octaves gives two entries in one list, in the template's
            // order.
            byNumber_[getDegreeNumber(degree.pitch)].push_back(degree);
        }
    }

    void push(lua::Stack stack) const {
        ALuaObject::push(stack, {});
        // The keys are degree numbers and may have gaps: with degrees 1 and 5 alone, a script
        // finds nil at 2, 3 and 4.
        for (const auto& [number, degrees] : byNumber_) {
            stack.pushSequence(degrees, [&](const PitchDef& degree) { pushDegree(stack, degree); });
            stack.storeAt(number);
        }
    }

private:
    void pushDegree(lua::Stack stack, const PitchDef& degree) const {
        stack.pushTable();
        stack.setInteger("octave", degree.octave);
        // For a degree that the chord lacks, the entry has its octave but no degreeValue, which
        // the script can test for nil.
        if (const auto tone = chordDef_.resolveDegree(degree)) {
            stack.setInteger("degreeValue", tone->value);
            stack.setFlag("isForced", degree.forceDegree);
        }
    }

    const ChordDef& chordDef_;
    std::map<int, std::vector<PitchDef>> byNumber_;
};

void popPitches(lua::Stack stack, Pitches& pitches) {
    if (!lua::readPitches(stack, pitches)) {
        throw Exception("lua result is not a table");
    }
}

} // namespace

void LuaVoicingStrategy::setArguments(const Arguments& arguments) {
    // The script's own parameter declarations are read first, so that they are known when the
    // arguments are applied.
    readDeclaredParameters();
    VoicingStrategy::setArguments(arguments);
}

Pitches LuaVoicingStrategy::solve(const Event& chord, const ChordDef& chordDef, const Pitches& degrees,
                                  const TimeInfo& time) {
    try {
        const LuaChord luaChord(chord, chordDef);
        const LuaPitches luaPitches(chordDef, degrees);
        Pitches pitches;
        // The order of the pushes is the order of the script function's parameters, so the two
        // must change together.
        call(
            [&](lua::Stack stack) {
                luaChord.push(stack);
                luaPitches.push(stack);
                pushParameters(stack);
                lua::pushTimeInfo(stack, time);
            },
            [&](lua::Stack stack) { popPitches(stack, pitches); });
        return pitches;
    } catch (const std::exception& error) {
        // This also covers a result that popPitches refuses, as it is read inside the same try
        // block.
        throw Exception("failed to process lua script: '" + getPath() +
                        "'\nfailed to execute voicing function: 'solve'\n" + error.what());
    }
}

} // namespace compiler
