#pragma once

#include "app/ipc/IpcQueue.h"
#include "platform/ConsoleControl.h"

#include <mutex>
#include <optional>

namespace app {

/// Receives the stop requests of the whole process, and sees to it that the process ends. The libraries behind the
/// outputs can block for ever, beyond anything's reach, so a watchdog ends it when they do.
/// Make it before any other thread starts.
class StopControl {
public:
    using Action = std::function<void(const char* means)>;
    /// What a signal does after the action: the process ends within a second and a half, or at once.
    enum class AndThen { GiveTime, EndOnSignal };

    /// Lives for the length of calls that reach an output. They get five seconds.
    class Supervision {
    public:
        explicit Supervision(StopControl& control);
        Supervision(const Supervision&) = delete;
        Supervision& operator=(const Supervision&) = delete;
        ~Supervision() { --control_.supervisions_; }

    private:
        StopControl& control_;
    };

    StopControl();

    /// From now on playerstop reaches the process too. May be called again.
    void listenForMessages();

    /// What a request does from now on, after which the process has a second and a half to end. While the action is
    /// empty, a signal ends the process at once, and a message is kept for the next one; with EndOnSignal, a signal
    /// ends it at once after the action. Waits for a running action.
    void setSigtermHandler(Action action, AndThen andThen = AndThen::GiveTime);

    /// For a failure that must end the process at once, while the main thread is busy beyond reach.
    [[noreturn]] void endProcessAsFailed();

private:
    void onRequest(int signal);
    void keepWatch(const std::stop_token& closing);
    [[noreturn]] void endProcess(std::string_view reportOfBlockedOutput);
    bool pollQueue();
    void removeQueue();

    std::mutex actionMutex_;
    Action sigtermHandler_;
    AndThen andThen_ = AndThen::GiveTime;
    std::mutex queueMutex_;
    std::optional<IpcQueue> queue_;

    std::atomic<bool> hasMessage_ = false;
    std::atomic<bool> isStopping_ = false;
    std::atomic<int> supervisions_ = 0;
    std::atomic<int> supervisedRounds_ = 0;

    // Their threads use all of the above.
    platform::ConsoleControl console_;
    std::jthread watchdog_;
};

} // namespace app
