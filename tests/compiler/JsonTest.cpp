#include "Compilation.h"

#include <rapidjson/document.h>

#include <regex>

namespace test {
namespace {

/// What the mode prints, which must be exactly one JSON value in UTF-8. Ids that differ from run to run become #.
std::string print(const std::string& mode, const std::string& sheet, const Files& sideDocuments = {}, int status = 0) {
    const Outcome outcome = Compilation(sheet, sideDocuments, {"--mode", mode}).outcome;
    EXPECT_EQ(outcome.status, status);
    rapidjson::Document json;
    EXPECT_FALSE(json.Parse<rapidjson::kParseValidateEncodingFlag>(outcome.out.c_str()).HasParseError()) << outcome.out;
    return std::regex_replace(outcome.out, std::regex(R"re((pid|ourceId)":\d+)re"), "$1\":#");
}

TEST(Json, HoldsTheFileAndTheTimeLine) {
    EXPECT_EQ(print("json", "[{c2 r} {/tempo: 60/ e1}]"),
              R"({"midi": {"sources":[{"sourceId":#,"path":"./a.sheet"}],"duration":40000.0,"warnings":[],)"
              R"("midiData":"TVRoZAAAAAYAAQABE4hNVHJrAAAAFwCQPFkAkEBZzhCAPACB6jCAQAAA/y8A","bpm":120.0}
, "eventInfos": [
{"sheetTime":0.0,"pid":#,"sheetEventInfos":[)"
              R"({"beginTime":0.0,"endTime":2.0,"beginPosition":2,"endPosition":5,"sourceId":#},)"
              R"({"beginTime":0.0,"endTime":8.0,"beginPosition":21,"endPosition":23,"sourceId":#}]}
, {"sheetTime":2.0,"pid":#,"sheetEventInfos":[)"
              R"({"beginTime":2.0,"endTime":4.0,"beginPosition":5,"endPosition":6,"sourceId":#},)"
              R"({"beginTime":0.0,"endTime":8.0,"beginPosition":21,"endPosition":23,"sourceId":#}]}
, {"sheetTime":4.0,"pid":#,"sheetEventInfos":[)"
              R"({"beginTime":0.0,"endTime":8.0,"beginPosition":21,"endPosition":23,"sourceId":#}]}
]}
)");
    EXPECT_THAT(print("json", ""), testing::EndsWith(R"("midiData":"TVRoZAAAAAYAAQAAE4g=","bpm":120.0})"
                                                     "\n, \"eventInfos\": [\n]}\n"));
}

TEST(Json, ValidationCollectsTheWarnings) {
    EXPECT_EQ(print("validate", "[{c2 |}]"),
              R"({"sources":[{"sourceId":#,"path":"./a.sheet"}],"duration":10000.0,"warnings":[)"
              R"({"message":"bar is 2 quarter(s) too short","sourceFile":"./a.sheet","sourceId":#,"positionBegin":5}]})"
              "\n");
}

TEST(Json, DebugSymbolsLeaveOutWhatConfigurationLinesMade) {
    const auto symbol = [](int track, int event, int type, const std::string& place) {
        return R"({"trackId":)" + std::to_string(track) + R"(,"eventId":)" + std::to_string(event) + R"(,"midiType":)" +
               std::to_string(type) + R"(,"documentSourceId":#,)" + place + "}";
    };
    const std::string first = R"("sourcePositionBegin":41,"sourcePositionEnd":43,"pitchAlias":"x")";
    const std::string second = R"("sourcePositionBegin":62,"sourcePositionEnd":64,"pitchAlias":"")";
    EXPECT_EQ(print("debugSymbols", R"(using "d.pitchmap"; using "std.config";[{x1}] [instrument: a;{c1}])",
                    {{"d.pitchmap", "\"x\": c"}}),
              "[" + symbol(0, 0, 9, first) + "," + symbol(0, 1, 8, first) + "," + symbol(1, 6, 9, second) + "," +
                  symbol(1, 7, 8, second) + "]\n");
}

TEST(Json, AFailureIsOneErrorObject) {
    for (const char* mode : {"json", "validate", "debugSymbols"}) {
        EXPECT_EQ(print(mode, "[{c ?}]", {}, 255),
                  R"({"sourceId":#,"positionBegin":4,"sourceFile":"./a.sheet","errorMessage":"syntax error"})"
                  "\n");
        EXPECT_EQ(print(mode, "[{/tempo: 0.001/ c1}]", {}, 255), "{\"errorMessage\":\"invalid tick length\"}\n");
    }
    EXPECT_EQ(print("json", "[{\"ü\xFF\xC3\"1}]", {}, 255),
              R"({"sourceId":#,"positionBegin":2,"positionEnd":9,"sourceFile":"./a.sheet",)"
              "\"errorMessage\":\"could not resolve alias: ü\uFFFD\uFFFD\"}\n");
}

TEST(Json, StaysValidWhenAScriptPrints) {
    EXPECT_THAT(print("validate", R"(using "s.lua"; [{/mod: s/ c1}])",
                      {{"s.lua", "print('hello') function perform(e) io.write('more') return e end"}}),
                testing::StartsWith(R"({"sources")"));
}

} // namespace
} // namespace test
