/*
 * Installs the build under a temporary prefix and runs the installed programs from another folder,
 * to show that they work from wherever they are put.
 */
#include "support/Process.h"

#include <gtest/gtest.h>

namespace test {
namespace {

TEST(Installation, TheProgramsFindDocumentsInTheirShareFolder) {
    const Folder prefix;
    ASSERT_EQ(run({CMAKE, "--install", BUILD_DIR, "--prefix", prefix.path()}).status, 0);
    for (const char* file : {"bin/playerstop", "share/ostinova", "share/doc/ostinova/docs/tutorial.md"}) {
        EXPECT_TRUE(prefix.has(file)) << file;
    }

    // The work folder has no such file, so the sheet, whose note x only this pitchmap defines,
    // depends on the share folder.
    prefix.write("share/ostinova/mine.pitchmap", "\"x\": c");
    const Folder work(Files{{"a.sheet", R"(using "mine.pitchmap"; [{x1}])"}});
    for (const Command& command : {
             Command{prefix / "bin/scorecompiler", "a.sheet"},
             Command{prefix / "bin/scoreplayer", "a.sheet", "--info"},
             Command{prefix / "bin/scorecompiler", prefix / "share/doc/ostinova/examples/band.sheet"},
         }) {
        const Outcome outcome = run(command, work.path());
        EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    }
}

} // namespace
} // namespace test
