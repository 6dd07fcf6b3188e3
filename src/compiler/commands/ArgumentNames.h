/*
 * Holds the parameter names of the commands as constants, so that the constructor that declares a
 * parameter and the code that reads it share one spelling.
 */
#pragma once

#include <string_view>

/// The names by which a sheet can give each parameter: `_setName=piano`.
namespace compiler::commandArgumentNames {

using Name = std::string_view;

inline constexpr Name bankLsb = "bankLsb";
inline constexpr Name bankMsb = "bankMsb";
inline constexpr Name bpm = "bpm";
// Read as the bank only when bankMsb is negative, as its default of -1 is.
inline constexpr Name cc = "cc";
inline constexpr Name ch = "ch";
inline constexpr Name curve = "curve";
inline constexpr Name duration = "duration";
// The constant cannot be called template, which is a C++ keyword.
inline constexpr Name fillTemplate = "template";
// Named differently from its text because for is a C++ keyword.
inline constexpr Name forInstrument = "for";
inline constexpr Name from = "from";
inline constexpr Name ignore = "ignore";
inline constexpr Name isType = "isType";
inline constexpr Name lower = "lower";
inline constexpr Name mode = "mode";
inline constexpr Name name = "name";
inline constexpr Name onDevice = "onDevice";
inline constexpr Name pc = "pc";
inline constexpr Name range = "range";
inline constexpr Name repeat = "repeat";
inline constexpr Name replace = "replace";
inline constexpr Name setName = "setName";
inline constexpr Name text = "text";
inline constexpr Name to = "to";
inline constexpr Name upper = "upper";
inline constexpr Name use = "use";
inline constexpr Name useFont = "useFont";
inline constexpr Name usePort = "usePort";
inline constexpr Name value = "value";
// If given, it wins over the `offset 100` form.
inline constexpr Name withOffset = "withOffset";

} // namespace compiler::commandArgumentNames

namespace compiler {
namespace arg = commandArgumentNames;
}
