#pragma once

#include <string>
#include <vector>

namespace documentModel {

/// One argument of a command or a configuration line: `120`, or `_bpm=120`.
struct Argument {
    std::string value;
    std::string name; ///< Empty for a positional argument.

    bool operator==(const Argument&) const = default;
};

using Arguments = std::vector<Argument>;

} // namespace documentModel
