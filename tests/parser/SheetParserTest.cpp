/*
 * Parses sheet texts held in memory and compares the events, heads and tracks that result. Events
 * are turned into a compact notation by the two describe functions, which call each other for
 * nested groups, so that a whole voice fits into one expected string. Further tests check the
 * offsets recorded in events and the place at which a faulty text is refused.
 */
#include "parser/SheetParser.h"

#include "SyntaxError.h"

#include <gmock/gmock.h>

namespace parser {
namespace {

using namespace documentModel;
using testing::ElementsAre;

// The two characters put in front count in all offsets. The calls of at() throw if the parser
// returns no track or voice.
Events eventsOf(const std::string& voice) {
    return SheetParser::parse("[{" + voice + "}]", 1).tracks.at(0).voices.at(0).events;
}

// Declared ahead because the overload for one event calls this one for the members of a group, and
// this one calls it back.
std::string describe(const Events& events);

/// The type, then whatever the event has of: text, (pitch/octave), *duration, @tag, name=argument and {members}.
std::string describe(const Event& event) {
    // Indexed by the type of the event, so the names must keep the order of the enumeration, with
    // Group at 13.
    const char* const types[] = {"?",       "rest",  "degree", "degree~", "note", "note~", "repeat",
                                 "repeat~", "chord", "bar",    "meta",    "?",    "?",     "group"};
    std::ostringstream out;
    out << types[event.type] << (event.stringValue().empty() ? "" : ":") << event.stringValue();
    for (const PitchDef& pitch : event.pitches) {
        // The octave is written only for pitches without an alias; an alias appears by its name
        // alone.
        const std::string written = std::to_string(pitch.pitch) + "/" + std::to_string(pitch.octave);
        out << (pitch.forceDegree ? "(!" : "(") << (pitch.alias.empty() ? written : pitch.alias.name()) << ")";
    }
    // A duration of 0 means that none was written: in "c4 d" the d gets no "*".
    if (event.duration != 0) {
        out << "*" << event.duration;
    }
    // The tags need not come in the order written: "soft a.b" gives @a.b@soft.
    for (const auto& tag : event.tags()) {
        out << "@" << tag;
    }
    // The value comes first in an argument, then the name, which is empty for a positional one:
    // \ff gives ",=ff".
    for (const auto& [value, name] : event.metaArgs()) {
        out << "," << name << "=" << value;
    }
    return out.str() + (event.type == Event::Group ? "{" + describe(event.eventGroup()) + "}" : "");
}

std::string describe(const Events& events) {
    std::string text;
    for (const Event& event : events) {
        text += (text.empty() ? "" : " ") + describe(event);
    }
    return text;
}

TEST(SheetParser, ReadsEveryKindOfEvent) {
    // A quarter lasts 5000. Two dots on an eighth give 2500 * 1.75 = 4375, "t" takes two thirds,
    // and "n5" two fifths: 10000 * 2 / 5 = 4000. An accidental that leaves the octave wraps within
    // it, so b# is 0/0 and cb' is 11/1.
    const std::pair<std::string, std::string> cases[] = {
        {"c4 d e8", "note(0/0)*5000 note(2/0) note(4/0)*2500"},
        {"f#'' eb,,,,, bb b", "note(6/2) note(3/-5) note(10/0) note(11/0)"},
        {"b# cb'", "note(0/0) note(11/1)"},
        {"c ' 16", "note(0/1)*1250"},
        {"r8.. r16t r2n5 r1n7 r128n9 r1....", "rest*4375 rest*833.333 rest*4000 rest*5714.29 rest*34.7222 rest*38750"},
        {"<c e g>2~", "note~(0/0)(4/0)(7/0)*10000"},
        {"VII !IIIb' <I IV#>~", "degree(7/0) degree(!515/1) degree~(1/0)(260/0)"},
        {"& &2~", "repeat repeat~*10000"},
        {"c16-> d", "meta:addVorschlag(0/0)*1250 note(2/0)"},
        {R"(x'', "bass drum"8 <h "ü">)", "note(x'',) note(bass drum)*2500 note(h)(ü)"},
        {R"("soft a.b"@c "t"@I "t" c)", "note(0/0)@a.b@soft degree(1/0)@t note(t) note(0/0)"},
        {"C7 F#m7/b5|", "chord:C7 chord:F#m7/b5 bar"},
        {R"(\ff !ppp)", "meta:expression,=ff meta:expressionPlayedOnce,=ppp"},
        {"|: c :|: c :|^2 |^1:", "bar:__repeat_begin_ note(0/0) bar:__repeat_begin_and_end_ note(0/0) "
                                 "bar:__repeat_end_@2 bar:__repeat_begin_@1"},
        {R"(/fade: 1.5 _to=80 _from = "-3"/)", "meta:fade,=1.5,to=80,from=-3"},
        {"(c (d e))4", "group*5000{note(0/0) group{note(2/0) note(4/0)}}"},
        {"c -- d, grüß \"\r\n e", "note(0/0) note(4/0)"},
        {"/cue: \"two\r\nlines\"/", "meta:cue,=two\nlines"},
    };
    for (const auto& [voice, expected] : cases) {
        EXPECT_EQ(describe(eventsOf(voice)), expected) << voice;
    }
}

TEST(SheetParser, RecordsOffsetsIntoTheFile) {
    std::vector<std::pair<int, int>> places;
    for (const Event& event : eventsOf("-- x\n c4  d~ :| \\p (c)")) {
        EXPECT_EQ(event.sourceId, 1);
        places.emplace_back(event.sourcePositionBegin, event.sourcePositionEnd);
    }
    using Place = std::pair<int, int>;
    // With "[{" in front, c4 begins at 8. Its end is 12, where d begins, so the blanks between
    // them belong to it. The dynamic mark has no known end, and the group has no known place at
    // all.
    EXPECT_THAT(places, ElementsAre(Place(8, 12), Place(12, 13), Place(15, 16), Place(18, unknownPosition),
                                    Place(unknownPosition, unknownPosition)));
}

TEST(SheetParser, ReadsTheHeadAndTheTracks) {
    const SheetDef sheet = SheetParser::parse("using \"a b.chords\";\r\ntempo: 90; -- slow\r\n"
                                              "[ instrument: oboe _x=1; name: a; {c} {d e} ] [ {} ]",
                                              1);
    EXPECT_THAT(sheet.documentUsing.usings, ElementsAre("a b.chords"));
    ASSERT_EQ(sheet.documentConfigs.size(), 1);
    EXPECT_EQ(sheet.documentConfigs[0].name, "tempo");
    ASSERT_EQ(sheet.tracks.size(), 2);
    ASSERT_EQ(sheet.tracks[0].trackConfigs.size(), 2);
    // The underscore marks a named argument and isn't part of the name: _x=1 is the value 1 under
    // the name x.
    EXPECT_EQ(sheet.tracks[0].trackConfigs[0].args, (Arguments{{"oboe"}, {"1", "x"}}));
    EXPECT_EQ(sheet.tracks[0].voices.size(), 2);
    // A text with nothing but a comment is a valid sheet without tracks.
    EXPECT_TRUE(SheetParser::parse("-- nothing", 1).tracks.empty());
}

TEST(SheetParser, PointsAtTheSyntaxError) {
    // In c12 the 1 is taken as the duration and the 2 is left over. Five octave marks are read and
    // the sixth is refused. Mixing a note and a degree is reported at the start of the chord.
    // Groups 200 deep still pass; beyond that the expected text is the message about the limit,
    // not the rest of the input.
    const std::pair<std::string, std::string> cases[] = {
        {"tempo: 90 [{c}]", "[{c}]"},
        {"using \"a--b\";\n[{c}]", ""},
        {"[{c}] tempo: 90;", "tempo: 90;"},
        {"tempo: 90; using \"a\";", "using \"a\";"},
        {"[ tempo: 90 {c}]", "tempo: 90 {c}]"},
        {"[{c \\mf}]", "\\mf}]"},
        {"[{c12}]", "2}]"},
        {"[{c''''''}]", "'}]"},
        {"[{<c I>}]", "<c I>}]"},
        {"[{(c }]", "}]"},
        {"[{c ü}]", "ü}]"},
        {"\xFF", "\xFF"},
        {"[{c}", ""},
        {"[{" + std::string(200, '(') + std::string(200, ')') + "}]", "(no error)"},
        {"[{" + std::string(100'200, '('), "groups nest at most 200 deep"},
    };
    for (const auto& [text, rest] : cases) {
        EXPECT_EQ(test::textFromSyntaxError<SheetParser>(text), rest) << text.substr(0, 40);
    }
    // A config has lines but no tracks, so parsing stops at the bracket that a sheet would accept.
    EXPECT_EQ(test::textFromSyntaxError<ConfigParser>("tempo: 90; [{c}]"), "[{c}]");
}

} // namespace
} // namespace parser
