/*
 * Checks the line-based parsers for chord definitions and pitch maps. Chords are turned into one
 * compact string for comparison, pitches are compared by their ids, and mistakes by the message,
 * which quotes the rest of the line and names what was expected there.
 */
#include "parser/DefinitionParsers.h"

#include "support/Errors.h"

#include <gtest/gtest.h>

namespace parser {
namespace {

// Writes "=" before the value of a plain tone and "?" before that of a tone in parentheses. The
// degrees come out in rising order, not as written, and of two values for one degree the first
// stays: "III=4 III=3" gives 3=4.
std::string describeChords(const std::string& text) {
    std::ostringstream out;
    for (const auto& chord : ChordDefParser::parse(text)) {
        out << "[" << chord.name;
        for (const auto& tone : chord.intervals) {
            out << " " << tone.degree << (tone.adjunct ? "?" : "=") << tone.value;
        }
        out << "]";
    }
    return out.str();
}

TEST(ChordDefParser, ReadsOneDefinitionFromEachLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"-- grüß\n\n  \n  -- more\n@author: me;\n", ""},
        {"X: I=0\n  Xm7: VIIb=10 (II = 2) III=-3 -- minor", "[X 1=0][Xm7 2?2 3=-3 519=10]"},
        {"X: I=0\n@a;" + std::string(1'000'000, ' ') + "x", "[X 1=0]"}, // Not in quadratic time.
        {"X: III=4 III=3", "[X 3=4]"},
        {"--\nstray ü\nX: I=0\n", "[][][X 1=0]"},
        {"--\r\nstray ü\r\n\r\nX: I=0\r\n", "[][][X 1=0]"},
    };
    for (const auto& [text, expected] : cases) {
        // The cut keeps the row with a million blanks from flooding the failure message.
        EXPECT_EQ(describeChords(text), expected) << text.substr(0, 80);
    }
}

TEST(PitchmapParser, ReadsNamesAndPitches) {
    // An octave mark moves the id by 12: c,, is 0 - 24 and f#'' is 6 + 24.
    const auto entries = PitchmapParser::parse("-- drums\n\"bass drüm\": c,,\n\"x\" : f#'' -- high\n");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, "bass drüm");
    EXPECT_EQ(entries[0].pitch.id(), -24);
    EXPECT_EQ(entries[1].pitch.id(), 30);
}

TEST(DefinitionParsers, QuoteTheRestOfALineThatGoesWrong) {
    const std::string prefix = "an error occured around line: ";
    // The quoted rest stops before the line break, so neither \r nor \n may show up in the
    // message.
    EXPECT_EQ(test::errorOf([] { ChordDefParser::parse("X7: I=0 III 4\r\n"); }), prefix + "4 :: \"=\"");
    EXPECT_EQ(test::errorOf([] { ChordDefParser::parse("X7 ü"); }), prefix + "ü :: \":\"");
    EXPECT_EQ(test::errorOf([] { PitchmapParser::parse("\"a\":x"); }), prefix + "x :: <pitch>");
}

} // namespace
} // namespace parser
