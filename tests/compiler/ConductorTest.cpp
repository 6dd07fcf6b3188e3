/*
 * Compiles small sheets together with a document of conducting rules and compares what the notes
 * have become, or the error that stops them. One builder pairs a sheet with its rules; the other
 * builds on it and turns a selector into a row of ones and zeros. A test hands its cases to
 * expectAll with the view of the compilation to compare, or to expectErrors when compiling has to
 * fail. Velocities are listed track by track, and by time within a track, which is the order to
 * count in when reading an expected string.
 */
#include "Compilation.h"

namespace test {
namespace {

// The rules serve twice, as the label of the case and as the text of r.conductions, which the
// sheet pulls in first.
Case conducted(const std::string& rules, const std::string& sheet, const std::string& expected) {
    return {rules, R"(using "r.conductions"; )" + sheet, expected, {{"r.conductions", rules}}};
}

/// The notes that the selectors take are expected as 1, the others as 0.
Case selects(const std::string& selectors, const std::string& sheet, const std::string& expected) {
    // The selectors outrank all(), so a note that they take ends at 1 although both rules set its
    // velocity. Selectors side by side must hold together, while a comma separates alternatives.
    return conducted("all() { velocity = 0; } " + selectors + " { velocity = 1; }", sheet, expected);
}

TEST(Conductor, SelectsByTime) {
    // The notes stand on beats 1, 2, 2.5 and 3 of the first bar and on beat 1 of the second, so
    // onBeat(1 5/2) takes the first, the third and the last.
    const std::string beats = voice("c4 c8 c c2 | c1");
    // The bars begin at quarters 0, 4, 8, 11 and 14, and the cue waltz stands at 8.
    const std::string bars = voice("c1 | c | /signature: 3 4/ /cue: waltz/ c2. | c | c");
    // toBeat and toBar include their value, but toPosition stops before it: toPosition(11) leaves
    // out the note at 11. nthBar drops the fraction, so 2.9 counts as 2 and takes bars 1, 3 and 5.
    // An unknown cue selects nothing in either direction. In the last case each track counts by
    // its own signature: bar 2 begins at quarter 2 in the first and at 4 in the second.
    expectAll(&Compilation::velocities,
              {
                  selects("onBeat(1 5/2)", beats, "1 0 1 0 1"),
                  selects("notOnBeat(1 3)", beats, "0 1 1 0 0"),
                  selects("fromBeat(2) toBeat(2.5)", beats, "0 1 1 0 0"),
                  selects("onBar(2 5)", bars, "0 1 0 0 1"),
                  selects("fromBar(3) toBar(4)", bars, "0 0 1 1 0"),
                  selects("nthBar(2.9)", bars, "1 0 1 0 1"),
                  selects("fromPosition(4) toPosition(11)", bars, "0 1 1 0 0"),
                  selects("toPosition(@waltz)", bars, "1 1 0 0 0"),
                  selects("fromPosition(@none), toPosition(@none)", bars, "0 0 0 0 0"),
                  selects("onBar(2)", "[{c1 | c | /signature: 2 4/ c2} {e1 | e | /signature: 2 4/ e2}]", "0 0 1 1 0 0"),
                  selects("onBar(2)", "[{/signature: 2 4/ c2 | c | c}] [{e2 e | e1}]", "0 1 0 0 0 1"),
              });
}

TEST(Conductor, CountsATemplatesBarsByItsChordTrack) {
    // The text goes between the braces of the chord track, so it can also close that track and
    // open another, as the last case does.
    const auto chart = [](const std::string& chords) {
        return R"(using "std.chords"; [type: template; name: a; {I2. V4}] [type: template; name: b; {I2 V4 V}])"
               "[type: accomp; {" +
               chords + "}]";
    };
    // Template b joins at quarter 6, after two bars of three. Its notes at 6 and 8 are in bar 3,
    // those at 9 and 10 in bar 4.
    const std::string joinsLater = chart("/signature: 3 4/ /template: a/ C | C | /template: b/ C | C |");
    Case withoutSignatures = selects("onBar(3)", joinsLater, "0 0 0 0 1 1 1");
    // Now the signature no longer counts and a bar has four quarters: bar 3 runs from 8 to 12, so
    // the notes at 8, 9 and 10 are taken and the one at 6 is not.
    withoutSignatures.options = {"--nometa"};
    // A template that joins late must count the bars before its entry. In the case with 1 4, bar 3
    // begins at 4 + 1 = 5, where template a returns; b's single note at 4 is in bar 2.
    expectAll(
        &Compilation::velocities,
        {
            selects("onBar(3)", joinsLater, "0 0 0 1 1 0 0"),
            withoutSignatures,
            selects("onBar(3)", chart("/signature: 2 4/ C | C | /signature: 4 4/ /fill: b/ C |"), "0 0 0 1 1 1"),
            selects("onBar(3)", chart("C | /template: b/ /signature: 1 4/ C | /signature: 4 4/ /template: a/ C |"),
                    "0 0 1 1 0"),
            selects("onBar(2)", chart("/signature: 2 4/ r | C |}] [type: accomp; {/template: b/ C | C |"),
                    "1 0 0 0 1 1 1"),
        });
}

TEST(Conductor, IsNotMisledByRoundingError) {
    // Twelve triplet eighths fill a bar of four quarters. Sums of thirds are not exact in floating
    // point, so the notes after three such bars may lie a hair beside 12.
    const std::string bar = "r8t r r r r r r r r r r r | ";
    const std::string triplets = voice(bar + bar + bar + "c8t c c c c r r r r r r r");
    // An exact comparison could put the first note into bar 3, or lose the one on beat 2 from
    // toBeat(2). In the last two cases nine rests lead to quarter 3, which is beat 4.
    expectAll(&Compilation::velocities, {
                                            selects("onBar(4) fromPosition(12)", triplets, "1 1 1 1 1"),
                                            selects("toBar(3), toPosition(12)", triplets, "0 0 0 0 0"),
                                            selects("fromBeat(4/3) toBeat(2)", triplets, "0 1 1 1 0"),
                                            selects("fromPosition(3)", voice("r8t r r r r r r r r c4"), "1"),
                                            selects("fromBeat(4)", voice("r8t r r r r r r r r c4"), "1"),
                                        });
}

TEST(Conductor, SelectsByPitchAndOrigin) {
    const std::string scale = voice("b, c e c'");
    // Instrument ab sounds on two channels, so the first written note yields the first two of the
    // four values.
    const std::string players = voice(R"(/instrument: ab/ "up"@c2 /instrument: c/ \p c4 !f c)");
    const std::string chart =
        R"(using "std.chords"; [type: template; name: t; {I,4 III V' c}] [type: accomp; {Cb | G7}])";
    // Values in a list are alternatives. A plain c is in octave 5, so b, is in 4 and c' in 6, and
    // 5.5 matches nothing. The plain c of the template belongs to no degree and no chord: it stays
    // at 0 even where chord(X7) takes the rest of the G7 bar.
    expectAll(&Compilation::velocities, {
                                            selects("pitch(c e)", scale, "0 1 1 0"),
                                            selects("fromPitch(c) toPitch(e)", scale, "0 1 1 0"),
                                            selects("octave(4 6 5.5)", scale, "1 0 0 1"),
                                            selects("channel(2 3)", players, "0 1 1 1"),
                                            selects("instrument(ab)", players, "1 1 0 0"),
                                            selects("instrument(b c)", players, "0 1 1 1"),
                                            selects("withTag(down up)", players, "1 1 0 0"),
                                            selects("expression(f ff)", players, "1 1 0 1"),
                                            selects("degree(I V II)", chart, "1 0 1 0 1 0 1 0"),
                                            selects("chord(Cb) degree(I), chord(X7)", chart, "1 0 0 0 1 1 1 0"),
                                        });
}

TEST(Conductor, ChangesVelocities) {
    const std::string notes = voice("/instrument: a/ c4 d e2");
    // The notes start at 89 and results lose their fraction: 89 + 10% = 97.9 gives 97. They are
    // held between 0 and 127. Changes by several declarations do not add up: the winning one
    // starts from 89, hence 91. With =& a note builds on the result of the one before, and the
    // first keeps its own value. onBeat(2) outranks the all() behind it. A volume change between
    // two notes keeps the second from following the first.
    expectAll(&Compilation::velocities,
              {
                  conducted("onBeat(1) {velocity += 10%;} onBeat(2) {velocity -= 9.5;} onBeat(3) {velocity = 50%;}",
                            notes, "97 79 44"),
                  conducted("onBeat(1) {velocity += 200;} onBeat(2) {velocity -= 200;} onBeat(3) {velocity = 1e308;}",
                            notes, "127 0 127"),
                  conducted("all() {velocity += 10;} onBeat(2) {velocity += 1; velocity += 2;}", notes, "99 91 99"),
                  conducted("all() {velocity =&- 10;}", notes, "89 79 69"),
                  conducted("onBeat(2) {velocity = 5;} all() {velocity =&+ 1;}", notes, "89 5 6"),
                  conducted("all() {velocity =&- 10;}", voice("/instrument: a/ c2 /volume: 9/ d"), "89 89"),
              });
}

TEST(Conductor, ALaterDocumentWins) {
    const Files rules = {{"1.conductions", "pitch(e) {velocity = 3;} all() {velocity = 1;}"},
                         {"2.conductions", "pitch(d) {velocity = 2;}"}};
    // The d gets 2 from the second document, over the 1 that all() in the first gives; c is taken
    // by all() alone.
    EXPECT_EQ(Compilation(R"(using "1.conductions"; using "2.conductions"; [{c2 d}])", rules).velocities(), "1 2");
}

TEST(Conductor, MovesNotes) {
    const std::string notes = voice("/instrument: a/ c4 d2 r4");
    Case beforeTheCut = conducted("onBeat(1) {timeOffset += 2;}", notes, "60/1@0.5-1.5");
    // The cut comes after the rules: c moves from 0 to 2 and, counted from 1.5, sounds at 0.5. The
    // d began at 1, before the cut, and is gone.
    beforeTheCut.options = {"--begin", "1.5"};
    // Unlike changes of velocity, moves add up: d, which both alternatives take, goes from 1 to 3.
    // An offset in percent is measured by the note's own length, so 50% of d's two quarters is
    // one. Begin and end are both held at 0 or later: d at 1-3, moved by -2, sounds at 0-1.
    expectAll(&Compilation::notes,
              {
                  conducted("pitch(c) {pitch += 12;} pitch(d) {pitch += 100;}", notes, "72/1@0-1 127/1@1-3"),
                  conducted("all() {pitch =&+ 7; duration =&- 0.5;}", notes, "60/1@0-1 67/1@1-1.5"),
                  conducted("pitch(c) {timeOffset += 1/4;} pitch(d) {timeOffset = 50%; duration = 1;}", notes,
                            "60/1@0.25-1.25 62/1@2-3"),
                  conducted("pitch(d), onBeat(2) {timeOffset += 1;}", notes, "60/1@0-1 62/1@3-5"),
                  conducted("all() {timeOffset -= 2;}", notes, "60/1@0-0 62/1@0-1"),
                  beforeTheCut,
                  conducted("all() {duration -= 1/4;}", notes, "60/1@0-0.75 62/1@1-2.75"),
                  conducted("all() {duration = 0;}", notes, "60/1@0-0 62/1@1-1"),
                  conducted("onBeat(2) {pitch += 1;}", voice("c4~ /instrument: ab/ d c2"),
                            "60@0-4 63/1@1-2 63/2@1-2 60/2@2-4"),
                  conducted("pitch(d) {timeOffset -= 60000;}", notes, "60/1@0-1 62/1@0-0"),
                  conducted("pitch(d) {timeOffset -= 1e308;}", notes, "60/1@0-1 62/1@0-0"),
              });
}

TEST(Conductor, StrikesAKeyAgainAndHoldsItUntilTheLastNoteOfItEnds) {
    const std::string repeated = voice("c4 c c c |");
    // The earlier note ends where its key is struck again, as at 1 - 1/8 = 0.875. A length below
    // zero becomes zero, and a note without length gives way to one that strikes the key at the
    // same moment. A silent strike does not cut a sounding note. Times are shown to three
    // decimals, 1.9375 as 1.938.
    expectAll(&Compilation::notes,
              {
                  conducted("onBeat(2) {timeOffset -= 1/8;}", repeated, "60@0-0.875 60@0.875-1.875 60@2-3 60@3-4"),
                  conducted("onBeat(3) {timeOffset -= 1/16;}", repeated, "60@0-1 60@1-1.938 60@1.938-2.938 60@3-4"),
                  conducted("all() {duration = 150%;}", repeated, "60@0-1 60@1-2 60@2-3 60@3-4.5"),
                  conducted("all() {duration = 175%;}", voice("g4 g g g |"), "67@0-1 67@1-2 67@2-3 67@3-4.75"),
                  conducted("onBeat(1.5) {duration -= 1;}", voice("r8 c8 r2. |"), "60@0.5-0.5"),
                  conducted("onBeat(1.5) {timeOffset += 1/4; duration -= 1/4;}", voice("r8 c16 c16 e4 r2 |"),
                            "60@0.75-1 64@1-2"),
                  conducted("onBeat(2) {velocity = 0;}", "[{c1 |} {r4 c4 r2 |}]", "60@0-4"),
                  conducted("onBeat(1) {velocity = 0;}", "[{c1 |} {r4 c4 r2 |}]", "(60)@0-2 60@1-2"),
              });
}

TEST(Conductor, ErrorsPointIntoTheRules) {
    const std::string note = voice("c1");
    // Values are checked even when no note is selected: pitch(c'') takes nothing here and still
    // fails. 1.7e308 itself fits into a double, so in the percent cases it is the calculated
    // result that is not finite. The two moves of 40000 pass singly; their sum is refused at the
    // second rule.
    expectErrors({
        conducted("all() {\n  loudness = 1; }", note,
                  "[error] in file ./r.conductions:2\ndeclaration not found: loudness\n  loudness = 1; }\n  ^~~~~\n"),
        conducted("all() nthBar(0.5) {}", note,
                  "nth bar value \"0\" can not be less than 2\nall() nthBar(0.5) {}\n      ^"),
        conducted("all() nthBar(0/0) {}", note,
                  "nth bar value \"not a number\" can not be less than 2\nall() nthBar(0/0) {}\n      ^"),
        conducted("expression(mf) {}", note, "unknown expression symbol: mf"),
        conducted("pitch(x) {}", note, "could not resolve alias: x"),
        conducted("all() {timeOffset =&+ 1;}", note, "the follow up operator isn't supported by timeOffset"),
        conducted("pitch(c) {timeOffset += 60000;}", note, "the timeOffset is too large"),
        conducted(
            "all() {\n  velocity = 0/0; }", note,
            "[error] in file ./r.conductions:2\nthe velocity is not a finite number\n  velocity = 0/0; }\n  ^~~~~\n"),
        conducted("all() {velocity = 1/0;}", note, "the velocity is not a finite number"),
        conducted("all() {timeOffset += 0/0;}", note, "the timeOffset is not a finite number"),
        conducted("pitch(c'') {duration = -1/0;}", note, "the duration is not a finite number"),
        conducted("all() {pitch =&+ 0/0;}", note, "the pitch is not a finite number"),
        conducted("all() {velocity = 1.7e308%;}", note, "the velocity is not a finite number"),
        conducted("all() {pitch += 1.7e308%;}", note, "the pitch is not a finite number"),
        conducted("all() {timeOffset += 40000;}\nall() {timeOffset += 40000;}", note,
                  "[error] in file ./r.conductions:2\ninvalid tick length: the move of this note by the rules, 80000 "
                  "quarters, is more than the 53687 that a file can hold between two events\n"
                  "all() {timeOffset += 40000;}\n       ^~~~~\n"),
    });
    // The limit must hold in the modes that print JSON as well as in a normal run.
    for (const char* mode : {"normal", "json", "validate", "debugSymbols"}) {
        Case absurd = conducted("all() {duration = 1e9;}", note, "the duration is too large");
        absurd.options = {"--mode", mode};
        expectErrors({absurd});
    }
}

} // namespace
} // namespace test
