// Musicians copy examples/library, so it must play an ordinary chart properly.

#include "Compilation.h"

#include <fstream>

namespace test {
namespace {

using Note = Compilation::Note;

constexpr int piano = 0;
// The channel numbers as Note has them; the tests look for the chords on piano, except for the
// style pop, which is asked on channel 1.
constexpr int bass = 2;

std::string usingLibrary(const std::string& name) {
    // LIBRARY has to be a string literal, since it is joined to its neighbours before the +
    // applies.
    return "using \"" LIBRARY "/" + name + "\";";
}

/// The templates of the tutorial's style "easy", as its page has them.
std::string tutorialStyle() {
    std::ifstream page(LIBRARY "/../../docs/tutorial.md");
    std::string templates;
    // Reading stops once a collected line mentions piano, so later lines of the same style on the
    // page are not added. If the page cannot be opened, the result is empty.
    for (std::string line; std::getline(page, line) && templates.find("piano") == std::string::npos;) {
        if (line.starts_with("[ type: template; name: easy;")) {
            templates += line + '\n';
        }
    }
    return templates;
}

Compilation play(const std::string& style, const std::string& chords) {
    // The styles of the library and of the tutorial are loaded together, and the command in the
    // chart picks one by name.
    return Compilation(usingLibrary("band.config") + usingLibrary("styles.template") + tutorialStyle() +
                       "[type: accomp; {/template: " + style + "/" + chords + "}]");
}

std::set<int> pitchClasses(const std::set<Note>& notes, int channel) {
    std::set<int> classes;
    for (const Note& note : notes) {
        if (note.channel == channel) {
            classes.insert(note.key % 12);
        }
    }
    return classes;
}

TEST(Library, StylesComeThroughCrowdedBarsInStep) {
    // Stops early if the tutorial's style was not found or is incomplete, rather than failing in
    // each comparison below.
    ASSERT_THAT(tutorialStyle(), testing::HasSubstr("instrument: piano"));
    for (const char* style : {"pop", "beat", "ballad", "jazz", "easy"}) {
        // Quarters 8 to 16 are the third and fourth bar, C and G. They must sound the same
        // whatever the first or second bar held.
        const auto expected = play(style, "F | F | C | G |").notesIn(8, 16);
        ASSERT_FALSE(expected.empty());
        for (const std::string bar : {"Dm7 G7 |", "Cmaj7 A7 Dm7 G7 |", "C C C G |", "C r r r |"}) {
            EXPECT_EQ(play(style, bar + "F | C | G |").notesIn(8, 16), expected) << style << ": " << bar;
            EXPECT_EQ(play(style, "F |" + bar + "C | G |").notesIn(8, 16), expected) << style << ": F | " << bar;
        }
    }
}

TEST(Library, StylesSoundTheRootAndSeventhOfTwoChordsInABar) {
    // The first entry spells out the pair so that the list has a type; the others are converted to
    // it.
    for (const auto& [style, chordChannel] :
         {std::pair("pop", 1), {"ballad", piano}, {"jazz", piano}, {"easy", piano}}) {
        const Compilation music = play(style, "Dm7 G7 | Dm7 G7 |");
        for (int start = 0; start < 8; start += 2) {
            // The chords change every two quarters: D, pitch class 2, at 0 and 4, and G, pitch
            // class 7, at 2 and 6.
            const int root = start % 4 == 0 ? 2 : 7;
            EXPECT_EQ(pitchClasses(music.notesIn(start, start + 0.1), bass), std::set{root}) << style << start;
            // The minor seventh lies ten semitones above the root: (2 + 10) % 12 = 0 is C, (7 +
            // 10) % 12 = 5 is F.
            EXPECT_THAT(pitchClasses(music.notesIn(start, start + 2), chordChannel),
                        testing::Contains((root + 10) % 12))
                << style << start;
        }
    }
}

TEST(Library, JazzAndBalladTellAllChordsApartAndTheBassWalksThroughThem) {
    std::map<std::string, std::map<std::set<int>, std::string>> namesBySound;
    std::ifstream definitions(LIBRARY "/common.chords");
    for (std::string line; std::getline(definitions, line);) {
        if (!line.starts_with('X')) {
            continue;
        }
        // The X stands in the place of the root, so a line that begins with "X7:" gives the chord
        // B7.
        const std::string chord = "B" + line.substr(1, line.find(':') - 1);
        for (const std::string style : {"jazz", "ballad"}) {
            const auto notes = play(style, chord + "|" + chord).notesIn(0, 8);
            // try_emplace keeps the entry that is already there. If another chord has sounded the
            // same pitch classes in this style, its name comes back and the comparison shows both.
            EXPECT_EQ(namesBySound[style].try_emplace(pitchClasses(notes, piano), chord).first->second, chord) << style;
            if (style == "jazz") {
                const auto isBassInRange = [](const Note& note) { return note.channel == bass && note.key < 60; };
                // Two bars of four quarters with eight bass notes, each below key 60.
                EXPECT_EQ(std::ranges::count_if(notes, isBassInRange), 8) << chord;
            }
        }
    }
    // A style gets its entry inside the loop, so this fails if no chord definition was read.
    EXPECT_EQ(namesBySound.size(), 2);
}

TEST(Library, AMelodyOnTheInstrumentOfAStyleTakesTurnsAtItsKeys) {
    // A tick is 1/5000 of a quarter, so 9999 / 5000 is one tick before quarter 2. The style's
    // other notes are ignored.
    const Compilation music(usingLibrary("band.config") + usingLibrary("styles.template") +
                            "[type: accomp; {/template: ballad/ C |}] [instrument: piano; {e4 g2 c'4 |}]");
    // The melody's g gives way a tick before the style's, which sounds on until the melody's ends.
    EXPECT_THAT(music.notesIn(0, 4), testing::IsSupersetOf({Note{piano, 67, 1, 9999 / 5000.0}, Note{piano, 67, 2, 3}}));
}

TEST(Library, SwingTakesSixteenthsAndGraceNotesAlong) {
    const std::string swing = usingLibrary("swing.conductions");
    // Swing moves the middle of the beat from 1/2 to 2/3 and the sixteenths in proportion: 0.25
    // goes to 0.333 and 0.75 to 0.833. The ends stay where they were written, so the moved notes
    // get shorter. Triplets begin at thirds already and keep their times.
    expectAll(&Compilation::notes,
              {
                  {"sixteenths", swing + "[{c16 d e f r2.}]", "60@0-0.25 62@0.333-0.5 64@0.667-0.75 65@0.833-1"},
                  {"a grace note", swing + "[{r8 d-> c r2.}]", "62@0.667-0.667 60@0.729-1"},
                  {"but no triplets", swing + "[{c8t d e r2.}]", "60@0-0.333 62@0.333-0.667 64@0.667-1"},
              });
}

} // namespace
} // namespace test
