/*
 * Runs texts through compileAndCheck and hand-made MIDI bytes through checkMidiFile, and compares
 * the errors that come back with the expected ones. One test takes inputs written out in a table,
 * another takes the example documents, which must compile without an error and give notes. The
 * last one turns to the checker itself, with tiny files that it has to accept or to refuse with
 * one exact message.
 */
#include "Harness.h"
#include "MidiFileCheck.h"
#include "com/Ostinova.h"
#include "support/Errors.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace fuzz {
namespace {

using namespace std::string_literals;

// A count of zero or less gives an empty string.
std::string times(int count, const std::string& text) {
    std::string all;
    while (count-- > 0) {
        all += text;
    }
    return all;
}

/// Inputs that once crashed, hung or left a note sounding, or were built to.
TEST(Findings, EndInASoundFileOrAnOrdinaryError) {
    using enum DocumentKind;
    const std::string tooMany = "the piece has more than 16777216 events";
    const struct {
        const char* what;
        DocumentKind kind;
        std::string text;
        std::string error;
    } cases[] = {
        {"a byte above 127 where a blank may stand", Sheet, "[{c \xE4}]", "syntax error"},
        {"fades that add up", Sheet, "[{" + times(10, "/fade: 53000/") + "c1}]", tooMany},
        {"modifications that a jump passes again", Sheet,
         "[{/mark: m/ (c d)8" + times(100, "/mod: arpeggio/") + times(100, "&") + "/jump: m 0 198/}]", ""},
        {"modifications that pile up without a sound", Sheet,
         "[{(c d)8" + times(5000, "/mod: arpeggio/") + times(5000, "&") + "}]", tooMany},
        {"an exponent beyond what the number parser counts in", Conductions,
         "toBeat(1.6e-2147483648) { velocity = 10; }", "syntax error"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const std::string error = compileAndCheck(row.kind, row.text).error;
        EXPECT_THAT(error, testing::EndsWith(row.error));
        // Every string ends with an empty one, so the line above passes on any error when the row
        // expects none. This comparison makes such a row fail if an error does come back.
        EXPECT_EQ(error.empty(), row.error.empty());
    }
}

TEST(Harness, TakesEverySeedToAFileWithNotes) {
    using enum DocumentKind;
    const std::map<std::string, DocumentKind> kinds = {
        {".sheet", Sheet}, {".conductions", Conductions}, {".chords", Chords}, {".pitchmap", Pitchmap}};
    std::set<DocumentKind> seeded;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(EXAMPLES)) {
        const std::filesystem::path& seed = entry.path();
        const auto kind = kinds.find(seed.extension());
        // Folders and files with another extension find no kind, so the loop ends before its first
        // round. The others are compiled with 0, 1, 2 and 3 blanks at their end.
        for (int blanks = 0; kind != kinds.end() && blanks < 4; ++blanks) { // For each of the command lines.
            const Result result = compileAndCheck(kind->second, com::Ostinova::readResource(seed) + times(blanks, " "));
            EXPECT_EQ(result.error, "") << seed;
            EXPECT_GT(result.noteCount, 0) << seed;
            seeded.insert(kind->second);
        }
    }
    // Without this the test would pass on a folder without examples, or on one that has lost all
    // the documents of a kind.
    EXPECT_EQ(seeded.size(), kinds.size());
}

TEST(MidiFileCheck, FindsWhatItIsThereToFind) {
    // The suffix s keeps the length of the literal. Without it the string would end at its first
    // byte, which is a zero. The same goes for the event strings below.
    const std::string otherDevice = "\0\xFF\x7F\x02\x01o"s;
    // A row holds the events of each track, then the expected message. In the first row key 60 is
    // struck at tick 0 with velocity 64 and released one tick later. A note-on with velocity 0
    // counts as a release too, as the third row shows.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"\0\x90\x3C\x40\1\x80\x3C\0"s}, "(no error)"},
        {{"\0\x90\x3C\x40\1\x80\x3C\0\0\x90\x3C\x40\1\x80\x3C\0"s}, "(no error)"},
        {{"\0\x90\x3C\x40\1\x90\x3C\0"s}, "(no error)"},
        {{"\0\x90\x3C\x40\0\x90\x3C\x40\1\x80\x3C\0"s}, "a key is struck while it sounds"},
        {{"\0\x90\x3C\x40\1\x90\x3C\x40\1\x80\x3C\0"s}, "a key is struck while it sounds"},
        {{"\0\x80\x3C\0\0\x90\x3C\x40"s}, "a note is stuck"},
        {{"\0\x90\x3C\x40\1\x81\x3C\0"s}, "a note is stuck"},
        {{"\0\x90\x3C\x40\0\x80\x3C\0"s}, "a note is switched off as it starts"},
        {{"\0\x90\x3C\x40\1\x80\x3C\0\1\x90\x3C\x40\0\x90\x3C\0"s}, "a note is switched off as it starts"},
        {{"\0\xB0\x0B\x80"s}, "a data byte is above 127"},
        {{"\0\xFF\x07\x09"s}, "the data end too early"},
        // The tracks of a device are one stream, whichever order a reader takes them in at one tick.
        {{"\0\x90\x3C\x40\4\x80\x3C\0"s, "\1\x90\x3C\x40\1\x80\x3C\0"s}, "a key is struck while it sounds"},
        {{"\0\x90\x3C\x40\4\x80\x3C\0"s, otherDevice + "\1\x90\x3C\x40\1\x80\x3C\0"s}, "(no error)"},
        {{"\1\x90\x3C\x40\1\x80\x3C\0"s, "\0\x90\x3C\x40\1\x80\x3C\0"s}, "a key is struck while it sounds"},
        {{"\0\x90\x3C\x40\1\x80\x3C\0"s, "\1\x90\x3C\x40\1\x80\x3C\0"s}, "a key is struck while it sounds"},
        {{"\0\x90\x3C\x40\1\x80\x3C\0"s, "\1\x80\x3C\0\0\x90\x3C\x40\1\x80\x3C\0"s},
         "a note is switched off as it starts"},
        // Each track ends its own notes.
        {{"\0\x90\x3C\x40"s, "\1\x80\x3C\0\0\x90\x3C\x40\1\x80\x3C\0"s}, "a track ends a note that it has not begun"},
        {{"\0\x90\x3C\x40\3\x80\x3C\0"s, "\4\x90\x3C\x40\1\x80\x3C\0"s}, "(no error)"},
        {{"\0\x90\x3C\x40\4\x80\x3C\0\0\x80\x3C\0"s}, "a track ends a note that it has not begun"},
        {{"\0\x90\x3C\x40\4\x90\x3C\0"s, "\5\x90\x3C\0\1\x80\x3C\0"s}, "(no error)"},
    };
    for (const auto& [tracks, fault] : cases) {
        // A MIDI header: six bytes of data with format 1, the number of tracks and 0x1388, which
        // is 5000 ticks per quarter note.
        std::string file = "MThd\0\0\0\6\0\1\0"s + static_cast<char>(tracks.size()) + "\x13\x88"s;
        for (const std::string& events : tracks) {
            // The 4 stands for the end-of-track event appended here, so the 8 bytes of the first
            // row give a length of 12. Just the lowest byte of the length is variable, so the
            // events of a track may take up at most 251 bytes.
            file += "MTrk\0\0\0"s + static_cast<char>(events.size() + 4) + events + "\0\xFF\x2F\0"s;
        }
        EXPECT_EQ(test::errorOf([&] { checkMidiFile(file); }), fault);
    }
}

} // namespace
} // namespace fuzz
