#include "app/player/StopControl.h"

#include "app/SheetCompilerProgram.h"
#include "platform/Output.h"

#include <condition_variable>
#include <cstdlib>

namespace app {
namespace {

using namespace std::chrono_literals;

// The watchdog counts its rounds rather than the time, so that it makes no difference when the process is suspended.
constexpr auto roundTime = 50ms;
constexpr int roundsForStopping = 1500ms / roundTime;
constexpr int roundsForOutputs = 5s / roundTime;

constexpr const char* byMessage = "win32 sigterm ipc workaround";

/// False when it has been woken to end.
bool sleepForARound(const std::stop_token& closing) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    return !std::condition_variable_any().wait_for(lock, closing, roundTime, [&] { return closing.stop_requested(); });
}

} // namespace

StopControl::Supervision::Supervision(StopControl& control) : control_(control) {
    control_.supervisedRounds_ = 0;
    ++control_.supervisions_;
}

StopControl::StopControl()
    : console_([this](int signal) { onRequest(signal); }),
      watchdog_([this](const std::stop_token& closing) { keepWatch(closing); }) {}

void StopControl::listenForMessages() {
    const std::scoped_lock lock(queueMutex_);
    if (!queue_) {
        queue_.emplace();
    }
}

void StopControl::setSigtermHandler(Action action, AndThen andThen) {
    const std::scoped_lock lock(actionMutex_);
    sigtermHandler_ = std::move(action);
    andThen_ = andThen;
    if (sigtermHandler_ && hasMessage_) {
        sigtermHandler_(byMessage);
    }
}

void StopControl::onRequest(int signal) {
    isStopping_ = true;
    const std::scoped_lock lock(actionMutex_);
    if (sigtermHandler_) {
        sigtermHandler_(hasMessage_ ? byMessage : "SIGTERM");
    }
    if ((!sigtermHandler_ || andThen_ == AndThen::EndOnSignal) && !hasMessage_) {
        removeQueue();
        platform::ConsoleControl::endProcessBy(signal);
    }
}

void StopControl::keepWatch(const std::stop_token& closing) {
    int stoppingRounds = 0;
    while (sleepForARound(closing)) {
        if (pollQueue()) {
            hasMessage_ = true;
            console_.interrupt(); // The action may block, so it must not run on this thread.
        }
        if (isStopping_ && ++stoppingRounds > roundsForStopping) {
            endProcess("[error] stopped by force: an output does not respond\n");
        }
        if (supervisions_ > 0 && ++supervisedRounds_ > roundsForOutputs) {
            endProcess("[error] an output does not respond\n");
        }
    }
}

/// To cut a compilation or the loading of a SoundFont short is no failure, since nothing sounds then.
void StopControl::endProcess(std::string_view reportOfBlockedOutput) {
    const bool isOutputBlocked = supervisions_ > 0;
    if (isOutputBlocked) {
        platform::writeUnlessBlocked(stderr, reportOfBlockedOutput);
    }
    removeQueue();
    std::_Exit(isOutputBlocked ? SheetCompilerProgram::failure : SheetCompilerProgram::success);
}

void StopControl::endProcessAsFailed() {
    removeQueue();
    std::_Exit(SheetCompilerProgram::failure);
}

bool StopControl::pollQueue() {
    const std::scoped_lock lock(queueMutex_);
    return queue_ && queue_->poll();
}

/// Its name would outlast a process that ends without running its destructors.
void StopControl::removeQueue() {
    const std::scoped_lock lock(queueMutex_);
    queue_.reset();
}

} // namespace app
