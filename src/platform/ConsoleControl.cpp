#include "platform/ConsoleControl.h"

#include <csignal>

#include <pthread.h>

namespace platform {
namespace {

sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

void changeMask(int how) {
    const sigset_t signals = stopSignals();
    pthread_sigmask(how, &signals, nullptr);
}

/// Dies of the signal, so that a shell sees what happened.
void endProcessBy(int signal) {
    std::signal(signal, SIG_DFL);
    changeMask(SIG_UNBLOCK);
    std::raise(signal);
}

} // namespace

ConsoleControl::ConsoleControl() {
    changeMask(SIG_BLOCK);
    receiver_ = std::thread([this] { consoleCtrlHandler(); });
}

ConsoleControl::~ConsoleControl() {
    isClosing_ = true;
    pthread_kill(receiver_.native_handle(), SIGINT);
    receiver_.join();
    changeMask(SIG_UNBLOCK);
}

void ConsoleControl::setSigtermHandler(std::function<void()> action) {
    const std::scoped_lock lock(mutex_);
    sigtermHandler_ = std::move(action);
}

void ConsoleControl::consoleCtrlHandler() {
    const sigset_t signals = stopSignals();
    int signal = 0;
    while (sigwait(&signals, &signal) == 0 && !isClosing_) {
        const std::scoped_lock lock(mutex_);
        if (sigtermHandler_) {
            sigtermHandler_();
        } else {
            endProcessBy(signal);
        }
    }
}

} // namespace platform
