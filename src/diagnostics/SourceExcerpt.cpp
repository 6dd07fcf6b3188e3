#include "diagnostics/SourceExcerpt.h"

#include "com/Ostinova.h"
#include "documentModel/objects/SourceInfo.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <utility>

namespace compiler {
namespace {

// A long line is quoted only around the position, so that what is printed grows with the sheet and not with its square.
constexpr std::size_t quotedWidth = 100;
constexpr std::size_t quotedBeforePosition = 40;
constexpr std::string_view cutMark = "...";

/// Whether the byte continues a character of UTF-8, which a cut must not split.
bool continuesCharacter(char byte) {
    constexpr unsigned char continuationMask = 0xC0;
    constexpr unsigned char continuationBits = 0x80;
    return (static_cast<unsigned char>(byte) & continuationMask) == continuationBits;
}

/// The part of a long line around the column, with a mark at each end that was cut; the column moves with it.
std::string quoteAround(std::string_view line, int& column) {
    if (line.size() <= quotedWidth) {
        return std::string(line);
    }
    const auto position = static_cast<std::size_t>(std::max(column, 0));
    std::size_t begin = std::min(position, line.size()) - std::min(position, quotedBeforePosition);
    std::size_t end = std::min(begin + quotedWidth, line.size());
    while (begin > 0 && continuesCharacter(line[begin])) {
        --begin;
    }
    while (end < line.size() && continuesCharacter(line[end])) {
        ++end;
    }
    std::string quoted(begin > 0 ? cutMark : "");
    column = static_cast<int>(position - begin + quoted.size());
    quoted += line.substr(begin, end - begin);
    if (end < line.size()) {
        quoted += cutMark;
    }
    return quoted;
}

/// What stands under the quoted text before the column: its tabs, and a blank for each other character of UTF-8, so
/// that the caret comes under the place however wide a terminal draws a tab.
std::string indentUnder(std::string_view quoted, int column) {
    std::string indent;
    for (const char byte : quoted.substr(0, static_cast<std::size_t>(column))) {
        if (byte == '\t') {
            indent += byte;
        } else if (!continuesCharacter(byte)) {
            indent += ' ';
        }
    }
    return indent;
}

std::string readAgain(const std::string& path) {
    try {
        // A pipe has given all it had, and opening it again would wait for ever.
        return std::filesystem::is_regular_file(path) ? com::Ostinova::readResource(path) : "";
    } catch (const std::exception&) {
        return "";
    }
}

} // namespace

SourceFile::SourceFile(std::string path) : path_(std::move(path)), text_(readAgain(path_)), lineStarts_{0} {
    for (auto end = text_.find('\n'); end != std::string::npos; end = text_.find('\n', end + 1)) {
        lineStarts_.push_back(static_cast<int>(end + 1));
    }
}

SourceLine SourceFile::readSourceLine(int position) const {
    if (position == documentModel::unknownPosition) {
        position = 0;
    }
    if (text_.empty() || position < 0 || std::cmp_greater(position, text_.size())) {
        return {};
    }
    if (std::cmp_equal(position, text_.size())) {
        // A document that stops short fails at its end, which a reader finds after the last of what is written.
        const auto lastWritten = text_.find_last_not_of(" \t\r\n");
        position = lastWritten == std::string::npos ? 0 : static_cast<int>(lastWritten + 1);
    }
    const auto start = std::prev(std::ranges::upper_bound(lineStarts_, position));
    return {static_cast<int>(start - lineStarts_.begin()), position - *start, extractLine(start)};
}

std::string_view SourceFile::extractLine(std::vector<int>::const_iterator start) const {
    // The end comes from the next start, for a search would cross the whole of a long line for each warning on it.
    const std::size_t end = std::next(start) == lineStarts_.end() ? text_.size() : *std::next(start) - 1;
    auto line = std::string_view(text_).substr(*start, end - *start);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

void writeSourceExcerpt(std::ostream& out, const SourceFile& source, int position, std::string_view message) {
    const SourceLine place = source.readSourceLine(position);
    out << "in file " << source.path();
    if (place.line < 0) {
        // Nothing to point at, as in a sheet from a pipe, which cannot be read again.
        out << '\n' << message;
        return;
    }
    int column = place.column;
    const std::string quoted = quoteAround(place.text, column);
    out << ':' << place.line + 1 << '\n' << message << '\n' << quoted << '\n' << indentUnder(quoted, column) << "^~~~~";
}

} // namespace compiler
