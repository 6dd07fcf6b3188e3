#pragma once

// The tables that both kinds of script deal in.

#include "com/TimeInfo.h"
#include "documentModel/objects/Pitches.h"
#include "lua/Stack.h"

namespace lua {

void pushTimeInfo(Stack stack, const compiler::TimeInfo& time);

/// A number that the script returns in the field, which must be finite: no note could sound at it or for it.
double finiteNumber(Stack stack, const char* key);

/// Appends a pitch for every `{pitch = 4, octave = 0}` in the table on top. False when it is no table. A number with a
/// fraction reads as 0, one that is not finite is an error, and one beyond every note makes a pitch beyond them too.
bool readPitches(Stack stack, documentModel::Pitches& pitches);

} // namespace lua
