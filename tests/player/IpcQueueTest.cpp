/*
 * Puts raw 32-bit messages into the queue of its own process and checks that `poll` reports a stop
 * for message 1, and only if it came after the queue was made.
 */
#include "app/ipc/IpcQueue.h"

#include "platform/Process.h"

#include <boost/interprocess/ipc/message_queue.hpp>
#include <gtest/gtest.h>

namespace app {
namespace {

namespace ipc = boost::interprocess;

void send(ipc::message_queue&& queue, std::int32_t message) {
    queue.send(&message, sizeof(message), 0);
}

TEST(IpcQueue, StopsOnlyForAFreshStopMessage) {
    const std::string name = "sheet_ipc_" + std::to_string(platform::getProcessId());
    send({ipc::open_or_create, name.c_str(), 100, 4}, 1); // As if a dead process had left it.
    IpcQueue queue;
    EXPECT_FALSE(queue.poll());

    send({ipc::open_only, name.c_str()}, 7);
    EXPECT_FALSE(queue.poll());
    send({ipc::open_only, name.c_str()}, 7);
    // One `poll` must read past the 7 to find this 1.
    send({ipc::open_only, name.c_str()}, 1);
    EXPECT_TRUE(queue.poll());
}

} // namespace
} // namespace app
