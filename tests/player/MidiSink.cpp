// A JACK MIDI port that prints each message it gets: the monotonic clock in milliseconds, then the bytes in hex.
// It waits a minute for the server to come up, and then its first line is "ready". usage: midisink NAME

#include "JackClient.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <chrono>
#include <cstdio>

namespace {

jack_port_t* port = nullptr;

int process(jack_nframes_t frames, void*) {
    const std::chrono::duration<double, std::milli> now = std::chrono::steady_clock::now().time_since_epoch();
    void* buffer = jack_port_get_buffer(port, frames);
    jack_midi_event_t event;
    for (std::uint32_t index = 0; jack_midi_event_get(&event, buffer, index) == 0; ++index) {
        std::printf("%.3f ", now.count());
        for (std::size_t byte = 0; byte < event.size; ++byte) {
            std::printf("%02x", event.buffer[byte]);
        }
        std::printf("\n");
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    jack_client_t* client = argc == 2 ? test::openClient(argv[1]) : nullptr;
    if (client == nullptr) {
        return 1;
    }
    port = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client, process, nullptr);
    return test::listenUntilStopped(client);
}
