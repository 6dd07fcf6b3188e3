#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

/// The line around a position. Line and column count from 0, and are -1 for a position outside the text.
struct SourceLine {
    int line = -1;
    int column = -1;
    std::string_view text;
};

/// A document read back for quoting. One that cannot be read any more has no lines.
class SourceFile {
public:
    explicit SourceFile(std::string path);

    const std::string& path() const { return path_; }

    /// A line feed belongs to the line that it ends. An unknown position stands for the start of the file, and the end
    /// of the file for the end of its last line that is not blank.
    SourceLine readSourceLine(int position) const;

private:
    std::string_view extractLine(std::vector<int>::const_iterator start) const;

    std::string path_;
    std::string text_;
    std::vector<int> lineStarts_;
};

/// Writes the file and line number, the message, the source line, and a caret under the position. Of a long line only
/// a stretch around the position is written, with "..." where it was cut. Where there is no line, only the file and the
/// message are written.
void writeSourceExcerpt(std::ostream& out, const SourceFile& source, int position, std::string_view message);

} // namespace compiler
