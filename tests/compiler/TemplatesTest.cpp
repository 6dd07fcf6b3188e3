#include "Compilation.h"

namespace test {
namespace {

/// Templates by name, each with one voice, and a chord track.
std::string band(const std::vector<std::pair<std::string, std::string>>& templates, const std::string& chords) {
    std::string sheet = "using \"std.config\";\n";
    for (const auto& [name, pattern] : templates) {
        sheet += "[ type: template; name: " + name + "; { " + pattern + " } ]\n";
    }
    return sheet + "[ type: accomp; {\n" + chords + " } ]";
}

std::string band(const std::string& pattern, const std::string& chords) {
    return band({{"t", pattern}}, chords);
}

TEST(Templates, FollowTheChords) {
    expectAll(
        &Compilation::notes,
        {
            {"the first template loops", band("I2 III", "C | Am"), "60@0-2 64@2-4 69@4-6 72@6-8"},
            {"chords share their bar", band("I4 V I V", "C G |"), "60@0-1 67@1-2 67@2-3 74@3-4"},
            {"& is the chord before it", band("I4 III V I'", "C & & G | C |"),
             "60@0-1 64@1-2 67@2-3 79@3-4 60@4-5 64@5-6 67@6-7 72@7-8"},
            {"not the rest", band("I4 III V I'", "D r & G | &"), "62@0-1 69@2-3 79@3-4 67@4-5 71@5-6 74@6-7 79@7-8"},
            {"what a chord change cuts off goes to the next event", band("I4 III2 V4", "C G"), "60@0-1 64@1-2 74@2-4"},
            {"a rest beside chords silences the pattern", band("I4 III V I'", "r C"), "67@2-3 72@3-4"},
            {"in a bar of rests it waits", band("I1 | V", "C | r | C"), "60@0-4 67@8-12"},
            {"a group is cut and carried as its members would be", band("I4 (III4. V8)2 I4", "C G"),
             "60@0-1 64@1-2 74@2-3 67@3-4"},
            {"notes, groups and & pass through", band("c,4 (I V)4 III &", "D"),
             "48@0-1 62@1-1.5 69@1.5-2 66@2-3 66@3-4"},
            {"a tie lasts until the chord changes", band("I1~", "C | C | G"), "60@0-8 67@8-12"},
            {"reset starts it again", band("I1 | V", "C | /templatePosition: reset/ C"), "60@0-4 60@4-8"},
            {"so does a signature", band("I2. | V", "/signature: 3 4/ C | /signature: 3 4/ C"), "60@0-3 60@3-6"},
            {"a tempo does not", band("I1 | V", "C | /tempo: 60/ C"), "60@0-4 67@4-12"},
            {"nor does a tempo inside a bar lose a chord", band("I2 V", "C /tempo: 60/ G | C"),
             "60@0-2 74@2-6 60@6-10 67@10-14"},
            {"a note cut at the bar line loses its rest", band("I2. V", "C | C"), "60@0-3 67@3-4 60@4-7 67@7-8"},
            {"a last 128th sounds", band("I2. I8 I16 I32 I64 I128 I128 |", "C |"),
             "60@0-3 60@3-3.5 60@3.5-3.75 60@3.75-3.875 60@3.875-3.938 60@3.938-3.969 60@3.969-4"},
            {"at the end of every chord, and the pattern keeps its place", band("I4.. V32 III64 V128 I'128", "C G"),
             "60@0-1.75 67@1.75-1.875 64@1.875-1.938 67@1.938-1.969 72@1.969-2 "
             "67@2-3.75 74@3.75-3.875 71@3.875-3.938 74@3.938-3.969 79@3.969-4"},
            {"so does the last of a tuplet", band("I2. I8 I16 I32 I64 III128t III128t V128t", "C"),
             "60@0-3 60@3-3.5 60@3.5-3.75 60@3.75-3.875 60@3.875-3.938 64@3.938-3.958 64@3.958-3.979 67@3.979-4"},
            {"and a short rest fills its bar", band("r128", "C |"), ""},
            {"every voice plays", band("I1 } { r2 V", "C | G"), "60@0-4 67@2-4 67@4-8 74@6-8"},
            {"a tempo is relative to the master tempo",
             "using \"m.config\";" + band("I1", "C | /tempo: 45/ C | /tempo: normal/ C"),
             "60@0-4 60@4-12 60@12-16",
             {{"m.config", "tempo: 90;"}}},
            {"jumps are followed", band("I1", "/mark: m/ C | /jump: end 1/ F | /jump: m/ /mark: end/ G |"),
             "60@0-4 65@4-8 60@8-12 67@12-16"},
            {"and so are repeats", band("I1", "C |^1 F :|^2 G |"), "60@0-4 65@4-8 60@8-12 67@12-16"},
            {"a template that two configurations use plays once",
             R"(using "std.config"; using "1.config"; using "2.config"; [ type: accomp; { C } ])",
             "60/4@0-4",
             {{"1.config", R"(using "d.template";)"},
              {"2.config", R"(using "d.template";)"},
              {"d.template", "instrumentDef: d out 4 _pc=0; [ type: template; name: t; instrument: d; { I1 } ]"}}},
        });
}

TEST(Templates, TakeTurns) {
    const std::pair<std::string, std::string> low = {"low", "I,1 | V,"};
    const std::pair<std::string, std::string> high = {"high", "I'1"};
    // A template named again without a break keeps its place, so low goes on to 55 in bar two,
    // while one that was away starts from its first bar with 48. A change takes effect at its own
    // place in the bar, and the chords before it in that bar stay silent: in C /template: high/ G
    // nothing sounds until 2. An instrument set inside a pattern holds until that pattern starts
    // again, as 64/2@2-4 and then 60@4-6 show.
    expectAll(
        &Compilation::notes,
        {
            {"several at once; one that stays goes on", band({low, high}, "C | /template: low high/ C"),
             "48@0-4 55@4-8 72@4-8"},
            {"one that returns starts again", band({low, high}, "C | /template: high/ C | /template: low/ C"),
             "48@0-4 48@8-12 72@4-8"},
            {"chords before a change in mid-bar are not played", band({low, high}, "C /template: high/ G | C"),
             "79@2-4 72@4-8"},
            {"open ties end with the turn", band({{"pad", "I1~"}, high}, "C | /template: high/ C"), "60@0-4 72@4-8"},
            {"an instrument that a voice changes to is its own, until its pattern starts again",
             band("I2 /instrument: b/ III } { V1", "C | C"), "60@0-2 67@0-4 64/2@2-4 60@4-6 67@4-8 64/2@6-8"},
            {"and it goes on with it while others take their turns",
             band({{"low", "I2 /instrument: b/ III | V1 } { I'1"}, high}, "C | /template: low high/ C"),
             "60@0-2 72@0-4 64/2@2-4 67/2@4-8 72@4-8 72@4-8"},
            {"a template takes the signature that it finds",
             band({high, {"waltz", "I4 V V"}}, "/signature: 3 4/ /template: waltz/ C | G |"),
             "60@0-1 67@1-2 67@2-3 67@3-4 74@4-5 74@5-6"},
        });
    // The script raises a pitch by one. When the first template returns it passes its /mod: up/
    // again, so without clearing it would give 62 instead of 61. The second template goes on past
    // its own /mod: up/, so clearing its modifications as well would give 67 instead of 68.
    expectAll(&Compilation::keys,
              {
                  {"a restart clears the modifications of its own voice alone",
                   R"(using "up.lua";)" + band({{"one", "/mod: up/ I1 | I"}, {"two", "/mod: up/ V1 | V | V"}},
                                               "C | /template: two/ C | /template: one two/ C"),
                   "61 61 68 68",
                   {{"up.lua", "function perform(e) e[1].pitches[1].pitch = e[1].pitches[1].pitch + 1 return e end"}}},
              });
}

TEST(Templates, AFillPlaysOnce) {
    // Each bar of beat has its own degree, 60, 64 or 67 over C, so the key shows how far the
    // pattern has counted.
    const auto withFill = [](const std::string& fill, const std::string& chords) {
        return band({{"beat", "I1 | III | V"}, {"f", fill}}, chords);
    };
    // A replaced template is silent but counts on: after one bar of fill over beat the next key is
    // 67 of its third bar, not 64. A reset during the fill sets that count back, so there 64
    // follows. A fill longer than the chords is still played out, and its second bar sounds from 4
    // to 8 over one bar of C. Seven chords in a bar take 4/7 of a quarter each, which has no exact
    // binary form, yet the fill has to start on the bar line.
    expectAll(
        &Compilation::notes,
        {
            {"beside the template", withFill("c'2", "C | /fill: f/ C | C"), "60@0-4 64@4-8 67@8-12 72@4-6"},
            {"or in its place", withFill("c'1", "C | /fill: f _replace=beat/ C | C"), "60@0-4 67@8-12 72@4-8"},
            {"to its end", withFill("I'1 | V'", "/fill: f beat/ C"), "72@0-4 79@4-8"},
            {"from the bar line after seven chords, at which a template is named",
             withFill("c'1", "C C C C C C C /fill: f/ | /template: beat/ C"), "60@4-8 72@4-8"},
            {"to its last 128th", withFill("I2. V8 I16 V32 I64 V128 I128", "/fill: f beat/ C | C"),
             "60@0-3 67@3-3.5 60@3.5-3.75 67@3.75-3.875 60@3.875-3.938 67@3.938-3.969 60@3.969-4 64@4-8"},
            {"a later tempo neither starts it again nor moves the silence",
             withFill("c'1", "/fill: f beat/ C | /tempo: 60/ C"), "72@0-4 64@4-12"},
            {"it goes on through a tempo", withFill("c'1 | d'", "/fill: f beat/ C | /tempo: 240/ C | C"),
             "72@0-4 74@4-6 67@6-8"},
            {"also through one at its start", withFill("c'1", "/fill: f beat/ /tempo: 60/ C | C"), "72@0-8 64@8-16"},
            {"and through a reset", withFill("c'1 | d'", "/fill: f beat/ C | /templatePosition: reset/ C | C"),
             "72@0-4 74@4-8 64@8-12"},
        });
}

TEST(Templates, ShareATrackByInstrument) {
    // Both templates named x play, each on its own instrument. The later y uses instrument a again
    // and joins track 2, so no further program change appears, and the melody on c gets track 4.
    expectAll(events("Program_c"), {{"",
                                     R"(using "std.config";
           [ type: template; name: x; instrument: a; {I1} ] [ type: template; name: x; instrument: b; {I1} ]
           [ type: template; name: y; instrument: a; {V1} ] [ instrument: c; {c1} ]
           [ type: accomp; { C | /template: y/ C } ])",
                                     "2@0:1,10 3@0:2,20 4@0:3,30"}});
}

TEST(Templates, EveryChordTrackStartsInFourFour) {
    // The numbers follow the MIDI time signature: 3 beats, and 2 as the power of two that makes
    // the 4. The second chord track starts in 4/4 again without an event for it. Template u joins
    // after one bar of 3/4, so its event stands at 3.
    expectAll(events("Time_signature"),
              {
                  {"and sharing out its bars leaves no event",
                   "[type: accomp; { C | /signature: 3 4/ G | }] [type: accomp; {C |}]", "1@4:3,2,24,8"},
                  {"a template that joins later gets the event",
                   band({{"t", "I2."}, {"u", "I2."}}, "/template: t/ /signature: 3 4/ C | /template: u/ C"),
                   "1@0:3,2,24,8 2@0:3,2,24,8 3@3:3,2,24,8"},
              });
}

TEST(Templates, DoNotRepeatTheChordTracksCommands) {
    // The template has two voices and the chord track is a third reader of the command, yet the
    // volume change may appear only once.
    expectAll(events("Control_c"), {{"", band("I1 } { V1", "C | /volume: 50/ D"), "1@4:0,11,63"}});
    // The command stands in the chord track, while the instrument it concerns belongs to the
    // template, whose two voices both have to see its effect.
    const auto twoVoicesOn = [](const std::string& instrument, const std::string& command) {
        return R"(using "std.config"; using "up.lua"; [ type: template; name: t; instrument: )" + instrument +
               "; { I1 } { V1 } ] [ type: accomp; { " + command + " C } ]";
    };
    const Files up = {{"up.lua", "function perform(e) e[1].pitches[1].pitch = e[1].pitches[1].pitch + 1 return e end"}};
    // If each voice carried out the command for itself, the modification would be added twice and
    // give 62 and 69 instead of 61 and 68.
    expectAll(&Compilation::notes, {
                                       {"an instrument defined there",
                                        twoVoicesOn("z", "/instrumentDef: z out 4 _pc=0/"), "60/4@0-4 67/4@0-4", up},
                                       {"a section", twoVoicesOn("z", "/instrumentSection: z b c/"),
                                        "60/2@0-4 60/3@0-4 67/2@0-4 67/3@0-4", up},
                                       {"a modification of an instrument",
                                        twoVoicesOn("a", "/instrumentConf: a mod up/"), "61/1@0-4 68/1@0-4", up},
                                   });
}

TEST(Templates, AreVoiced) {
    const std::string guitar = "/voicingStrategy: simpleGuitar/ ";
    // A degree that the chord lacks is left out unless an exclamation mark forces it: over C, II
    // and VII are dropped, and !VII gives 71. With lowerRange the III of E is 56 instead of 68,
    // while that of D stays at 66. Naming the same strategy again in one voice keeps the first
    // arguments, hence 68 there. A voice that names its own drops the instrument's arguments, so
    // the second chord over G lies an octave above the first.
    expectAll(
        &Compilation::keys,
        {
            {"as notated, above the root", band("<I III V>1", "A"), "69 73 76"},
            {"with accidentals, on any root", band("<I, IIIb V#'>1", "Cb"), "47 62 79"},
            {"without what the chord lacks, and adjuncts only when forced", band("<I II VII>2 !VII", "C"), "60 71"},
            {"a guitar triad", band(guitar + "<I III V>1", "C"), "48 60 72 64 55 67"},
            {"a seventh", band(guitar + "<I III VII>1", "C7"), "48 72 64 58"},
            {"a ninth", band(guitar + "<II III V>1", "C9"), "62 52 67"},
            {"a thirteenth", band(guitar + "<III IV V VI>1", "C13"), "53 69"},
            {"two degrees stay as notated", band(guitar + "<I V>1", "C"), "60 67"},
            {"the lower range begins above D", band("/voicingStrategy: simpleGuitar lowerRange/ <III II IV>1", "D | E"),
             "66 56"},
            {"naming it again changes nothing",
             band(guitar + "/voicingStrategy: simpleGuitar lowerRange/ <III II IV>1", "E"), "68"},
            {"the instrument's, unless the voice has its own",
             R"(using "std.config"; [ type: template; name: t; instrument: a; instrumentConf: a voicingStrategy simpleGuitar;
              { <V II IV>2 /voicingStrategy: asNotated/ <V II IV> } ] [ type: accomp; {C} ])",
             "55 67 67"},
            {"and the voice's own replaces it, arguments and all",
             R"(using "std.config";
              [ type: template; name: t; instrumentConf: a voicingStrategy simpleGuitar lowerRange; instrument: a;
                { <I III V>2 /voicingStrategy: simpleGuitar/ <I III V> } ] [ type: accomp; {G} ])",
             "43 55 67 59 50 62 55 67 79 71 62 74"},
            {"a guitar loses the bass of a slash chord",
             R"(using "s.chords";)" + band(guitar + "<I III V>1", "C/3"),
             "52 64 76 67 48 60",
             {{"s.chords", "X/3: I=4 III=7 V=12"}}},
        });
}

TEST(Templates, ErrorsPointAtTheChordTrack) {
    // The caret stands under the chord, note or command at fault in the chord track. The fill row
    // combines two rules: a fill has to reach its end, and a pattern waits during a bar of rests.
    // With only rests left it would wait without end, so the renderer has to give up with an
    // error.
    expectErrors({
        {"an unknown chord", band("I1", "C Cx"), "chord not found: Cx\nC Cx } ]\n  ^~~~~"},
        {"a note", band("I1", "C c |"), "only chords, rests and commands belong in a chord track\nC c | } ]\n  ^~~~~"},
        {"a group", band("I1", "C (D E)4 |"),
         "only chords, rests and commands belong in a chord track\nC (D E)4 | } ]\n   ^~~~~"},
        {"& before any chord", band("I1", "r & | C"), "no prevoius event for repeat symbol: '&'\nr & | C } ]\n  ^~~~~"},
        {"an unknown template", band("I1", "/template: z/ C"),
         "sheetTemplate not found: z\n/template: z/ C } ]\n^~~~~"},
        {"a fill without a name", band("I1", "/fill: _replace=t/ C"), "missing value for: template"},
        {"a fill that can never finish", band("I1", "C | /fill: t/ r |"),
         "[error] in file ./a.sheet:4\nUnexpected Template Renderer Exception: Renderer got stuck\nC | /fill: t/ r | } "
         "]\n"
         "    ^~~~~\n"},
        {"a wrong position", band("I1", "/templatePosition: 3/ C"),
         "invalid arg for: templatePosition. Valid argument = 'reset'"},
        {"an unknown voicing", band("/voicingStrategy: z/ I1", "C"), "z not found."},
        {"a template without a name", "[type: template; {I1}] [type: accomp; {C}]",
         "missing 'name' for sheetTemplate track"},
    });
}

} // namespace
} // namespace test
