// A JACK audio input that prints a line whenever a sound begins, that is when a sample rises above a twentieth of full
// scale after a tenth of a second of quiet: the monotonic clock and the length of the quiet, both in milliseconds. It
// waits a minute for the server to come up, and then its first line is "ready". usage: ear NAME

#include "JackClient.h"

#include <jack/jack.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

constexpr float loud = 0.05F;
constexpr double leastQuiet = 100; // Milliseconds.

jack_port_t* port = nullptr;
double sampleLength = 0; // Milliseconds.
double lastLoud = 0;     // On the monotonic clock, in milliseconds.

int process(jack_nframes_t frames, void*) {
    const std::chrono::duration<double, std::milli> now = std::chrono::steady_clock::now().time_since_epoch();
    const auto* samples = static_cast<const jack_default_audio_sample_t*>(jack_port_get_buffer(port, frames));
    for (jack_nframes_t index = 0; index < frames; ++index) {
        if (std::abs(samples[index]) >= loud) {
            const double time = now.count() + index * sampleLength;
            if (time - lastLoud > leastQuiet) {
                std::printf("%.3f %.3f\n", time, time - lastLoud);
                std::fflush(stdout);
            }
            lastLoud = time;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    jack_client_t* client = argc == 2 ? test::openClient(argv[1]) : nullptr;
    if (client == nullptr) {
        return 1;
    }
    sampleLength = 1000.0 / jack_get_sample_rate(client);
    port = jack_port_register(client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client, process, nullptr);
    return test::listenUntilStopped(client);
}
