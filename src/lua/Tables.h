#pragma once

// The tables that both kinds of script deal in.

#include "com/TimeInfo.h"
#include "documentModel/objects/Pitches.h"
#include "lua/Stack.h"

namespace lua {

void pushTimeInfo(Stack stack, const compiler::TimeInfo& time);

/// Appends a pitch for every `{pitch = 4, octave = 0}` in the table on top. False when it is no table.
bool readPitches(Stack stack, documentModel::Pitches& pitches);

} // namespace lua
