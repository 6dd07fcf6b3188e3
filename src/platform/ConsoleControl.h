#pragma once

#include <atomic>
#include <csignal>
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

/// Holds back SIGINT, SIGTERM and SIGHUP from this thread for as long as it lives, so that a task can first undo what
/// it has begun. One that was not held back before arrives at the end.
class StopSignalsHeldBack {
public:
    StopSignalsHeldBack();
    StopSignalsHeldBack(const StopSignalsHeldBack&) = delete;
    StopSignalsHeldBack& operator=(const StopSignalsHeldBack&) = delete;
    ~StopSignalsHeldBack();

    /// Whether one has come that will arrive at the end.
    bool hasArrived() const;

private:
    sigset_t earlier_{};
};

} // namespace platform
