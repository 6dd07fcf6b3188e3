/*
 * Parses sheets from temporary folders, along with the documents that they name with "using", and
 * checks what ends up in the resulting document. The tests cover the order of loading, the
 * recognition of a file under several paths, the ids that tie tracks and errors to their source,
 * and the wording of errors. Most go through parse below, which starts at a.sheet with a new
 * document each time, so no sources carry over from one call to the next.
 */
#include "parser/DocumentParser.h"

#include "com/Hash.h"
#include "com/Ostinova.h"
#include "support/Folder.h"

#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <gmock/gmock.h>

#include <filesystem>
#include <unordered_map>

namespace parser {
namespace {

using namespace documentModel;

DocumentPtr parse(const test::Folder& folder) {
    return DocumentParser(makeDocument()).parse(folder / "a.sheet");
}

/// What the folder of LoadsWhatIsUsedDepthFirst holds, once parsed.
void expectAllLoaded(const test::Folder& folder) {
    // Names are looked up from the folder of the document that uses them: b.config in band writes
    // just "t.template" and gets band/t.template.
    const auto document = parse(folder);
    std::vector<std::string> lines;
    for (const auto& line : document->sheetDef.documentConfigs) {
        lines.push_back(line.name);
    }
    // The lines of a document come before those of the documents it uses.
    EXPECT_THAT(lines, testing::ElementsAre("sheet", "config", "template"));
    // Track 0 is the sheet's own, track 1 comes from the template and has to lead back to it.
    EXPECT_EQ(document->findSourcePath(document->sheetDef.tracks.at(1).sourceId), folder / "band/t.template");
    // Both chord files define X. late.chords is loaded after early.chords, and its 3 replaces the
    // 1.
    EXPECT_EQ(document->chordDefs.at("X").intervals.begin()->value, 3);
    EXPECT_EQ(document->pitchmapDefs.at("snare").pitch, 2);
    EXPECT_EQ(document->conductionSheets.size(), 1);
    EXPECT_EQ(*com::Ostinova::instance().findScriptPath("s"), folder / "band/s.lua");
    // Adding the sheet once more gives the id it already has and no new source, so the count below
    // stays at one for each of the eight files.
    EXPECT_EQ(document->addSource("a.sheet"), document->sourceId);
    EXPECT_EQ(document->sources.size(), 8);
}

TEST(DocumentParser, LoadsWhatIsUsedDepthFirst) {
    // Each kind of document, the script included, is read once plain and once with a byte-order
    // mark, which must not disturb its first word.
    for (const std::string start : {"", "\uFEFF"}) {
        SCOPED_TRACE(start.empty() ? "as written" : "after a byte-order mark");
        // The folder is a temporary object that lives until the call returns, so the files are
        // there for all of the checks.
        expectAllLoaded(test::Folder({
            {"a.sheet", start + R"(using "band/b.config"; using "late.chords"; sheet: 1; [ name: own; {c} ])"},
            {"band/b.config", start + R"(using "t.template"; using "early.chords"; using "r.conductions"; config: 1;)"},
            {"band/t.template", start + R"(using "d.pitchmap"; using "s.lua"; template: 1; [ name: used; {I} ])"},
            {"band/early.chords", start + "X: I=1\nXm: I=2"},
            {"late.chords", start + "X: I=3"},
            {"band/d.pitchmap", start + "\"snare\": d"},
            {"band/r.conductions", start + "all() {}"},
            {"band/s.lua", start},
        }));
    }
}

TEST(DocumentParser, LoadsEachDocumentOnceWhereItIsFirstUsed) {
    const test::Folder folder({
        {"b.config", R"(using "t.template"; using "r.conductions"; b: 1;)"},
        {"c.config", R"(using "t.template"; using "r.conductions"; c: 1;)"},
        {"t.template", R"(using "s.lua"; t: 1; [ {c} ])"},
        {"r.conductions", "all() { velocity += 1; }"},
        {"s.lua", ""},
    });
    // The last ones by a path of their own, a symbolic link and a hard link.
    std::filesystem::create_symlink(folder / "t.template", folder / "s.template");
    // A hard link is a full name of the file, with no target to follow. Resolving paths can't show
    // that it is the same document; the file behind it has to be compared.
    std::filesystem::create_hard_link(folder / "t.template", folder / "h.template");
    // Written last because its text contains the path of the folder, which is known only once the
    // folder exists.
    folder.write("a.sheet", R"(using "b.config"; using "c.config"; using "t.template"; using ")" +
                                folder / "./t.template" + R"("; using "s.template"; using "h.template"; a: 1;)");
    const auto document = parse(folder);
    std::vector<std::string> lines;
    for (const auto& line : document->sheetDef.documentConfigs) {
        lines.push_back(line.name);
    }
    // t stands before c because b.config is the first to use the template. The later uses add
    // nothing.
    EXPECT_THAT(lines, testing::ElementsAre("a", "b", "t", "c"));
    EXPECT_EQ(document->sheetDef.tracks.size(), 1);
    EXPECT_EQ(document->conductionSheets.size(), 1);
    // These are a.sheet, the two configs, the template, the conductions and the script. The links
    // and the path with "./" don't count.
    EXPECT_EQ(document->sources.size(), 6);
}

TEST(DocumentParser, GivesSourceIdsThatNeverChange) {
    // The id is the lower 32 bits of the 64-bit hash. The number is written out so that a change
    // to the hash or to the way it is shortened is noticed.
    EXPECT_EQ(Document().addSource("/"), 0x860189FE); // FNV-1a of that one character is 0xAF63A24C860189FE.
}

/// Two templates in the folder whose paths have one hash, which takes a second to find.
std::pair<std::string, std::string> namesThatHashAlike(const test::Folder& folder) {
    // Keyed by the shortened hash. With 32 bits, two alike can be expected after some 80,000
    // names.
    std::unordered_map<SourceId, std::string> seen;
    for (int number = 0;; ++number) {
        const std::string name = std::to_string(number) + ".template";
        // try_emplace leaves an existing entry as it is, so on a repeated hash earlier still holds
        // the first name.
        const auto [earlier, isNew] = seen.try_emplace(com::stableHash(folder / name), name);
        if (!isNew) {
            return {earlier->second, name};
        }
    }
}

TEST(DocumentParser, GivesEachOfTwoPathsWithOneHashAnIdOfItsOwn) {
    // The folder starts out empty because the hash covers the whole path: names that collide here
    // would hardly do so in another folder.
    const test::Folder folder;
    const auto [first, second] = namesThatHashAlike(folder);
    folder.write("a.sheet", "using \"" + first + "\"; using \"" + second + "\";");
    folder.write(first, "[ name: first; {c} ]");
    // Only the second template has a mistake. If both shared an id, the error could be put down to
    // the first file. The question mark follows 19 characters, hence the 19 blanks before the
    // caret.
    folder.write(second, "[ name: second; {c ?} ]");
    try {
        parse(folder);
        // Without this line the test would pass if parse threw nothing.
        ADD_FAILURE() << "no error";
    } catch (const com::Exception& error) {
        EXPECT_THAT(error.toString(),
                    testing::EndsWith("in file " + folder / second + ":1\nsyntax error\n[ name: second; {c ?} ]\n" +
                                      std::string(19, ' ') + "^~~~~"));
    }

    // Now both templates are valid, and the ids can be read from their tracks, which come in the
    // order of the using lines.
    folder.write(second, "[ name: second; {c} ]");
    const auto document = parse(folder);
    const SourceId firstId = document->sheetDef.tracks.at(0).sourceId;
    const SourceId secondId = document->sheetDef.tracks.at(1).sourceId;
    EXPECT_EQ(firstId, com::stableHash(folder / first)) << "the first keeps its id";
    // The second path can't have its plain hash as id, since that one is taken.
    EXPECT_NE(secondId, firstId);
    EXPECT_EQ(document->findSourcePath(firstId), folder / first);
    EXPECT_EQ(document->findSourcePath(secondId), folder / second);
    EXPECT_EQ(document->addSource(folder / second), secondId) << "and each finds its own again";
    EXPECT_EQ(document->sources.size(), 3);
}

TEST(DocumentParser, LoadsNothingForAString) {
    // none.chords exists nowhere, so an attempt to load it would fail. The string itself isn't
    // recorded as a source either.
    const auto document = DocumentParser(makeDocument()).parseString(R"(using "none.chords"; [{c}])");
    EXPECT_EQ(document->sheetDef.tracks.size(), 1);
    EXPECT_TRUE(document->sources.empty());
}

TEST(DocumentParser, SaysInWhichDocumentTheErrorIs) {
    // Gives the same using line the given number of times, with nothing in between.
    const auto used = [](std::size_t times, const std::string& name) {
        return boost::join(std::vector(times, "using \"" + name + "\";"), "");
    };
    // Columns count characters, not bytes: the caret for the line with "éé" stands after 9 blanks.
    // A tab is repeated in the caret line to keep both aligned, and a byte-order mark shows as
    // three blanks. The limit counts uses, not different documents: 500 in a.sheet, b.config
    // itself and 500 in b.config make 1001, so the last one fails.
    const std::pair<test::Files, std::string> cases[] = {
        {{{"a.sheet", "-- one\r\n[{ c ? }]\r\n"}}, "in file ./a.sheet:2\nsyntax error\n[{ c ? }]\n     ^~~~~"},
        {{{"a.sheet", "[{ c"}}, "in file ./a.sheet:1\nsyntax error\n[{ c\n    ^~~~~"},
        {{{"a.sheet", "tempo: 100;\n[ { c4 d e\n\n"}},
         "in file ./a.sheet:2\nsyntax error\n[ { c4 d e\n          ^~~~~"},
        {{{"a.sheet", "[ {\tc4\t? } ]"}}, "in file ./a.sheet:1\nsyntax error\n[ {\tc4\t? } ]\n   \t  \t^~~~~"},
        {{{"a.sheet", "[ { \"éé\" ? } ]"}}, "in file ./a.sheet:1\nsyntax error\n[ { \"éé\" ? } ]\n         ^~~~~"},
        {{{"a.sheet", "\uFEFF[{ c ? }]"}}, "in file ./a.sheet:1\nsyntax error\n   [{ c ? }]\n        ^~~~~"},
        {{{"a.sheet", R"(using "b.template";)"}, {"b.template", "?"}},
         "in file ./b.template:1\nsyntax error\n?\n^~~~~"},
        {{{"a.sheet", R"(using "b.conductions";)"}, {"b.conductions", " ?"}},
         "in file ./b.conductions:1\nsyntax error\n ?\n ^~~~~"},
        {{{"a.sheet", R"(using "b.chords";)"}, {"b.chords", "X;"}},
         "in file ./b.chords\nan error occured around line: ; :: \":\"\n"},
        {{{"a.sheet", R"(using "b.config";)"},
          {"b.config", R"(using "c.template";)"},
          {"c.template", R"(using "d.chords";)"}},
         "in file ./c.template:1\ndocument type not allowed: d.chords\nusing \"d.chords\";\n      ^~~~~"},
        {{{"a.sheet", R"(using "b.config";)"}, {"b.config", R"(using "b.config";)"}},
         "in file ./b.config:1\ndocument type not allowed: b.config\nusing \"b.config\";\n      ^~~~~"},
        {{{"a.sheet", used(500, "c.template") + used(1, "b.config")},
          {"b.config", used(500, "c.template")},
          {"c.template", ""}},
         "in file ./b.config:1\nmore than 1000 documents are used: c.template\n"},
        {{{"a.sheet", R"(using "b.txt";)"}},
         "in file ./a.sheet:1\nunsupported file type: b.txt\nusing \"b.txt\";\n      ^~~~~"},
        {{{"a.sheet", R"(using "b.chords";)"}, {"b.chords/inside", ""}},
         "in file ./a.sheet:1\na folder, not a file: b.chords\nusing \"b.chords\";\n      ^~~~~"},
    };
    for (const auto& [files, expected] : cases) {
        const test::Folder folder(files);
        try {
            parse(folder);
            ADD_FAILURE() << "no error: " << expected;
        } catch (const com::Exception& error) {
            // The path of the folder differs from run to run, so it is replaced by "." before the
            // comparison.
            EXPECT_THAT(boost::replace_all_copy(error.toString(), folder.path(), "."), testing::HasSubstr(expected));
        }
    }
}

} // namespace
} // namespace parser
