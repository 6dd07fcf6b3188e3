/*
 * Compiles small sheets and compares the events, velocities and error reports that their commands
 * give with literal text. Sheets that must compile go through a Compilation or expectAll, those
 * that must fail through expectErrors. An expected event reads track@quarter:values, so 1@2:1,9
 * lies in track 1 at quarter 2. Many rows lean on std.config, above all on its instrument a on
 * channel 1.
 */
#include "Compilation.h"

namespace test {
namespace {

// The sheet loads std.config before more.config, so the lines given can refer to its device and
// instruments. With empty events the voice is empty, and an error then comes from the
// configuration.
Case withConfig(const std::string& what, const std::string& lines, const std::string& events,
                const std::string& expected) {
    return {
        what, R"(using "std.config"; using "more.config"; [{ )" + events + " }]", expected, {{"more.config", lines}}};
}

TEST(Commands, AnInstrumentSetsUpItsChannel) {
    const Compilation compilation("instrumentDef: oboe out _ch=17 _pc=68 _cc=5 _bankLsb=2; device: out midi 0;"
                                  "[ instrument: oboe; { c2 /soundSelect: _pc=9 _cc=7 _bankMsb=3/ d } ]");
    EXPECT_EQ(compilation.events("Title_t"), "1@0:\"oboe\"");
    // The values are a length, a type and the bytes of a name: type 2 spells oboe, type 1 spells
    // out. The length counts the type too, hence 5 for four letters.
    EXPECT_EQ(compilation.events("Sequencer_specific"), "1@0:5,2,111,98,111,101 1@0:4,1,111,117,116");
    // Channel 17 wraps round to 1. Controller 0 takes the upper part of the bank, first 5 from
    // _cc, then 3, since _bankMsb wins over _cc=7. Controller 32 takes the lower part and is not
    // sent again at quarter 2.
    EXPECT_EQ(compilation.events("Control_c"), "1@0:1,0,5 1@0:1,32,2 1@0:1,11,127 1@0:1,10,63 1@2:1,0,3");
    EXPECT_EQ(compilation.events("Program_c"), "1@0:1,68 1@2:1,9");
}

TEST(Commands, TempoAndSignatureBecomeMetaEvents) {
    const std::string sheet = "tempo: 45; tempo: double; [{ /signature: 6 8/ /tempo: 30/ c2. }]";
    const Compilation compilation(sheet);
    EXPECT_EQ(compilation.events("Title_t"), "1@0:\"master track\"");
    // The event holds microseconds per quarter, cut to a whole number: 60000000 / 45 gives
    // 1333333, and the doubled tempo 90 gives 666666. The voice's own tempo adds no event.
    EXPECT_EQ(compilation.events("Tempo"), "1@0:1333333 1@0:666666");
    // The lower number is stored as a power of two, so 8 becomes 3.
    EXPECT_EQ(compilation.events("Time_signature"), "2@0:6,3,24,8");

    const Compilation bare(sheet, {}, {"--nometa"});
    EXPECT_EQ(bare.events("Title_t") + bare.events("Tempo") + bare.events("Time_signature"), "");
    // c2. has 3 quarters, and tempo 30 against the sheet's 90 stretches them to 9. The option
    // drops the events but not this stretching.
    EXPECT_EQ(bare.notes(), "60@0-9");
}

TEST(Commands, ATempoThatNoFileCanHoldIsWarnedAboutAndHeld) {
    const Compilation slow("tempo: 2;\n[{ /tempo: 4/ c1 }]");
    // The format has three bytes for the microseconds per quarter, at most 16777215, while tempo 2
    // would need 30000000.
    EXPECT_EQ(slow.events("Tempo"), "1@0:16777215");
    // c1 has 4 quarters, and 4 * 3.57628 / 4 is 3.576; measured against the written tempo 2 it
    // would end at 2.
    EXPECT_EQ(slow.notes(), "60@0-3.576") << "a voice's tempo is relative to the tempo that the file holds";
    EXPECT_EQ(slow.outcome.err, "[warning] in file ./a.sheet:1\n"
                                "a MIDI file cannot hold the tempo 2; it plays at 3.57628\ntempo: 2;\n^~~~~\n");

    const Compilation fast("-- fast\ntempo: 1e9; [{ c1 }]");
    // Tempo 1e9 would need 0.06 microseconds per quarter, so it is held at 1, which is the tempo
    // 6e+07.
    EXPECT_EQ(fast.events("Tempo"), "1@0:1");
    EXPECT_EQ(fast.outcome.err, "[warning] in file ./a.sheet:2\na MIDI file cannot hold the tempo 1e+09; it plays at "
                                "6e+07\ntempo: 1e9; [{ c1 }]\n^~~~~\n");
}

TEST(Commands, DynamicsSetTheVelocity) {
    // A backslash sets the dynamics for the notes that follow, an exclamation mark for one note.
    // The loudest voice in unison stands in the middle, so that taking the first or the last would
    // not give 77. In the remapped table the unnamed 0 lands on ppppp, and p keeps its 64.
    expectAll(&Compilation::velocities,
              {
                  {"ff unless said otherwise", voice(R"(c \ppppp d \fffff e /expression: mf/ f)"), "89 13 127 127"},
                  {"for one note", voice(R"(\p c !fff d e f)"), "64 102 64 64"},
                  {"the louder of two voices in unison", R"([{!pp c1 |} {!f c1 |} {!p c1 |}])", "77"},
                  withConfig("an instrument's own table", "instrumentConf: a remapVelocity 0 _ff=100;",
                             R"(/instrument: a/ c \ppppp d \p e2)", "127 0 64"),
              });
}

TEST(Commands, VolumePanAndFadesSendControllers) {
    // Volume goes to controller 11 and pan to controller 10, scaled from 0..100 to 0..127 and cut:
    // 50 gives 63, 80 gives 101. A fade's length is in quarters. The unknown word stray passes
    // without a report, and pan 200 is held to 100.
    expectAll(events("Control_c"),
              {
                  {"held to 0..100", voice(R"(/volume: 50/ c2 /volume: 150/ /pan: "-5"/ d)"),
                   "1@0:0,11,63 1@2:0,11,127 1@2:0,10,0"},
                  {"a fade lies ahead of the voice", voice("r /fade: 0.0625 100 0/ c2."),
                   "1@1:0,11,127 1@1.031:0,11,63 1@1.062:0,11,0"},
                  {"of no length it sends its target", voice("/fade: 0 _to=50/ c1"), "1@0:0,11,63"},
                  {"of less it sends nothing", voice(R"(/fade: "-1"/ c1)"), ""},
                  withConfig("an instrument's own, the last one holding",
                             "instrumentConf: a stray pan 200 volume 10 volume 80;", "/instrument: a/ c1",
                             "1@0:1,11,101 1@0:1,10,127"),
              });
    // At the middle of a fade from 0 to 100 a power curve gives 127 * 0.5^n, cut: quad has 31.75
    // and sends 31. Here exp and quint cannot be told apart.
    const std::pair<std::string, std::string> halfway[] = {{"lin", "63"},  {"quad", "31"}, {"cub", "15"},
                                                           {"quart", "7"}, {"quint", "3"}, {"exp", "3"}};
    for (const auto& [curve, value] : halfway) {
        const std::string sent = Compilation(voice("/fade: 2 _curve=" + curve + "/ c1")).events("Control_c");
        // The spaces on both sides pin the whole event, so that 3 does not match 31.
        EXPECT_THAT(sent, testing::HasSubstr(" 1@1:0,11," + value + " ")) << curve;
        EXPECT_THAT(sent, testing::EndsWith(" 1@2:0,11,127")) << curve;
    }
}

TEST(Commands, RefuseWhatMakesNoSense) {
    // The first rows spell out the report down to its marker, while others give only a fragment of
    // it. Several values lie just past a limit, such as program 128. Case counts in names: Lin and
    // MIDI are refused, though lin and midi work.
    expectErrors({
        {"an unknown command, in full", "[{ /foo: 1/ c1 }]",
         "[error] in file ./a.sheet:1\nfailed to process \"foo\", \ncommand not found: foo\n[{ /foo: 1/ c1 }]\n   "
         "^~~~~\n"},
        {"a configuration line points at itself", "foo: 1;",
         "[error] in file ./a.sheet:1\nfailed to process \"foo\", \ncommand not found: foo\nfoo: 1;\n^~~~~\n"},
        {"in a track's configuration too", "[ foo: 1; { c1 } ]",
         "[error] in file ./a.sheet:1\nfailed to process \"foo\", \ncommand not found: foo\n[ foo: 1; { c1 } ]\n  "
         "^~~~~\n"},
        {"and in a document that the sheet uses",
         R"(using "z.config";)",
         "[error] in file ./z.config:1\nfailed to process \"instrumentDef\"",
         {{"z.config", "instrumentDef: z out 1;"}}},
        {"a modification is no command", voice("/bend: 1/ c1"), "Failed to create 'bend': wrong type expected."},
        {"tempo 0", "tempo: 0;", "the tempo must be a positive number"},
        {"a tempo in words", voice("/tempo: fast/ c1"), "the tempo must be a positive number"},
        {"signature 4/0", voice("/signature: 4 0/ c1"), "invalid signature 4/0"},
        {"signature 0/4", voice("/signature: 0 4/ c1"), "invalid signature 0/4"},
        {"signature 256/4", voice("/signature: 256 4/ c1"), "invalid signature 256/4"},
        {"a lower number that is no power of two", voice("/signature: 3 3/ c1"), "invalid signature 3/3"},
        {"half a signature", voice("/signature: 4/ c1"), "missing value for: lower"},
        {"a signature outside a voice", "signature: 3 4;", "this command needs a voice"},
        {"a volume outside a voice", "[ volume: 3; {c1} ]", "this command needs a voice"},
        {"a sound outside a track", "soundSelect: _pc=1;", "failed to add an event without related track"},
        {"program 128", voice("/soundSelect: _pc=128/ c1"), "invalid program 128"},
        {"bank 128", "device: d midi 0; instrumentDef: i d 0 128 0;", "invalid bank 128"},
        {"an endless fade", voice("/fade: 60000/ c1"), "the fade is too long"},
        {"an unknown curve", voice("/fade: 1 _curve=Lin/ c1"), "unsupported curve type: Lin"},
        {"an unknown kind of device", "device: d MIDI 0;", "device type: 'MIDI' is not supported."},
        {"an offset without a value", "device: d midi 0 offset;", "missing value for: value"},
        {"a missing SoundFont", R"(device: d fluidSynth _useFont="none.sf2";)", "could not find none.sf2"},
        {"an unknown device", "instrumentDef: i d 0 _pc=0;", "Device 'd' not found"},
        {"an unknown instrument", voice("/instrument: z/ c1"), "instrument z not found"},
        {"volume on a section", voice("/instrument: ab/ /volume: 1/ c1"), "missing an active instrument "},
        withConfig("an instrument twice", "instrumentDef: a out 0 _pc=0;", "", "instrument a already defined"),
        withConfig("an empty section", "instrumentSection: s;", "", "missing instruments for this section"),
        withConfig("a section in itself", "instrumentSection: s a s;", "/instrument: s/ c1",
                   "instrumentSection 's' can not reference to it self"),
        withConfig("a section in a section", "instrumentSection: ab _setName=s;", "/instrument: s/ c1",
                   "instrumentSection 's' can not reference to another instrumentSection 'ab'"),
        withConfig("an unknown member", "instrumentSection: s z;", "/instrument: s/ c1",
                   "section instrument not found: z"),
        withConfig("a section on two devices",
                   "device: far midi 1; instrumentDef: z far 4 _pc=0; instrumentSection: s a z;", "/instrument: s/ c1",
                   "instrumentSection 's' has members on the devices 'out' and 'far', but a track plays on one device"),
        withConfig("too short a configuration", "instrumentConf: a volume;", "",
                   "not enough values for instrumentConf: a"),
        withConfig("configuring nobody", "instrumentConf: z volume 1;", "", "instrument not found: z"),
        withConfig("a keyword without value", "instrumentConf: a volume pan 1;", "",
                   "failed to process: volume\nmissing value for: to"),
        withConfig("a velocity above 100", "instrumentConf: a remapVelocity _p=100.5;", "",
                   "invalid value for: p (0..100)"),
    });
}

} // namespace
} // namespace test
