#include "diagnostics/SourceExcerpt.h"

#include "com/Ostinova.h"
#include "documentModel/objects/SourceInfo.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <utility>

namespace compiler {
namespace {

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
    if (position < 0 || std::cmp_greater_equal(position, text_.size())) {
        return {};
    }
    const auto start = std::prev(std::ranges::upper_bound(lineStarts_, position));
    return {static_cast<int>(start - lineStarts_.begin()), position - *start, extractLine(*start)};
}

std::string_view SourceFile::extractLine(std::size_t start) const {
    auto line = std::string_view(text_).substr(start, text_.find('\n', start) - start);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

void writeSourceExcerpt(std::ostream& out, const SourceFile& source, int position, std::string_view message) {
    const SourceLine place = source.readSourceLine(position);
    out << "in file " << source.path();
    if (place.line >= 0) {
        out << ':' << place.line + 1;
    }
    out << '\n' << message << '\n' << place.text << '\n' << std::string(std::max(place.column, 0), ' ') << "^~~~~";
}

} // namespace compiler
