/*
 * Checks the Ostinova registry: objects made by name, paths looked up in search folders, files
 * read and scripts found by their stem. The path tests build real files in a temporary folder,
 * since the lookup depends on what exists.
 */
#include "com/Ostinova.h"

#include "support/Errors.h"
#include "support/Folder.h"

#include <gtest/gtest.h>

namespace com {
namespace {

using test::errorOf;

struct Flute : IRegisterable {};
struct Drum : IRegisterable {};

TEST(Registry, CreatesByNameFromTheFirstFactory) {
    Ostinova registry;
    EXPECT_TRUE(registry.registerFactory("a", [] { return std::make_shared<Flute>(); }));
    // A second factory for a name is refused with false, so "a" goes on making a Flute. Asking for
    // it as a Drum throws, while an unknown name gives null.
    EXPECT_FALSE(registry.registerFactory("a", [] { return std::make_shared<Drum>(); }));

    EXPECT_NE(registry.create<Flute>("a"), nullptr);
    EXPECT_EQ(registry.create<Flute>("b"), nullptr);
    EXPECT_EQ(errorOf([&] { registry.createOrThrow<Flute>("b"); }), "b not found.");
    EXPECT_EQ(errorOf([&] { registry.create<Drum>("a"); }), "Failed to create 'a': wrong type expected.");
}

TEST(Registry, ResolvesAgainstTheSearchPathsInOrder) {
    const test::Folder folder({{"one/both", ""}, {"two/both", ""}, {"two/sub/only", ""}});
    Ostinova registry;
    registry.addSearchPath(folder / "one");
    // A path to a file adds its folder, and "two/sub/../" comes down to "two" again, which the
    // message at the end lists only once.
    registry.addSearchPath(folder / "two/both");
    registry.addSearchPath(folder / "two/sub/../");

    EXPECT_EQ(registry.resolvePath("both"), folder / "one/both");
    // The folder "one" has no "sub" to step back from, so the search goes on to "two": the path is
    // tried as written, not shortened first.
    EXPECT_EQ(registry.resolvePath("sub/../both"), folder / "two/both");
    EXPECT_EQ(registry.resolvePath("/sub/only"), folder / "two/sub/only");
    EXPECT_EQ(registry.resolvePath(folder / "two/both"), folder / "two/both");
    EXPECT_EQ(errorOf([&] { registry.resolvePath("none"); }),
              "could not find none\nsearched here:\n" + folder / "one" + "\n" + folder / "two");
}

TEST(Registry, NamesTheResourceThatItCannotRead) {
    const test::Folder folder;
    const std::pair<std::string, std::string> cases[] = {
        {"", "tried to load an empty path"},
        {folder / "none", "no such file: " + folder / "none"},
        {folder.path(), "a folder, not a file: " + folder.path()},
        // Not even the superuser can read these: one fails to open, the other at its first byte.
        {"/proc/sys/vm/drop_caches", "could not read /proc/sys/vm/drop_caches: Permission denied"},
        {"/proc/self/mem", "could not read /proc/self/mem: Input/output error"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(errorOf([&] { Ostinova::readResource(row.first); }), row.second);
    }
}

TEST(Registry, KnowsAScriptByItsStemAndTheLaterOneWins) {
    const test::Folder folder({{"a/swing.lua", ""}, {"b/swing.lua", ""}});
    Ostinova registry;
    registry.registerLuaScript(folder / "a/swing.lua");
    registry.registerLuaScript(folder / "b/swing.lua");
    // Both files have the stem "swing"; unlike with factories, the later one replaces the earlier.
    EXPECT_EQ(*registry.findScriptPath("swing"), folder / "b/swing.lua");
    EXPECT_EQ(errorOf([&] { registry.registerLuaScript("none.lua"); }), "file does not exists none.lua");
}

} // namespace
} // namespace com
