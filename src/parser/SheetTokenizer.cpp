/*
 * Splits a text into its definition lines in one pass, with takeLine consuming the text and
 * isLeftOut filtering. The results are views, so the caller's text must outlive them.
 */
#include "parser/SheetTokenizer.h"

#include <algorithm>

namespace parser {
namespace {

/// Takes the first line off the text, and returns it without its line end.
std::string_view takeLine(std::string_view& text) {
    std::string_view line = text.substr(0, text.find('\n'));
    // The last line may have no line end to skip, hence the limit.
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

bool isLeftOut(std::string_view line) {
    line.remove_prefix(std::min(line.find_first_not_of(" \t\r\v\f"), line.size()));
    const bool isComment = line.starts_with("--") && line.size() > 2;
    // The semicolon counts from the third character on: "@a;" is left out, "@;" is not.
    const bool isStatement = line.starts_with('@') && line.find(';', 2) != std::string_view::npos;
    return line.empty() || isComment || isStatement;
}

} // namespace

std::vector<std::string_view> ASheetTokenizer::tokenize(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        if (const std::string_view line = takeLine(text); !isLeftOut(line)) {
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace parser
