#include "app/player/SheetWatcher.h"

#include "support/Folder.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using namespace std::chrono_literals;

struct Watcher : testing::Test, ISheetWatcherHandler {
    Watcher() { document.path = folder.write("a.sheet", ""); }

    void onSheetChanged() override { ++changes; }
    void saveAt(SheetWatcher::Time time) const { std::filesystem::last_write_time(document.path, time); }
    SheetWatcher beginCompilation() { return {document, times, *this}; }
    bool notices(SheetWatcher& watcher) {
        changes = 0;
        watcher.visit(0);
        return changes == 1;
    }

    test::Folder folder;
    documentModel::Document document;
    SheetWatcher::LastWriteTimes times;
    int changes = 0;
};

TEST_F(Watcher, NoticesEachSaveOnceHoweverCloseTogether) {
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

    saveAt(times.begin()->second - 1h);
    SheetWatcher second = beginCompilation();
    EXPECT_TRUE(notices(second));
}

} // namespace
} // namespace app
