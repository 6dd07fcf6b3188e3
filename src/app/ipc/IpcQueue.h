#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace app {

/// One end of the queue through which playerstop stops a player. Either end removes the queue's name when it goes.
class IpcQueue {
public:
    struct Unreachable : std::runtime_error {
        explicit Unreachable(int pid) : Unreachable(std::to_string(pid)) {}
        explicit Unreachable(std::string_view pid)
            : runtime_error("could not access ipc queue on PID " + std::string(pid)) {}
    };

    /// The player's end: creates the queue of this process, in place of one that a dead process has left.
    IpcQueue();
    /// The other end: opens the queue of that process. Throws Unreachable, as sendStop does.
    explicit IpcQueue(int pid);
    ~IpcQueue();

    void sendStop();
    /// Whether a stop message has come. Discards other messages, and never waits.
    bool poll();

private:
    struct Queue;

    int pid_;
    std::unique_ptr<Queue> queue_;
};

} // namespace app
