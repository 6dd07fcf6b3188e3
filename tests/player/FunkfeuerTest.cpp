/*
 * Checks that a failing network neither ends the playback nor fills the log: `visit` sends through
 * a fake network whose flags say which send fails.
 */
#include "app/player/Funkfeuer.h"
#include "com/ConsoleLogger.h"

#include <gmock/gmock.h>

namespace app {
namespace {

/// A network that is down while the flags say so.
struct Network : IStringSender {
    void send(std::string_view) override {
        if (isDown.at(sent++)) {
            throw std::runtime_error("send_to: Network is unreachable");
        }
    }

    std::vector<bool> isDown;
    std::size_t sent = 0;
};

TEST(Funkfeuer, PlaysOnWhileTheNetworkIsDownAndSaysSoOnceEachTime) {
    Network network;
    // Counted from 0, sends 1 and 2 fail in a row and give one warning; send 3 works, so the
    // failure of send 4 is a new one and warns again.
    network.isDown = {false, true, true, false, true};
    TimelineVisitor timeline;
    com::ConsoleLogger logger;
    Funkfeuer funkfeuer(timeline, logger, network);

    testing::internal::CaptureStderr();
    for (std::size_t cycle = 0; cycle < network.isDown.size(); ++cycle) {
        funkfeuer.visit(0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] funkfeuer: send_to: Network is unreachable\n"
                                                      "[warning] funkfeuer: send_to: Network is unreachable\n");
}

} // namespace
} // namespace app
