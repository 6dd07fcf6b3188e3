/*
 * Receives stop signals without asynchronous handlers: they are blocked in the threads' masks, and
 * a receiver thread collects them with sigwait and passes them to the handler as ordinary calls.
 * StopSignalsHeldBack delays the same set of signals for one scope.
 */
#include "platform/ConsoleControl.h"

#include <algorithm>
#include <array>
#include <csignal>

#include <pthread.h>

namespace platform {
namespace {

bool isIgnored(int signal) {
    struct sigaction action {};
    return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    if (!isIgnored(SIGHUP)) { // Waiting for it would undo what nohup has done.
        sigaddset(&signals, SIGHUP);
    }
    return signals;
}

void changeMask(int how) {
    const sigset_t signals = stopSignals();
    pthread_sigmask(how, &signals, nullptr);
}

} // namespace

ConsoleControl::ConsoleControl(std::function<void(int)> handler) : handler_(std::move(handler)) {
    // Must precede the thread, which inherits the mask; sigwait needs its signals blocked.
    changeMask(SIG_BLOCK);
    receiver_ = std::thread([this] { consoleCtrlHandler(); });
}

ConsoleControl::~ConsoleControl() {
    // Set before the wake-up, so that this SIGINT ends the loop instead of reaching the handler.
    isClosing_ = true;
    interrupt();
    receiver_.join();
    changeMask(SIG_UNBLOCK);
}

void ConsoleControl::interrupt() {
    pthread_kill(receiver_.native_handle(), SIGINT);
}

void ConsoleControl::endProcessBy(int signal) {
    // The signal ends the process only once its default action is back and this thread no longer
    // blocks it.
    std::signal(signal, SIG_DFL);
    changeMask(SIG_UNBLOCK);
    std::raise(signal);
}

StopSignalsHeldBack::StopSignalsHeldBack() {
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, &earlier_);
}

StopSignalsHeldBack::~StopSignalsHeldBack() {
    // Restores the whole mask instead of unblocking, so signals that were blocked earlier stay
    // blocked.
    pthread_sigmask(SIG_SETMASK, &earlier_, nullptr);
}

bool StopSignalsHeldBack::hasArrived() const {
    const sigset_t signals = stopSignals();
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    // One that is ignored waits while it is held back, and is dropped at the end.
    return std::ranges::any_of(std::array{SIGINT, SIGTERM, SIGHUP}, [&](int signal) {
        return sigismember(&signals, signal) == 1 && sigismember(&pending, signal) == 1 &&
               sigismember(&earlier_, signal) == 0 && !isIgnored(signal);
    });
}

void ConsoleControl::consoleCtrlHandler() {
    const sigset_t signals = stopSignals();
    int signal = 0;
    while (sigwait(&signals, &signal) == 0 && !isClosing_) {
        handler_(signal);
    }
}

} // namespace platform
