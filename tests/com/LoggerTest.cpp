/*
 * Checks which lines ConsoleLogger writes to standard error at each level, and that an Exception
 * shows its bare message. The log message is a callback that counts its calls, which tells a
 * skipped line from one that was built and dropped.
 */
#include "com/ConsoleLogger.h"
#include "com/Exception.h"

#include <gtest/gtest.h>

namespace com {
namespace {

TEST(ConsoleLogger, WritesTheLinesFromItsLevelUpAndBuildsNoOthers) {
    const std::vector<std::string> lines = {"[debug] text\n", "[info] text\n", "[warning] text\n", "[error] text\n"};
    ConsoleLogger logger;
    EXPECT_EQ(logger.getLogLevel(), LevelWarning);
    std::string expected;
    // Starts above LevelError, where nothing is written, and each lower level puts one more line
    // in front: at LevelWarning two lines are expected and two messages built.
    for (int level = LevelError + 1; level >= LevelDebug; --level) {
        int built = 0;
        const auto message = [&](std::ostream& out) { ++built, out << "text"; };
        logger.setLogLevel(level);
        testing::internal::CaptureStderr();
        logger.debug(message);
        logger.info(message);
        logger.warning(message);
        logger.error(message);
        expected.insert(0, level <= LevelError ? lines[level] : "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
        EXPECT_EQ(built, LevelError + 1 - level);
    }
}

TEST(Exception, ShowsTheUserItsMessageAndNotOurSource) {
    EXPECT_EQ(Exception("oh").toString(), "oh");
}

} // namespace
} // namespace com
