#include "lua/Tables.h"

namespace lua {

void pushTimeInfo(Stack stack, const compiler::TimeInfo& time) {
    stack.pushTable(3);
    stack.setNumber("quarterPosition", time.quarterPosition);
    stack.setNumber("signatureNumerator", time.signatureNumerator);
    stack.setNumber("sinatureDenominator", time.signatureDenominator); // Scripts rely on this spelling.
}

bool readPitches(Stack stack, documentModel::Pitches& pitches) {
    return stack.forEachTable([&] {
        const std::int64_t pitch = stack.integer("pitch");
        pitches.push_back(documentModel::PitchDef::of(pitch, stack.integer("octave")));
    });
}

} // namespace lua
