#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace platform {

/// Receives SIGINT, SIGTERM and, unless the process was started with it ignored, SIGHUP on an ordinary thread of its
/// own. Make it before any other thread starts, since they must all inherit that these signals are not for them.
class ConsoleControl {
public:
    explicit ConsoleControl(std::function<void(int signal)> handler);
    ~ConsoleControl();

    /// Has the handler called as if SIGINT had come.
    void interrupt();
    /// For the handler: dies of the signal, so that a shell sees what happened.
    static void endProcessBy(int signal);

private:
    void consoleCtrlHandler();

    std::function<void(int)> handler_;
    std::atomic<bool> isClosing_ = false;
    std::thread receiver_;
};

} // namespace platform
