/*
 * Feeds short conduction sheets to ConductionSheetParser::parse and looks at the rules that come
 * out: their sets of selectors with typed arguments, and their declarations with operator, value
 * and unit. Texts with a mistake go through textFromSyntaxError instead, which shows where the
 * parser gave up.
 */
#include "parser/ConductionSheetParser.h"

#include "SyntaxError.h"

#include <gtest/gtest.h>

#include <cmath>

namespace parser {
namespace {

using namespace documentModel;
using Declaration = ConductionRule::Declaration;

TEST(ConductionSheetParser, ReadsSetsOfSelectorsWithEveryKindOfArgument) {
    // The comma parts the selectors of the first rule into two sets, of two and four selectors.
    // The 7 is the source id, which each selector has to carry.
    const auto sheet = ConductionSheetParser::parse(
        " onBeat(1 / 2 -1.5) pitch(c' \"snare\"), fromPosition(@verse) degree(IIIb) chord(F#m7) all() {} all() {}", 7);
    // The size checks are assertions because the lines after them index into the lists, which must
    // not happen if an element is missing.
    ASSERT_EQ(sheet.rules.size(), 2);
    const auto& sets = sheet.rules[0].selectors;
    ASSERT_EQ(sets.size(), 2);
    ASSERT_EQ(sets[0].size(), 2);
    ASSERT_EQ(sets[1].size(), 4);
    EXPECT_EQ(sets[0][0].arguments.at(0).numberValue, 0.5);
    EXPECT_EQ(sets[0][0].arguments.at(1).numberValue, -1.5);
    EXPECT_EQ(sets[0][1].name, "pitch");
    EXPECT_EQ(sets[0][1].sourceId, 7);
    // Offsets count from zero and include the leading blank: "pitch" follows 20 characters.
    EXPECT_EQ(sets[0][1].sourcePositionBegin, 20);
    EXPECT_EQ(sets[0][1].arguments.at(0).pitch.id(), 12);
    EXPECT_EQ(sets[0][1].arguments.at(1).pitch.alias.name(), "snare");
    EXPECT_EQ(sets[1][0].arguments.at(0).stringValue, "verse");
    EXPECT_EQ(sets[1][0].arguments.at(0).context, ConductionSelector::ArgumentValue::Cue);
    // A flat adds 512 to the degree, so IIIb is 3 + 512.
    EXPECT_EQ(sets[1][1].arguments.at(0).pitch.pitch, 515);
    EXPECT_EQ(sets[1][2].arguments.at(0).stringValue, "F#m7");
    EXPECT_TRUE(sets[1][3].arguments.empty());
}

TEST(ConductionSheetParser, ReadsEveryOperator) {
    // In the follow-up forms the sign belongs to the operator, so "=&-1/0" subtracts a positive
    // infinity. The division by zero is no syntax error.
    const std::pair<std::string, std::tuple<int, double, int>> cases[] = {
        {"+= 50%", {Declaration::Add, 50, Declaration::Percent}},
        {"-= 3/4", {Declaration::Subtract, 0.75, Declaration::Absolute}},
        {"= -1.5", {Declaration::Set, -1.5, Declaration::Absolute}},
        {"= 25e-0002", {Declaration::Set, 0.25, Declaration::Absolute}},
        {"= & + 1", {Declaration::FollowUpAdd, 1, Declaration::Absolute}},
        {"=&-1/0", {Declaration::FollowUpSubtract, INFINITY, Declaration::Absolute}},
    };
    for (const auto& [text, expected] : cases) {
        // The declaration in front has a percent sign, so the test also notices if a unit is
        // carried over to the next declaration.
        const auto sheet = ConductionSheetParser::parse("all() { first = 1%; second " + text + "; }", 1);
        const Declaration& read = sheet.rules.at(0).declarations.at(1);
        EXPECT_EQ(read.name, "second");
        EXPECT_EQ((std::tuple<int, double, int>(read.operation, read.value, read.unit)), expected) << text;
    }
}

TEST(ConductionSheetParser, PointsAtTheSyntaxError) {
    // The second text is what is left from the place of the error on; an empty one means the end
    // of the input. A wrong argument is reported at the name of its selector. An exponent of five
    // digits is refused, though 25e-0002 with four is read above.
    const std::pair<std::string, std::string> cases[] = {
        {"", "(no error)"},
        {"all(1) {}", "all(1) {}"},
        {"all() {} fromBar(1 2) {}", "fromBar(1 2) {}"},
        {"onbeat(1) {}", "onbeat(1) {}"},
        {"all() { velocity = 1 }", "velocity = 1 }"},
        {"all() { velocity = 1; ", ""},
        {"all() { velocity = 1e00001; }", "velocity = 1e00001; }"},
        {"-- ü\nü", "ü"},
    };
    for (const auto& [text, rest] : cases) {
        EXPECT_EQ(test::textFromSyntaxError<ConductionSheetParser>(text), rest) << text;
    }
}

} // namespace
} // namespace parser
