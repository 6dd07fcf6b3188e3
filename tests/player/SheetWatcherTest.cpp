/*
 * Tests when a SheetWatcher tells its handler of a changed file and when it holds back or throws.
 * The fixture is itself the handler: a visit may call onSheetChanged, which counts the call and
 * answers whether the saved version is accepted. Watchers made by one test share the fixture's
 * document and times, so a later watcher starts from what earlier ones have left there. The tests
 * use real files and real waits of a second.
 */
#include "app/player/SheetWatcher.h"

#include "com/Ostinova.h"
#include "support/Folder.h"

#include <gmock/gmock.h>

#include <thread>

namespace app {
namespace {

using namespace std::chrono_literals;

struct Watcher : testing::Test, ISheetWatcherHandler {
    Watcher() { document.path = folder.write("a.sheet", "[{c}]"); }

    bool onSheetChanged(bool evenIfBroken) override {
        ++changes;
        wasLastLook = evenIfBroken;
        return !isBroken || evenIfBroken;
    }
    void saveAt(SheetWatcher::Time time) const { std::filesystem::last_write_time(document.path, time); }
    SheetWatcher beginCompilation() { return {document, times, *this}; }
    // Makes one visit and tells whether it called the handler exactly once. The count starts again
    // here, so earlier visits do not matter, while wasLastLook keeps its value if no call comes.
    // What visit throws passes through.
    bool notices(SheetWatcher& watcher) {
        changes = 0;
        watcher.visit(0);
        return changes == 1;
    }

    test::Folder folder;
    documentModel::Document document;
    SheetWatcher::LastWriteTimes times;
    int changes = 0;
    bool isBroken = false; ///< Whether the saved version fails to compile.
    bool wasLastLook = false;
};

TEST_F(Watcher, NoticesEachSaveOnceHoweverCloseTogether) {
    // A whole second, so that this time and the one a millisecond later share it: 12:00:00.000 and
    // 12:00:00.001 differ only in the fraction, and a comparison of whole seconds would miss the
    // save.
    const auto second = std::chrono::floor<std::chrono::seconds>(SheetWatcher::Time::clock::now()) + 1h;
    saveAt(second);
    SheetWatcher watcher = beginCompilation();
    EXPECT_FALSE(notices(watcher));
    saveAt(second + 1ms);
    EXPECT_TRUE(notices(watcher));
    EXPECT_FALSE(notices(watcher));
}

TEST_F(Watcher, NoticesASaveDuringACompilation) {
    SheetWatcher first = beginCompilation();
    saveAt(SheetWatcher::Time::clock::now() + 1ns);
    EXPECT_TRUE(notices(first));

    // This save comes before the second watcher exists, so it must be found by comparing with the
    // time kept from the first. It also lies an hour earlier than that time: a check for newer
    // files alone would miss it.
    saveAt(times.begin()->second - 1h);
    SheetWatcher second = beginCompilation();
    EXPECT_TRUE(notices(second));
}

TEST_F(Watcher, WaitsASecondForAFileThatAnEditorHasMovedAway) {
    com::Ostinova::instance().addSearchPath(folder.path());
    document.sheetDef.documentUsing.usings = {"a.pitchmap"};
    const std::string pitchmap = folder.write("a.pitchmap", "\"x\": d");
    const struct {
        std::string moved, other, error;
    } cases[] = {
        {document.path, pitchmap, "the file '" + document.path + "' is gone"},
        {pitchmap, document.path, "could not find a.pitchmap\nsearched here:\n"},
    };
    for (const auto& [moved, other, error] : cases) {
        SCOPED_TRACE(moved);
        SheetWatcher watcher = beginCompilation();
        // The result is ignored, because the case before has rewritten files whose old times are
        // still kept.
        notices(watcher);
        std::filesystem::rename(moved, folder / "backup");
        EXPECT_FALSE(notices(watcher));
        std::filesystem::last_write_time(other, SheetWatcher::Time::clock::now() + 1h);
        EXPECT_FALSE(notices(watcher)) << "a save of another file waits for this one";
        // The draft is complete before the rename, so the file comes back in one step. The one
        // notice expected next also covers the other file's save, which was held back.
        std::filesystem::rename(folder.write("draft", "written anew"), moved);
        EXPECT_TRUE(notices(watcher));

        std::filesystem::remove(moved);
        // This visit is the first to miss the file, so the second of patience has surely passed
        // after the sleep below.
        EXPECT_FALSE(notices(watcher));
        std::this_thread::sleep_for(1s);
        EXPECT_THAT([&] { notices(watcher); }, testing::ThrowsMessage<std::exception>(testing::StartsWith(error)));
        // The next case needs both files in place again.
        folder.write(std::filesystem::path(moved).filename(), "written again");
    }
}

TEST_F(Watcher, WaitsASecondForTheRestOfASave) {
    // Leaves isBroken false, so it is not the handler's answer that holds an empty file back.
    const auto emptied = [&] { folder.write("a.sheet", ""); };
    const auto broken = [&] {
        isBroken = true;
        folder.write("a.sheet", "[{c");
    };
    for (const auto& save : {std::function<void()>(emptied), std::function<void()>(broken)}) {
        isBroken = false;
        folder.write("a.sheet", "[{c}]");
        SheetWatcher watcher = beginCompilation();
        notices(watcher);
        // Keeps the writes apart in time, since two in quick succession can get the same time
        // stamp from the system.
        std::this_thread::sleep_for(10ms);
        save();
        notices(watcher);
        EXPECT_FALSE(notices(watcher)) << "the version before plays on";
        std::this_thread::sleep_for(10ms);
        isBroken = false;
        folder.write("a.sheet", "[{c}] [{d}]");
        EXPECT_TRUE(notices(watcher)) << "the rest has come";
        EXPECT_FALSE(wasLastLook);
        EXPECT_FALSE(notices(watcher));
    }

    SheetWatcher watcher = beginCompilation();
    notices(watcher);
    std::this_thread::sleep_for(10ms);
    broken();
    EXPECT_EQ(changes, 0);
    notices(watcher);
    std::this_thread::sleep_for(1s);
    // After the second the handler is asked with evenIfBroken set and accepts the version although
    // isBroken is still true.
    EXPECT_TRUE(notices(watcher)) << "a version that stays broken is played, and so reported";
    EXPECT_TRUE(wasLastLook);

    emptied();
    notices(watcher);
    std::this_thread::sleep_for(1s);
    EXPECT_THAT([&] { notices(watcher); },
                testing::ThrowsMessage<std::exception>("the file '" + document.path + "' is empty"));
}

} // namespace
} // namespace app
