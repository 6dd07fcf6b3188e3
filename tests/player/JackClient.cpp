/*
 * Opens a JACK client and keeps it listening until SIGTERM, which is blocked first and then
 * collected by `sigwait`, so no handler is needed.
 */
#include "JackClient.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace test {
namespace {

sigset_t stopSignal() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    return stop;
}

} // namespace

jack_client_t* openClient(const char* name) {
    const sigset_t stop = stopSignal();
    sigprocmask(SIG_BLOCK, &stop, nullptr);

    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    jack_client_t* client = nullptr;
    // JackNoStartServer makes the open fail while no server runs, and the loop tries again every
    // 20 ms.
    while (!(client = jack_client_open(name, JackNoStartServer, nullptr)) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    return client;
}

int listenUntilStopped(jack_client_t* client) {
    jack_activate(client);
    std::puts("ready");
    // A pipe would otherwise hold the line back.
    std::fflush(stdout);
    const sigset_t stop = stopSignal();
    int signal = 0;
    sigwait(&stop, &signal);
    return jack_client_close(client);
}

} // namespace test
