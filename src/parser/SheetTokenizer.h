#pragma once

#include <string>
#include <vector>

namespace parser {

/// Cuts a document that holds one definition to a line into those lines. Comment lines, empty lines and statements
/// of the form `@...;` are left out.
struct ASheetTokenizer {
    static std::vector<std::string> tokenize(std::string text);
};

} // namespace parser
