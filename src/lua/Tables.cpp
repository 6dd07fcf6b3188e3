#include "lua/Tables.h"

#include "diagnostics/Exception.h"

#include <algorithm>
#include <cmath>

namespace lua {
namespace {

/// A pitch or an octave. One with a fraction reads as 0, and one beyond every note stays beyond them.
std::int64_t wholeNumber(Stack stack, const char* key) {
    constexpr double farBeyondEveryNote = 1e18; // And yet within what a whole number holds.
    const double number = finiteNumber(stack, key);
    return std::trunc(number) == number
               ? static_cast<std::int64_t>(std::clamp(number, -farBeyondEveryNote, farBeyondEveryNote))
               : 0;
}

} // namespace

void pushTimeInfo(Stack stack, const compiler::TimeInfo& time) {
    stack.pushTable(3);
    stack.setNumber("quarterPosition", time.quarterPosition);
    stack.setNumber("signatureNumerator", time.signatureNumerator);
    stack.setNumber("sinatureDenominator", time.signatureDenominator); // Scripts rely on this spelling.
}

double finiteNumber(Stack stack, const char* key) {
    const double number = stack.number(key);
    if (!std::isfinite(number)) {
        throw compiler::Exception("the " + std::string(key) + " that the script returns is not a finite number");
    }
    return number;
}

bool readPitches(Stack stack, documentModel::Pitches& pitches) {
    return stack.forEachTable([&] {
        const std::int64_t pitch = wholeNumber(stack, "pitch");
        pitches.push_back(documentModel::PitchDef::of(pitch, wholeNumber(stack, "octave")));
    });
}

} // namespace lua
