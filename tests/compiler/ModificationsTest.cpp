/*
 * Checks what changes notes after they are written: arpeggios, grace notes and pitch bends, alone,
 * combined with each other or with a script. Each row compiles a sheet and compares its notes or
 * its bend events as text. The rows state how a note's time is shared out, so most expected
 * numbers are fractions of one written duration.
 */
#include "Compilation.h"

namespace test {
namespace {

std::string overG(const std::string& pattern) {
    return R"(using "std.chords"; [type: template; name: t; {)" + pattern + "}] [type: accomp; {G}]";
}

// The pitches are sorted and share the duration equally: <g c>2 is written from the top, yet gives
// 60@0-1 and 67@1-2. After a grace note only the remaining time is shared, so half a quarter gives
// three notes 0.167 each.
TEST(Modifications, ArpeggiosRunUpwards) {
    expectAll(&Compilation::notes,
              {
                  {"once", voice("/doOnce: arpeggio/ <g c>2 <e c>"), "60@0-1 67@1-2 64@2-4 60@2-4"},
                  {"from here on", voice("/do: arpeggio/ <g c>2 <e c>"), "60@0-1 67@1-2 60@2-3 64@3-4"},
                  {"as a modification", voice("/modOnce: arpeggio/ <g c>2 <e c>"), "60@0-1 67@1-2 64@2-4 60@2-4"},
                  {"on one member of a section", voice("/instrumentConf: b mod arpeggio/ /instrument: ab/ <c e>1"),
                   "60/1@0-4 64/1@0-4 60/2@0-2 64/2@2-4"},
                  {"behind a grace note", voice("/mod: arpeggio/ d8-> <c e g>4 r2."),
                   "62@0-0.5 60@0.5-0.667 64@0.667-0.833 67@0.833-1"},
                  {"a second one finds nothing more to spread", voice("/mod: arpeggio/ /mod: arpeggio/ <c e g>4 r2."),
                   "60@0-0.333 64@0.333-0.667 67@0.667-1"},
                  {"over what a script has added",
                   R"(using "s.lua"; )" + voice("/mod: s/ /mod: arpeggio/ c1"),
                   "60@0-4 64@2-3 67@3-4",
                   {{"s.lua", "function perform(e) return {e[1], setmetatable({offset = 2, duration = 2, pitches = "
                              "{{pitch = 7}, {pitch = 4}}}, {__index = e[1]})} end"}}},
              });
}

// A grace note is taken from the start of its main note, whose end stays put. If it is as long as
// the main note or longer, it gets half: d2-> c4 gives each 0.5. With c4~ c2 the main note counts
// as 3 quarters, so the same d2 keeps its full 2.
TEST(Modifications, GraceNotesTakeTheirTimeFromTheMainNote) {
    expectAll(
        &Compilation::notes,
        {
            {"a 64th unless written", voice("d-> c2 e16-> c2"), "62@0-0.062 60@0.062-2 64@2-2.25 60@2.25-4"},
            {"one that would take all of its main note takes half", voice("d2-> c4 e4 r2"), "62@0-0.5 60@0.5-1 64@1-2"},
            {"a tied main note lasts to the end of its chain", voice("d2-> c4~ c2 r4 | r2. d1-> c4~"),
             "62@0-2 60@2-3 62@7-7.5 60@7.5-8"},
            {"& stands for the previous pitches", voice("e2 &16-> c"), "64@0-2 64@2-2.25 60@2.25-4"},
            {"it takes no share of a group", voice("(d4-> c2 e)1"), "62@0-1 60@1-2 64@2-4"},
            {"a degree belongs to the chord", overG("III16-> I1"), "71@0-0.25 67@0.25-4"},
            {"so does & after a degree", overG("V2 &16-> I"), "74@0-2 74@2-2.25 67@2.25-4"},
        });
}

// The wheel runs from 0 to 16383 and rests at 8191. A bend moves in steps of a sixteenth of a
// quarter: from 0 over a c16 it passes 0, 2047, 4095 and 6143, and 8191 comes at the end unless
// another bent note starts there.
TEST(Modifications, BendsRunOverTheNoteAndReturn) {
    expectAll(
        events("Pitch_bend_c"),
        {
            {"to a value", voice("/doOnce: bend _to=100/ c32 r8.. r2."), "1@0:0,8191 1@0.062:0,12287 1@0.125:0,8191"},
            {"on the instrument's channel", voice("/instrument: b/ /doOnce: bend _from=0/ c64 r8... r2."),
             "1@0:2,0 1@0.063:2,8191"},
            {"from one, by position", voice("/doOnce: bend from 0/ c32 r8.. r2."),
             "1@0:0,0 1@0.062:0,4095 1@0.125:0,8191"},
            {"held to what MIDI can say", voice("/doOnce: bend _from=500/ c64 r8... r2."),
             "1@0:0,16383 1@0.063:0,8191"},
            {"earlier arguments are forgotten",
             voice("/doOnce: bend _to=100/ c64 r8... /doOnce: bend _from=0/ c64 r8... r2"),
             "1@0:0,8191 1@0.063:0,8191 1@1:0,0 1@1.063:0,8191"},
            {"given twice it applies twice", voice("/mod: bend/ /mod: bend _from=0/ c64 r8... r2."),
             "1@0:0,0 1@0:0,0 1@0.063:0,8191 1@0.063:0,8191"},
            {"a repeat applies it once again", voice("/mod: bend _from=0/ c64 r8... r2. :|"),
             "1@0:0,0 1@0.063:0,8191 1@4:0,0 1@4.063:0,8191"},
            {"so it does on an instrument",
             voice("/instrumentConf: a mod bend _from=0/ /instrument: a/ c64 r8... r2. :|"),
             "1@0:1,0 1@0.063:1,8191 1@4:1,0 1@4.063:1,8191"},
            {"a bent note that follows at once bends from its start", voice("/mod: bend _from=0/ c16 d r8 r2."),
             "1@0:0,0 1@0.062:0,2047 1@0.125:0,4095 1@0.188:0,6143 1@0.25:0,0 1@0.312:0,2047 1@0.375:0,4095 "
             "1@0.438:0,6143 1@0.5:0,8191"},
        });
    expectErrors({{"an unknown modification", voice("/mod: z/ c1"), "failed to process \"mod\", \nz not found."}});
}

} // namespace
} // namespace test
