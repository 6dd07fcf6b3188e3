#pragma once

#include <array>
#include <string_view>

namespace documentModel {

/// From the softest to the loudest. There is no mp and no mf.
inline constexpr std::array<std::string_view, 10> dynamicsMarks = {"ppppp", "pppp", "ppp", "pp",   "p",
                                                                   "f",     "ff",   "fff", "ffff", "fffff"};

} // namespace documentModel
