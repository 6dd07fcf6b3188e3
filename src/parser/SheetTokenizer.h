#pragma once

#include <string_view>
#include <vector>

namespace parser {

/// Cuts a document that holds one definition to a line into those lines. Comment lines, empty lines and lines that
/// begin with a statement of the form `@...;` are left out.
struct ASheetTokenizer {
    static std::vector<std::string_view> tokenize(std::string_view text);
};

} // namespace parser
