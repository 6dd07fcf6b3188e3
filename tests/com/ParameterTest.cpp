/*
 * Checks how arguments fill the parameters of a unit and how their text is read as a number. An
 * argument is a value with an optional name.
 */
#include "com/Parameter.h"

#include "support/Errors.h"

#include <gtest/gtest.h>

namespace com {
namespace {

TEST(Parameters, TakeArgumentsByPositionOrNameAndOtherwiseKeepTheirDefaults) {
    const struct {
        const char* what;
        documentModel::Arguments arguments;
        std::string first, second;
    } cases[] = {
        {"by position, the surplus ignored", {{"a"}, {"b"}, {"c"}}, "a", "b"},
        {"nothing is left of the call before", {}, "", "lin"},
        {"by name, unknown names ignored", {{"a", "second"}, {"b", "third"}}, "", "a"},
        {"positions count named arguments too", {{"a", "first"}, {"b"}}, "a", "b"},
        {"the later argument wins", {{"a"}, {"b", "first"}}, "b", "lin"},
    };
    AConvertsArgumentsToParameter unit({{"first"}, {"second", "lin"}});
    for (const auto& row : cases) {
        // All rows share one unit, so each call must first restore the defaults. In {{"a",
        // "first"}, {"b"}} the unnamed b stands second in the list and so goes to the second
        // parameter.
        unit.setArguments(row.arguments);
        EXPECT_EQ(unit.getParameters().at("first").strValue, row.first) << row.what;
        EXPECT_EQ(unit.getParameters().at("second").strValue, row.second) << row.what;
    }
}

TEST(Parameters, ReadTheLeadingNumberAndFailOnlyWithoutAValue) {
    // Reading skips the blank and stops at the first character that does not fit: " 12.5abc" is 12
    // as int and 12.5 as double. A parameter without a default and an unknown name fail alike.
    AConvertsArgumentsToParameter unit({{"mixed", " 12.5abc"}, {"word", "abc"}, {"none"}});
    EXPECT_EQ(unit.parameterValue<int>("mixed"), 12);
    EXPECT_EQ(unit.parameterValue<double>("mixed"), 12.5);
    EXPECT_EQ(unit.parameterValue<int>("word"), 0);
    EXPECT_EQ(test::errorOf([&] { unit.parameterValue<int>("none"); }), "missing value for: none");
    EXPECT_EQ(test::errorOf([&] { unit.parameterValue<std::string>("other"); }), "missing value for: other");
}

} // namespace
} // namespace com
