/*
 * Carries a stop request between two processes through a Boost message queue named after the
 * player's process id. The player creates the queue and polls it, while the other end opens it by
 * that id and sends.
 */
#include "app/ipc/IpcQueue.h"

#include "platform/Process.h"

#include <boost/interprocess/ipc/message_queue.hpp>

namespace app {
namespace {

namespace ipc = boost::interprocess;
using Message = std::int32_t;

constexpr Message stopMessage = 1;
constexpr std::size_t capacity = 100;

std::string queueName(int pid) {
    return "sheet_ipc_" + std::to_string(pid);
}

} // namespace

struct IpcQueue::Queue : ipc::message_queue {
    using ipc::message_queue::message_queue;
};

IpcQueue::IpcQueue() : pid_(platform::getProcessId()) {
    // Creation fails if the name exists, so a leftover queue has to be removed first.
    Queue::remove(queueName(pid_).c_str());
    queue_ = std::make_unique<Queue>(ipc::create_only, queueName(pid_).c_str(), capacity, sizeof(Message));
}

IpcQueue::IpcQueue(int pid) : pid_(pid) {
    try {
        queue_ = std::make_unique<Queue>(ipc::open_only, queueName(pid_).c_str());
    } catch (const ipc::interprocess_exception&) {
        throw Unreachable(pid_);
    }
}

IpcQueue::~IpcQueue() {
    // Does not run when the opening constructor throws, so a failed attempt to reach a player
    // removes no name.
    Queue::remove(queueName(pid_).c_str());
}

void IpcQueue::sendStop() {
    try {
        queue_->send(&stopMessage, sizeof(stopMessage), 0);
    } catch (const ipc::interprocess_exception&) {
        throw Unreachable(pid_);
    }
}

bool IpcQueue::poll() {
    Message message = 0;
    std::size_t size = 0;
    unsigned priority = 0;
    // The buffer must be at least as large as the message size given at creation, or try_receive
    // throws. If 7 and then 1 are queued, the 7 is dropped and the 1 returns true.
    while (queue_->try_receive(&message, sizeof(message), size, priority) && size == sizeof(message)) {
        if (message == stopMessage) {
            return true;
        }
    }
    return false;
}

} // namespace app
