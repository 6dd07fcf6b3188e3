/*
 * Keeps the examples and the documentation true by running the real compiler on them. Example
 * sheets are compiled where they lie; fenced blocks are first cut out of the Markdown pages and
 * written to a temporary folder for each page. Either way the compiler must succeed without a word
 * on stderr, and midicsv shows whether the result holds notes.
 */
#include "support/Process.h"

#include <gmock/gmock.h>

#include <fstream>
#include <set>

namespace test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const std::string& folder, const std::string& extension) {
    std::vector<fs::path> files;
    std::copy_if(fs::directory_iterator(SOURCE_DIR "/" + folder), {}, std::back_inserter(files),
                 [&](const fs::path& file) { return file.extension() == extension; });
    return files;
}

void expectToCompileQuietly(const std::string& sheet, bool mustSound) {
    const Folder output;
    // Runs in the source folder, so relative sheet paths are resolved from there. A failed ASSERT
    // leaves only this function, and the caller goes on with its next document.
    const Outcome outcome = run({SCORECOMPILER, sheet, "--output", output / "a.mid"}, SOURCE_DIR);
    EXPECT_EQ(outcome.err, "");
    ASSERT_EQ(outcome.status, 0);
    EXPECT_EQ(midicsv(output / "a.mid").find("Note_on_c") != std::string::npos, mustSound);
}

struct Block {
    std::string kind;
    std::string name; ///< From the line above it, or else made up.
    std::string text;
};

/// The fenced blocks of a page that are documents of ours.
std::vector<Block> documentsOn(const fs::path& page) {
    const std::set<std::string> kinds = {"sheet", "config", "template", "chords", "pitchmap", "conductions", "lua"};
    std::vector<Block> blocks;
    std::ifstream lines(page);
    for (std::string line, above; std::getline(lines, line); above = line) {
        if (line.starts_with("```") && kinds.contains(line.substr(3))) {
            const std::string kind = line.substr(3);
            // The name must stand alone between backticks on the line directly above and end in
            // the block's kind. Above a pitchmap block, "`my.pitchmap`" gives "my.pitchmap"; a
            // blank line between them makes it "unnamed.pitchmap".
            const bool isNamed = above.starts_with('`') && above.ends_with("." + kind + "`");
            blocks.push_back({kind, isNamed ? above.substr(1, above.size() - 2) : "unnamed." + kind});
            // Consumes the closing fence too, so that it is not taken for an opening one.
            while (std::getline(lines, line) && line != "```") {
                blocks.back().text += line + '\n';
            }
        }
    }
    return blocks;
}

TEST(Documentation, EveryExampleCompilesWithoutAWarning) {
    const auto sheets = filesIn("examples", ".sheet");
    ASSERT_FALSE(sheets.empty());
    for (const fs::path& sheet : sheets) {
        SCOPED_TRACE(sheet);
        expectToCompileQuietly(sheet, true);
    }
}

TEST(Documentation, EveryDocumentOnItsPagesCompilesWithoutAWarning) {
    auto pages = filesIn("docs", ".md");
    pages.emplace_back(SOURCE_DIR "/README.md");
    int sheets = 0;
    for (const fs::path& page : pages) {
        const Folder folder;
        for (const auto& [kind, name, text] : documentsOn(page)) {
            SCOPED_TRACE(page.string() + ":\n" + text);
            // Blocks are written in page order into one folder, so a document can use those above
            // it but not those below. A repeated name replaces the earlier text, which has been
            // compiled by then.
            const std::string path = folder.write(name, text);
            if (kind == "sheet") {
                ++sheets;
                expectToCompileQuietly(path, true);
            } else {
                // Other kinds cannot be compiled alone, so a sheet without notes uses them; its
                // MIDI file must therefore be silent.
                expectToCompileQuietly(folder.write("user.sheet", "using \"" + name + "\"; device: out midi 0;"),
                                       false);
            }
        }
    }
    EXPECT_GT(sheets, 0);
}

} // namespace
} // namespace test
