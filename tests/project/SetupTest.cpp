#include "support/Process.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Runs scripts/setup as if nothing but jackd1 were installed. A test must not install anything, so apt-get is played
/// by a script that prints what it is to install, and gives up, as apt does, on jackd2 beside jackd1's headers.
Outcome setUpBesideJackd1(const std::string& jobs) {
    const Folder tools({
        {"dpkg-query", "#!/bin/sh\nexit 1"},
        {"sudo", "#!/bin/sh\nexec \"$@\""},
        {"apt-get", "#!/bin/sh\n"
                    "case $* in\n"
                    "--simulate*libjack-dev*jackd2*) echo 'E: Unable to correct problems' >&2; exit 100 ;;\n"
                    "--simulate*jackd2*) echo 'Remv jackd1 [1]' ;;\n"
                    "*--yes*install*) echo $* ;;\n"
                    "esac"},
    });
    return run({"sh", "-c", "chmod +x *; PATH=$PWD:$PATH \"$0\" " + jobs, SOURCE_DIR "/scripts/setup"}, tools.path());
}

TEST(Setup, InstallsWhatTheJobNeedsAndRemovesNothing) {
    const Outcome running = setUpBesideJackd1("build run");
    EXPECT_EQ(running.status, 0);
    EXPECT_THAT(running.out, testing::ContainsRegex(" --no-remove .* libjack-dev timgm6mb-soundfont\n"));
    EXPECT_THAT(running.out, Not(testing::ContainsRegex("clang|jackd|gtest|python")));

    const Outcome withTests = setUpBesideJackd1("build test");
    EXPECT_EQ(withTests.status, 1);
    EXPECT_EQ(withTests.out, "");
    EXPECT_THAT(withTests.err, HasSubstr("Nothing was installed: jackd2 would take the place of jackd1.\n"));
}

} // namespace
} // namespace test
