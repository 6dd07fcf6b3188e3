/*
 * Compiles small sheets and compares the resulting music, written as text, with what the notation
 * promises. A table row holds the rule it checks, a sheet, the expected text and, where needed,
 * extra files and command-line options; expectAll also gets the view to compare, such as notes,
 * keys or one kind of event. In that text 67/2@1-4 is key 67 on channel 2 from quarter 1 to
 * quarter 4, and 60@0-1 names no channel. RandomBars and asInOneTrack serve a test that compares
 * two ways of writing the same bars instead.
 */
#include "Compilation.h"

#include <random>

namespace test {
namespace {

// Adds nothing between the copies, so a bar has to bring its own bar line and closing blank.
std::string repeated(const std::string& bar, int times) {
    std::string bars;
    for (int time = 0; time < times; ++time) {
        bars += bar;
    }
    return bars;
}

const Files drums = {{"d.pitchmap", "\"kick\": c,,\n\"x\": f#,,"}};

// Durations carry over through rests too: in c d8 e r f4. the rest is an eighth from 2 to 2.5, so
// f runs from 2.5 to 4.
TEST(Melody, NotesSoundAsWritten) {
    // A group scales its members to fit: (c4 d e)2 puts three quarters into the time of two, so
    // each lasts 0.667. Both pitch maps in the row on the later of two define x, as 42 and as 64,
    // so the 64 shows which one wins.
    expectAll(
        &Compilation::notes,
        {
            {"a duration carries over, from a quarter", voice("c d8 e r f4."), "60@0-1 62@1-1.5 64@1.5-2 65@2.5-4"},
            {"the whole range", voice("c,,,,,2 g'''''"), "0@0-2 127@2-4"},
            {"& repeats the last note, not a rest", voice("<c e>4 r &2"), "60@0-1 64@0-1 60@2-4 64@2-4"},
            {"& after a group is silent", voice("(c d)2 &"), "60@0-1 62@1-2"},
            {"and after a chord name", voice("c4 C & d"), "60@0-1 62@3-4"},
            {"a chord name is silent for the duration that carries over", voice("c4 C2 d e"), "60@0-1 62@2-3 64@3-4"},
            {"a degree takes no time", voice("c4 I d e f"), "60@0-1 62@1-2 64@2-3 65@3-4"},
            {"a group fits its members into its duration", voice("(c4 d e)2 (c4 (d e)4)2"),
             "60@0-0.667 62@0.667-1.333 64@1.333-2 60@2-3 62@3-3.5 64@3.5-4"},
            {"voices run side by side", "[{c1} {e2 g}]", "60@0-4 64@0-2 67@2-4"},
            {"in unison one strike holds the key until the longer note ends", "[{c1 |} {c4 r2. |}]", "60@0-4"},
            {"a note that comes while its key sounds strikes it again", "[{c1 |} {r4 c4 r2 |}]", "60@0-1 60@1-4"},
            {"each on the track's instrument, whatever the one before changed to",
             R"(using "std.config"; [ instrument: a; { c1 | /instrument: b/ d1 | } { e1 | f1 | } ])",
             "60/1@0-4 64/1@0-4 62/2@4-8 65/1@4-8"},
            {"aliases sound through a pitch map", R"(using "d.pitchmap"; [{"kick"2 x}])", "36@0-2 42@2-4", drums},
            {"the later of two",
             R"(using "d.pitchmap"; using "e.pitchmap"; [{x1}])",
             "64@0-4",
             {*drums.begin(), {"e.pitchmap", "\"x\": e"}}},
            {"and one that begins with a byte-order mark",
             R"(using "b.pitchmap"; [{x1}])",
             "64@0-4",
             {{"b.pitchmap", "\xEF\xBB\xBF\"x\": e"}}},
            {"a track of another type is silent", "[type: Accomp; {c1}] [type: template; name: t; {c1}]", ""},
            {"a voice in which nothing takes time is dropped", voice("/nonsense: 1/ |"), ""},
        });
}

// Notes of separate tracks meet where they share a channel and a key. A new strike ends the
// sounding one, and the key then stays down until the last note that holds it ends: g over 0-4 and
// g over 1-2 give 0-1 and 1-4.
TEST(Melody, TracksOnOneChannelShareItsKeys) {
    // Instrument e has the same channel number as instrument a, so only the device can keep their
    // keys apart.
    const Files otherDevice = {{"o.config", "device: other midi 1; instrumentDef: e other 1 _pc=0;"}};
    // Moves what falls on beat 3 from 2 to 1.5, so the two tracks clash only once the rule has
    // been applied.
    const Files pushed = {{"p.conductions", "onBeat(3) { timeOffset -= 0.5; }"}};
    // The expected notes stand in track order, not in order of time, which is why 60@2-4 can come
    // before 60@0-2.
    expectAll(&Compilation::notes,
              {
                  {"a note of another track strikes a sounding key again", "[{g1 |}] [{r4 g4 r2 |}]", "67@0-1 67@1-4"},
                  {"and so does one on the same instrument",
                   R"(using "std.config"; [instrument: a; {g1 |}] [instrument: a; {r4 g4 r2 |}])", "67/1@0-1 67/1@1-4"},
                  {"or on a member of a section",
                   R"(using "std.config"; [instrument: ab; {g1 |}] [instrument: b; {r4 g4 r2 |}])",
                   "67/1@0-4 67/2@0-1 67/2@1-4"},
                  {"the key sounds until the last note that holds it ends", "[{g4 r2. |}] [{g2. r4 |}] [{r4 g4 r2 |}]",
                   "67@0-1 67@1-3"},
                  {"a track that ends the key where another strikes it", "[{r2 c2 |}] [{c2 r2 |}]", "60@2-4 60@0-2"},
                  {"a chord track over a melody on its instrument",
                   R"(using "std.config"; [type: template; name: t; instrument: a; {r2 I4 r4 |}])"
                   R"([type: accomp; {/template: t/ G |}] [instrument: a; {r4 g2 r4 |}])",
                   "67/1@2-3 67/1@1-2"},
                  {"a rule that moves a note onto another track's", R"(using "p.conductions"; [{c2 r2 |}] [{r2 c2 |}])",
                   "60@0-1.5 60@1.5-3.5", pushed},
                  {"devices keep their keys apart",
                   R"(using "std.config"; using "o.config"; [instrument: a; {g1 |}] [instrument: e; {r4 g4 r2 |}])",
                   "67/1@0-4 67/1@1-2", otherDevice},
                  {"but not where they name one port",
                   "device: a midi 0; device: b midi 0; instrumentDef: x a 1 _pc=1; instrumentDef: y b 1 _pc=1;"
                   "[instrument: x; {c2 c2 |}] [instrument: y; {r4 c2 r4 |}]",
                   "60/1@0-1 60/1@2-4 60/1@1-2"},
                  {"or one SoundFont",
                   R"(device: a fluidSynth _useFont="f.sf2"; device: b fluidSynth _useFont="f.sf2";)"
                   "instrumentDef: x a 1 _pc=1; instrumentDef: y b 1 _pc=1;"
                   "[instrument: x; {c2 c2 |}] [instrument: y; {r4 c2 r4 |}]",
                   "60/1@0-1 60/1@2-4 60/1@1-2",
                   {{"f.sf2", "RIFF"}}},
                  {"each track strikes and ends in unison only where it is the first", "[{c4 c c c |}] [{c4 c c c |}]",
                   "60@0-1 60@1-2 60@2-3 60@3-4"},
              });
    // The loudest track stands in the middle, so taking the velocity of the first or of the last
    // track would fail.
    expectAll(&Compilation::velocities, {{"unison in two tracks is one strike, at the louder velocity",
                                          "[{!pp c1 |}] [{!f c1 |}] [{!p c1 |}]", "77"}});
}

/// Bars of notes, chords, rests and ties of three keys, as dice choose them: the same in every run.
class RandomBars {
public:
    explicit RandomBars(unsigned seed) : dice_(seed) {}

    // Fills exactly sixteen sixteenths, one bar of 4/4. A duration that no longer fits is drawn
    // again: with 4 left, a whole or a half is refused. The loop can end because a sixteenth fits
    // as long as anything is left.
    std::string bar() {
        static const std::pair<int, const char*> durations[] = {{16, "1"}, {8, "2"}, {4, "4"}, {2, "8"}, {1, "16"}};
        std::string bar;
        for (int left = 16; left > 0;) {
            const auto& [sixteenths, duration] = durations[chance(std::size(durations))];
            if (sixteenths <= left) {
                left -= sixteenths;
                // The duration is written on each event, so none depends on the one before. About
                // one event in ten gets a tie, rests included.
                bar += note() + duration + (chance(10) == 0 ? "~ " : " ");
            }
        }
        return bar + "| ";
    }

private:
    // The distribution includes both bounds, hence the minus one. outOf has to be at least 1,
    // since 0 would wrap around to the largest std::size_t.
    std::size_t chance(std::size_t outOf) { return std::uniform_int_distribution<std::size_t>(0, outOf - 1)(dice_); }

    std::string note() {
        // Single notes stand twice, so six draws in ten give one note, three a chord and one a
        // rest. With only three keys, tracks often meet on the same one.
        static const char* const notes[] = {"c", "d", "e", "c", "d", "e", "r", "<c d>", "<d e>", "<c e>"};
        return notes[chance(std::size(notes))];
    }

    std::mt19937 dice_;
};

/// Where a strike gives way to one of another track, it ends a tick before, and a voice of the same track at it.
std::set<Compilation::Note> asInOneTrack(const std::set<Compilation::Note>& notes) {
    constexpr double tick = 1.0 / 5000;
    std::set<Compilation::Note> joined;
    // Taken as a copy, because the elements of a set are constant.
    for (Compilation::Note note : notes) {
        // An end at 0.9998 matches a start at 1 on the same channel and key, and is then moved to
        // 1. The tolerance takes up floating-point error and is far smaller than a tick.
        const bool givesWay = std::ranges::any_of(notes, [&](const Compilation::Note& next) {
            return next.channel == note.channel && next.key == note.key &&
                   std::abs(next.start - note.end - tick) < 1e-9;
        });
        note.end += givesWay ? tick : 0;
        joined.insert(note);
    }
    return joined;
}

// The same bars are compiled once as tracks and once as voices of one track, so the second result
// is the yardstick for the first. Only the tracks go through asInOneTrack, since only there does a
// note end a tick early.
TEST(Melody, RandomTracksOnOneChannelSoundAsVoicesOfOneTrack) {
    RandomBars random(31);
    for (int sheet = 0; sheet < 40; ++sheet) {
        std::string tracks;
        std::string voices;
        for (int track = 0; track < 2 + sheet % 2; ++track) {
            // Drawn once and put into both sheets, because a second draw would give them different
            // music.
            const std::string bars = random.bar() + random.bar();
            tracks += "[{" + bars + "}] ";
            voices += "{" + bars + "} ";
        }
        SCOPED_TRACE(tracks);
        // Two bars of 4/4 are 8 quarters, so the range covers the whole sheet.
        EXPECT_EQ(asInOneTrack(Compilation(tracks).notesIn(0, 8)), Compilation("[" + voices + "]").notesIn(0, 8));
    }
}

// A tie stays open until its pitch comes again or its voice ends. In <c e>2~ <e g>4 c the e ends
// at 3 with the next chord, while the c waits through that chord, joins the last note and ends at
// 4.
TEST(Melody, TiesAlwaysEnd) {
    // A held note stays on the channels on which it was struck, whatever instrument follows. A
    // section that adds a channel strikes only there: 60/1@2-4 beside the held 60/2@0-4.
    expectAll(&Compilation::notes,
              {
                  {"a tie crosses the bar line", voice("r2 c2~ | c2 r2 |"), "60@2-6"},
                  {"a chain, with &", voice("c4 &~ &~ c"), "60@0-1 60@1-4"},
                  {"each pitch for itself", voice("<c e>2~ <e g>4 c"), "60@0-4 64@0-3 67@2-3"},
                  {"an open tie ends with its voice", "[{c2~ d} {e1 | e}]", "60@0-4 64@0-4 62@2-4 64@4-8"},
                  {"on each channel of a section", voice("/instrument: ab/ c2~ c4 d~"),
                   "60/1@0-3 60/2@0-3 62/1@3-4 62/2@3-4"},
                  {"on the channel on which it began", voice("/instrument: ab/ c2~ /instrument: c/ c4 d"),
                   "60/1@0-3 60/2@0-3 62/3@3-4"},
                  {"and is not struck again by another section",
                   voice("/instrumentSection: ba b a/ /instrument: ab/ c2~ /instrument: ba/ c2"), "60/1@0-4 60/2@0-4"},
                  {"nor by a section that its instrument joins", voice("/instrument: b/ c2~ /instrument: ab/ c4~ c"),
                   "60/2@0-4 60/1@2-4"},
                  {"nor by a second member on its channel",
                   voice("/instrumentDef: d out 17 _pc=0/ /instrumentSection: ad a d/ /instrument: a/ c2~ /instrument: "
                         "ad/ c4 r"),
                   "60/1@0-3"},
              });
    // The bar holds 8 quarters instead of 4, so the bar line sets the voice back to 4. The open
    // tie ends there, where its d began, and the note has no length.
    EXPECT_EQ(Compilation(voice("c1 d1~ |")).notes(), "60@0-4 62@4-4") << "where an overlong bar takes the voice back";
}

// The expected keys are in playing order, and & looks back along that order: in c1 |: & | d :| it
// is a c on the first pass and a d on the second.
TEST(Melody, FollowsRepeatsVoltasAndJumps) {
    // With _repeat=1 a jump is taken twice, so the d sounds three times. The 1 in /jump: coda 1/
    // lets the voice pass once before it jumps, which gives c d c e.
    expectAll(
        &Compilation::keys,
        {
            {"a repeat end alone goes back to the start", voice("c1 | d :| e"), "60 62 60 62 64"},
            {"or to the latest begin", voice("c1 |: d :|: e :| f"), "60 62 62 64 64 65"},
            {"& on a second pass repeats the end of the first", voice("c1 |: & | d :|"), "60 60 62 62 62"},
            {"voltas", voice("c1 |^1 d :|^2 e :|^3 f"), "60 62 60 64 60 65"},
            {"two groups of voltas", voice("c1 |^1 d :|^2 e |: f |^1 g :|^2 a"), "60 62 60 64 65 67 65 69"},
            {"a jump back with repeats", voice("c1 | /mark: m/ d | /jump: m _repeat=1/ e"), "60 62 62 62 64"},
            {"a jump that is not reached is not read", voice("c1 | /jump: m/ /jump: _repeat=1/ /mark: m/ d"), "60 62"},
            {"da capo al coda", voice("/mark: top/ c1 | /jump: coda 1/ d | /jump: top/ /mark: coda/ e"), "60 62 60 64"},
            {"a definition passed again is no second one",
             voice("/instrumentDef: z out 4 _pc=1/ /instrumentSection: s z a/ /instrument: s/ c1 :|"), "60 60 60 60"},
        });
    expectAll(events("Cue_point_t"), {{"a repeated cue is numbered", voice("/cue: x/ c1 :|"), R"(1@0:"x" 1@4:"x2")"}});
}

// Times count quarters of the master tempo, 120 unless a sheet sets another. After /tempo: 60/ a
// written quarter takes two, so e lasts from 2 to 4 and g1 from 6 to 14.
TEST(Melody, KeepsTime) {
    // A begin drops the notes that start before it and moves the others forward: at 1.5 the d of
    // 1-2 goes, and the e of 2-3 becomes 0.5-1.5. An end cuts what still sounds, so with 1 and 5
    // the e of 4-6 becomes 3-4.
    expectAll(
        &Compilation::notes,
        {
            {"signatures", voice("/signature: 3 4/ c2. | /signature: 7 8/ d2.. | e"), "60@0-3 62@3-6.5 64@6.5-10"},
            {"after the last bar line only what takes time opens a bar", voice("c1 | /cue: end/ \\p d16->"), "60@0-4"},
            {"a tempo inside a bar leaves the bar whole", voice("c4 d /tempo: 60/ e f | g1"),
             "60@0-1 62@1-2 64@2-4 65@4-6 67@6-14"},
            {"a track's tempo line is the master tempo of every track",
             "[ { /tempo: 120/ c1 | d1 | } ] [ tempo: 60; { /tempo: 120/ e1 | f1 | } ]", "60@0-2 62@2-4 64@0-2 65@2-4"},
            {"words are relative to the master tempo",
             "tempo: 90; [{/tempo: double/ /tempo: double/ c1 | /tempo: half/ d | /tempo: normal/ e}]",
             "60@0-2 62@2-10 64@10-14"},
            {"begin and end cut, and end what still sounds",
             voice("c2 d | e f |"),
             "62@1-3 64@3-4",
             {},
             {"--begin", "1", "--end", "5"}},
            {"a note cut away ends no other of its key", "[{r4 c2. |} {c2 r2 |}]", "60@0-3", {}, {"--begin", "1"}},
            {"a note that begins before the begin goes whole, with its end",
             voice("c4 d e f |"),
             "64@0.5-1.5 65@1.5-2.5",
             {},
             {"--begin", "1.5"}},
        });
}

// Tracks end together, an empty one included, at the latest bar line or note end of the piece. A
// c4 that a rule lengthens by 5 ends at 6, so the end moves there from the bar line at 4.
TEST(Melody, ThePieceEndsAtItsLastBarLine) {
    const std::string chords = R"(using "std.config"; using "t.template"; [type: accomp; {C | r1 |}] [{c1 |}])";
    const Files pattern = {{"t.template", "[type: template; name: t; instrument: a; {I4 r2. |}]"}};
    // The last note ends at 5 and the last bar line stands at 8, so the rows can tell the two
    // apart. A begin at 7 leaves 1 quarter.
    const std::string twoBars = voice("c4 r2. | d4 r2. |");
    expectAll(events("End_track"),
              {
                  {"after its closing rests", voice("e'4. d'8 c'4 g | g2. r4 |"), "1@8:"},
                  {"a groove", voice("c8 r d r e r r4 | f8 r g r r2 |"), "1@8:"},
                  {"every track", "[{c1 | d1 |}] [{e4 r2. |}] [{}]", "1@8: 2@8: 3@8:"},
                  {"after a repeat", voice("c4 r2. :|"), "1@8:"},
                  {"after a jump", voice("/mark: m/ c4 r2. | /jump: m _repeat=1/ d4 r2. |"), "1@16:"},
                  {"in the voice's own tempo", voice("/tempo: 60/ c4 r2. |"), "1@8:"},
                  {"a chord track that goes on after the melody", chords, "1@8: 2@8: 3@8:", pattern},
                  {"the longer of two chord tracks",
                   R"(using "std.config"; using "t.template"; [type: accomp; {C | r1 |}] [type: accomp; {C |}])",
                   "1@8: 2@8:", pattern},
                  {"a rule that lengthens the last note",
                   R"(using "r.conductions"; )" + voice("c4 r2. |"),
                   "1@6:",
                   {{"r.conductions", "all() {duration += 5;}"}}},
                  {"a script that does",
                   R"(using "s.lua"; )" + voice("/mod: s/ c4 r2. |"),
                   "1@9:",
                   {{"s.lua", "function perform(e) e[1].duration = 9 return e end"}}},
                  {"begin and end cut it", twoBars, "1@2:", {}, {"--begin", "1", "--end", "3"}},
                  {"a begin in the closing rest", twoBars, "1@1:", {}, {"--begin", "7"}},
                  {"an end after it", twoBars, "1@8:", {}, {"--end", "20"}},
                  {"a begin past it", twoBars, "1@0:", {}, {"--begin", "20"}},
                  {"rests alone", voice("r1 |"), "1@4:"},
                  {"nothing", "", ""},
              });
}

TEST(Melody, RoundingErrorDecidesNoOrder) {
    // Here the end of the third note and the start of the fourth differ in their last bit, and round apart.
    const std::string sheet = voice("/tempo: 128/ c64 c8t c128. /volume: 50/ /tempo: 80/ /volume: 100/ c4 r2 r4");
    // The first three notes take 1/16, 1/3 and 3/64 of a quarter, which at tempo 128 against 120
    // makes 0.4150390625. The c4 at tempo 80 lasts 1.5 from there.
    const Compilation whole(sheet);
    EXPECT_THAT(whole.notes(), testing::EndsWith("-0.415 60@0.415-1.915"));
    // Both volumes fall on one moment and have to keep their written order, or the c4 would sound
    // at 63.
    EXPECT_EQ(whole.events("Control_c"), "1@0.415:0,11,63 1@0.415:0,11,127");
    // The fourth note starts exactly at the cut: a begin there has to keep it, and an end there
    // has to leave it out.
    EXPECT_EQ(Compilation(sheet, {}, {"--begin", "0.4150390625"}).notes(), "60@0-1.5");
    EXPECT_EQ(Compilation(sheet, {}, {"--end", "0.4150390625"}).keys(), "60 60 60");
}

TEST(Melody, TripletsNeverDrift) {
    // Twelve triplet eighths make 4 quarters, so the d starts at 12000. A third has no exact
    // binary form, and errors summed over 36000 notes could move the d off that point.
    const std::string bars = repeated("c8t c c c c c c c c c c c | ", 3000);
    expectAll(&Compilation::notes, {{"", voice(bars + "d1"), "62@0-4", {}, {"--begin", "12000"}}});
}

// The status stays 0, and the next bar starts where a right one would have ended: c2. ends at 3
// but d begins at 4, and e8t runs to 8.333 while f already begins at 8.
TEST(Melody, AWrongBarIsWarnedAboutAndPutRight) {
    const Compilation compilation("[{ c2. |\n d1 e8t |\n (f g)2 }]");
    EXPECT_EQ(compilation.outcome.status, 0);
    EXPECT_EQ(compilation.notes(), "60@0-3 62@4-8 64@8-8.333 65@8-9 67@9-10");
    // The caret stands under the bar line that closes the wrong bar, or under the last note where
    // no bar line follows.
    EXPECT_EQ(compilation.outcome.err, "[warning] in file ./a.sheet:1\nbar is 1 quarter(s) too short\n"
                                       "[{ c2. |\n       ^~~~~\n"
                                       "[warning] in file ./a.sheet:2\nbar is 0.333333 quarter(s) too long\n"
                                       " d1 e8t |\n        ^~~~~\n"
                                       "[warning] in file ./a.sheet:3\nbar is 2 quarter(s) too short\n"
                                       " (f g)2 }]\n    ^~~~~\n");

    // Under a tab stands a tab, and under a letter of two bytes one blank, so that the caret stands under the place.
    const Compilation tabbed("using \"e.pitchmap\";\n[{\t\"é\" c2\t| }]", {{"e.pitchmap", "\"é\": e"}});
    EXPECT_EQ(tabbed.outcome.err, "[warning] in file ./a.sheet:2\nbar is 1 quarter(s) too short\n"
                                  "[{\t\"é\" c2\t| }]\n  \t      \t^~~~~\n");

    // Each warning quotes its stretch of a long line, so that the warnings grow with the line and not with its square.
    const Compilation longLine(voice(repeated("c4 d e | ", 30)));
    // The quote takes 40 characters before the place and 60 from there on, with three dots at each
    // cut, so 43 blanks precede the caret.
    EXPECT_THAT(longLine.outcome.err,
                testing::HasSubstr("bar is 1 quarter(s) too short\n...d e | c4 d e | c4 d e | c4 d e | c4 d e | "
                                   "c4 d e | c4 d e | c4 d e | c4 d e | c4 d e | c4 d e | c4 d...\n" +
                                   std::string(43, ' ') + "^~~~~\n"));
    std::istringstream lines(longLine.outcome.err);
    for (std::string line; std::getline(lines, line);) {
        // Three dots, 100 characters and three dots make 106.
        EXPECT_LE(line.size(), 106U) << line;
    }
}

TEST(Melody, ErrorsSayWhatAndWhere) {
    // Keys run from 0 to 127: a''''' would be 69 + 60 = 129, and Ib,,,,, over C would be 59 - 60 =
    // -1. A MIDI file stores the time between two events in at most 28 bits, and 268435455 ticks
    // at 5000 to the quarter are 53687 quarters.
    expectErrors({
        {"a note out of range, inside a group", "[{\n(c a''''')1 }]",
         "[error] in file ./a.sheet:2\ninvalid note value, the highest possible note is g'''''\n(c a''''')1 }]\n   "
         "^~~~~\n"},
        {"a degree below every note",
         R"(using "std.chords"; [type: template; name: t; {Ib,,,,,1}] [type: accomp; {C}])",
         "invalid note value, the lowest possible note is c,,,,,\n"},
        {"on a long line, only around the place",
         voice(repeated("c4 d e f | ", 20) + "a'''''1 | " + repeated("c4 d e f | ", 20)),
         "... e f | c4 d e f | c4 d e f | c4 d e f | a'''''1 | c4 d e f | c4 d e f | c4 d e f | c4 d e f | c4 d "
         "e...\n" +
             std::string(43, ' ') + "^~~~~\n"},
        {"an unknown alias", voice("x1"), "could not resolve alias: x\n"},
        {"nothing to repeat", voice("r &"), "no prevoius event for repeat symbol: '&'\n"},
        {"a volta left out", voice("c1 |^1 d :|^3 e"), "volta sequence is out of order with value '3'\n"},
        {"a mark twice", voice("/mark: m/ c1 /mark: m/"), "marker duplicate with \"m\"\n"},
        {"a jump to nowhere", voice("c1 /jump: m/"), "marker not found: \"m\"\n"},
        {"too many repeats", voice("/mark: m/ c1 | /jump: m 0 200/"), "max repeat size exceeded = 200 repeats\n"},
        {"an endless loop", voice("/mark: m/ c1 | /jump: m/ /jump: m _repeat=199/"),
         "max jump size exceeded = 200 jumps\n"},
        {"a note that no file can hold", "[{ c4 /tempo: 0.0000001/ d1 | }]",
         "[error] in file ./a.sheet:1\ninvalid tick length: the time from the event before this one, 4800000000 "
         "quarters, is more than the 53687 that a file can hold between two events\n[{ c4 /tempo: 0.0000001/ d1 | }]\n"
         "                         ^~~~~\n"},
    });
}

} // namespace
} // namespace test
