/*
 * Runs the compiler in the modes that print JSON and compares the output, mostly as exact text.
 * One helper runs a mode, checks the exit status and that the output parses, and masks the process
 * id; the tests and the time line helper go through it. The time line helper boils the json mode's
 * output down to one short string for each segment. Positions are offsets into a source document,
 * so a change to a sheet's text, even a space, moves the expected numbers.
 */
#include "Compilation.h"

#include <rapidjson/document.h>

#include <regex>

namespace test {
namespace {

/// What the mode prints, which must be exactly one JSON value in UTF-8. The process id becomes #.
std::string print(const std::string& mode, const std::string& sheet, const Files& sideDocuments = {}, int status = 0) {
    const Outcome outcome = Compilation(sheet, sideDocuments, {"--mode", mode}).outcome;
    EXPECT_EQ(outcome.status, status);
    rapidjson::Document json;
    // Without a flag to stop after the first value, the parser reports text behind it as an error,
    // so stray output fails here too. The encoding flag makes invalid UTF-8 in strings an error.
    EXPECT_FALSE(json.Parse<rapidjson::kParseValidateEncodingFlag>(outcome.out.c_str()).HasParseError()) << outcome.out;
    // This has to come after parsing, as # is no JSON value.
    return std::regex_replace(outcome.out, std::regex(R"re(pid":\d+)re"), "pid\":#");
}

/// One entry of the debug symbols, of a note in the sheet.
std::string symbol(int track, int event, int type, const std::string& place) {
    // The keys must keep this order, since the result is compared as text. In the type, 9 is a
    // note-on and 8 a note-off, as in a MIDI status byte.
    return R"({"trackId":)" + std::to_string(track) + R"(,"eventId":)" + std::to_string(event) + R"(,"midiType":)" +
           std::to_string(type) + R"(,"documentSourceId":"a.sheet",)" + place + "}";
}

/// "0.0: 0.0-2.0@5 ...": each segment's time, then the begin, end and position of its entries, with the file unless it
/// is the sheet.
std::vector<std::string> timeLine(const std::string& sheet, const Files& sideDocuments = {}) {
    // The dot does not match a line break, so a match ends with its line; the output holds one
    // segment on each line.
    const std::regex segment(R"re("sheetTime":([^,]+),.*)re");
    const std::regex entry(R"re("beginTime":([^,]+),"endTime":([^,]+),"beginPosition":(\d+),.*?"sourceId":"(.*?)")re");
    const std::string json = print("json", sheet, sideDocuments);
    std::vector<std::string> segments;
    // The matches point into json, which therefore has to be a variable that outlives the loops.
    // The inner search is confined to the line of its segment.
    for (std::sregex_iterator line(json.begin(), json.end(), segment), end; line != end; ++line) {
        segments.push_back(line->str(1) + ":");
        for (std::sregex_iterator info((*line)[0].first, (*line)[0].second, entry); info != end; ++info) {
            segments.back() += info->format(info->str(4) == "a.sheet" ? " $1-$2@$3" : " $1-$2@$4:$3");
        }
    }
    return segments;
}

TEST(Json, HoldsTheFileAndTheTimeLine) {
    // Times are in quarters of the master tempo, 120: at tempo 60 the e1 takes 8 of them instead
    // of 4. The duration is in ticks, 5000 to a quarter, so 8 quarters make 40000. At 4.0 the
    // first voice has ended and the e alone remains.
    EXPECT_EQ(print("json", "[{c2 r} {/tempo: 60/ e1}]"),
              R"({"midi": {"sources":[{"sourceId":"a.sheet","path":"./a.sheet"}],"duration":40000.0,"warnings":[],)"
              R"("midiData":"TVRoZAAAAAYAAQABE4hNVHJrAAAAFwCQPFkAkEBZzhCAPACB6jCAQAAA/y8A","bpm":120.0}
, "eventInfos": [
{"sheetTime":0.0,"pid":#,"sheetEventInfos":[)"
              R"({"beginTime":0.0,"endTime":2.0,"beginPosition":2,"endPosition":5,"sourceId":"a.sheet"},)"
              R"({"beginTime":0.0,"endTime":8.0,"beginPosition":21,"endPosition":23,"sourceId":"a.sheet"}]}
, {"sheetTime":2.0,"pid":#,"sheetEventInfos":[)"
              R"({"beginTime":2.0,"endTime":4.0,"beginPosition":5,"endPosition":6,"sourceId":"a.sheet"},)"
              R"({"beginTime":0.0,"endTime":8.0,"beginPosition":21,"endPosition":23,"sourceId":"a.sheet"}]}
, {"sheetTime":4.0,"pid":#,"sheetEventInfos":[)"
              R"({"beginTime":0.0,"endTime":8.0,"beginPosition":21,"endPosition":23,"sourceId":"a.sheet"}]}
]}
)");
    // An empty sheet still gives a complete object, with an empty list of events.
    EXPECT_THAT(print("json", ""), testing::EndsWith(R"("midiData":"TVRoZAAAAAYAAQAAE4g=","bpm":120.0})"
                                                     "\n, \"eventInfos\": [\n]}\n"));
}

TEST(Json, SegmentsBeginExactlyWithTheirNotes) {
    using testing::ElementsAre;
    // The segment's time and the note's begin must agree to the last digit, or a lookup by time
    // could miss the note.
    EXPECT_THAT(timeLine("[{(c d e)4 r2.}]"),
                testing::Contains(testing::StartsWith("0.6666666666666667: 0.6666666666666667-")));
    // Four notes, four segments: a rounding difference between one note's end and the next one's
    // begin would add a fifth.
    EXPECT_THAT(timeLine("[{/tempo: 128/ c64 c8t c128. /tempo: 80/ c4}]"), testing::SizeIs(4)) << "and leave no sliver";
    // At half the master tempo the second half note lasts four quarters, from 2 to 6.
    EXPECT_THAT(timeLine("tempo: 90; [{c2 /tempo: 45/ d}]"), ElementsAre("0.0: 0.0-2.0@13", "2.0: 2.0-6.0@28"));
    EXPECT_THAT(timeLine(R"(using "std.chords"; using "t.template"; [type: accomp; {C}])",
                         {{"t.template", "[type: template; name: t; {I2 V}]"}}),
                ElementsAre("0.0: 0.0-2.0@t.template:27 0.0-4.0@56", "2.0: 2.0-4.0@t.template:30 0.0-4.0@56"));
}

TEST(Json, TimeLineTellsTheDocumentsApart) {
    // The note of the sheet and the degree of the template stand at the same offset, each in its own file.
    const std::string sheet = R"(using "std.chords"; using "t.template"; [type: accomp; {C}] [{ c1 }])";
    // The text before the padding is 27 characters long. With c1 at offset 63, 36 spaces put I1 at
    // 63 as well.
    const std::string usedTemplate = "[type: template; name: t; {" + std::string(sheet.find("c1") - 27, ' ') + "I1}]";
    const std::string offset = std::to_string(sheet.find("c1"));
    EXPECT_THAT(timeLine(sheet, {{"t.template", usedTemplate}}),
                testing::ElementsAre(testing::AllOf(testing::HasSubstr(" 0.0-4.0@" + offset),
                                                    testing::HasSubstr(" 0.0-4.0@t.template:" + offset),
                                                    testing::HasSubstr(" 0.0-4.0@56"))));
}

TEST(Json, TellsTheMasterTempoAndTheLongestTrack) {
    // The second track is short, four quarters at double tempo, so the first one's eight quarters
    // give the duration. The bpm comes from the setting of the first track, not from the tempo
    // command.
    EXPECT_THAT(print("json", "[tempo: 90; {c1 | c}] [{/tempo: 180/ c1}]"),
                testing::ContainsRegex(R"("duration":40000.0,.*"bpm":90.0})"));
    EXPECT_THAT(print("validate", "[{c4 r2. |}] [{/tempo: 60/ r1 |}]"), testing::HasSubstr(R"("duration":40000.0,)"))
        << "to the end of the last bar of rests";
    // MIDI stores a tempo as microseconds per quarter in 24 bits. The largest value, 16777215,
    // gives 60000000 / 16777215 = 3.57628 beats a minute.
    EXPECT_THAT(
        print("json", "tempo: 2; [{c1}]"),
        testing::ContainsRegex(R"("warnings":\[\{"message":"a MIDI file cannot hold the tempo 2; it plays at )"
                               R"(3.57628","sourceFile":"./a.sheet","sourceId":"a.sheet","positionBegin":0\}\],)"
                               R"(.*"bpm":3.576278899686271})"));
}

TEST(Json, ValidationCollectsTheWarnings) {
    // The bar that is too short counts in full: 20000 ticks are four quarters, although the note
    // has two.
    EXPECT_EQ(
        print("validate", "[{c2 |}]"),
        R"({"sources":[{"sourceId":"a.sheet","path":"./a.sheet"}],"duration":20000.0,"warnings":[)"
        R"({"message":"bar is 2 quarter(s) too short","sourceFile":"./a.sheet","sourceId":"a.sheet","positionBegin":5}]})"
        "\n");
}

TEST(Json, DebugSymbolsLeaveOutWhatConfigurationLinesMade) {
    const std::string first = R"("sourcePositionBegin":41,"sourcePositionEnd":43,"pitchAlias":"x")";
    const std::string second = R"("sourcePositionBegin":62,"sourcePositionEnd":64,"pitchAlias":"")";
    // The event ids of the second track begin at 6 because the events before the note are counted
    // but get no entry. The alias is filled in for x, which comes from the pitch map, and empty
    // for c.
    EXPECT_EQ(print("debugSymbols", R"(using "d.pitchmap"; using "std.config";[{x1}] [instrument: a;{c1}])",
                    {{"d.pitchmap", "\"x\": c"}}),
              "[" + symbol(0, 0, 9, first) + "," + symbol(0, 1, 8, first) + "," + symbol(1, 6, 9, second) + "," +
                  symbol(1, 7, 8, second) + "]\n");
}

TEST(Json, DebugSymbolsFollowTheNoteOffsThatKeyTurnsPlace) {
    // The second track strikes the key while the first holds it: the first track's strike ends a tick before, and the
    // second's lasts until the first track's note ends, whose note-off comes over into the second track.
    const std::string whole = R"("sourcePositionBegin":2,"sourcePositionEnd":5,"pitchAlias":"")";
    const std::string quarter = R"("sourcePositionBegin":14,"sourcePositionEnd":17,"pitchAlias":"")";
    // Both note-offs name the whole note as their source, also the one in track 1.
    EXPECT_EQ(print("debugSymbols", "[{g1 |}] [{r4 g4 r2 |}]"),
              "[" + symbol(0, 0, 9, whole) + "," + symbol(0, 1, 8, whole) + "," + symbol(1, 0, 9, quarter) + "," +
                  symbol(1, 1, 8, whole) + "]\n");
}

TEST(Json, AFailureIsOneErrorObject) {
    for (const char* mode : {"json", "validate", "debugSymbols"}) {
        EXPECT_EQ(print(mode, "[{c ?}]", {}, 255),
                  R"({"sourceId":"a.sheet","positionBegin":4,"sourceFile":"./a.sheet","errorMessage":"syntax error"})"
                  "\n");
        // The four quarters at tempo 0.001 become 4 * 120 / 0.001 = 480000 quarters of the master
        // tempo.
        EXPECT_EQ(print(mode, "[{/tempo: 0.001/ c1}]", {}, 255),
                  R"({"sourceId":"a.sheet","positionBegin":17,"positionEnd":19,"sourceFile":"./a.sheet",)"
                  R"("errorMessage":"invalid tick length: the time from the event before this one, 480000 quarters, )"
                  R"(is more than the 53687 that a file can hold between two events"})"
                  "\n");
    }
    // JSON has no number for infinity, so such a time must end as an error and not as a value.
    EXPECT_EQ(print("json", R"([{/tempo: "1e-305"/ r1 | r}])", {}, 255),
              R"({"sourceId":"a.sheet","positionBegin":20,"positionEnd":23,"sourceFile":"./a.sheet",)"
              R"("errorMessage":"the value of endTime is not a finite number"})"
              "\n");
    // Each byte that is not valid UTF-8 becomes one replacement character. The positions count
    // bytes of the sheet: ü takes two, which puts the end at 9.
    EXPECT_EQ(print("json", "[{\"ü\xFF\xC3\"1}]", {}, 255),
              R"({"sourceId":"a.sheet","positionBegin":2,"positionEnd":9,"sourceFile":"./a.sheet",)"
              "\"errorMessage\":\"could not resolve alias: ü\uFFFD\uFFFD\"}\n");
}

TEST(Json, StaysValidWhenAScriptPrints) {
    // The script prints when it is loaded, when it is called and when its state is closed. None of
    // this may reach the output, neither before the JSON nor behind it.
    const Files script = {{"s.lua", "print('hello') function perform(e) io.write('more') return e end "
                                    "kept = setmetatable({}, {__gc = function() print('late') end})"}};
    EXPECT_THAT(print("validate", R"(using "s.lua"; [{/mod: s/ c1}])", script), testing::StartsWith(R"({"sources")"));
    EXPECT_THAT(print("validate", R"(using "s.lua"; [{/mod: s/ c1 x}])", script, 255), testing::EndsWith("x\"}\n"));
}

} // namespace
} // namespace test
