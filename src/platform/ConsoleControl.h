#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

/// Receives SIGINT and SIGTERM on an ordinary thread of its own. Make it before any other thread starts, since they
/// must all inherit that these signals are not for them.
class ConsoleControl {
public:
    ConsoleControl();
    ~ConsoleControl();

    /// What either signal does from now on; with an empty action it ends the process. Waits for a running action.
    void setSigtermHandler(std::function<void()> action);

private:
    void consoleCtrlHandler();

    std::mutex mutex_;
    std::function<void()> sigtermHandler_;
    std::atomic<bool> isClosing_ = false;
    std::thread receiver_;
};

} // namespace platform
