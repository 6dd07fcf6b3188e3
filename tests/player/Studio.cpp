#include "Studio.h"

#include <cstring>
#include <thread>

namespace test {

using namespace std::chrono_literals;

void waitUntil(const std::string& what, const std::function<bool()>& hasHappened) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!hasHappened()) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("waited in vain for " + what);
        }
        std::this_thread::sleep_for(5ms);
    }
}

Port::Port(const std::string& name) : sink_({MIDISINK, name}) {
    waitUntil("the port " + name, [this] { return sink_.out().starts_with("ready\n"); });
}

std::vector<std::string> Port::messages() const {
    std::istringstream lines(sink_.out());
    std::vector<std::string> messages;
    std::string word;
    lines >> word;
    while (lines >> word >> word) {
        messages.push_back(word);
    }
    return messages;
}

long Port::count(const std::string& beginning) const {
    return std::ranges::count_if(messages(),
                                 [&](const std::string& message) { return message.starts_with(beginning); });
}

void Port::waitFor(const std::string& beginning, long times) const {
    waitUntil("the message " + beginning, [&] { return count(beginning) >= times; });
}

Studio::Studio() {
    // This configuration has no sequencer either, which keeps the machine's own MIDI ports out of the tests.
    const std::string alsaConfig = folder.write("alsa.conf", R"(
        pcm.!default { type file; file "out.raw"; format raw
            slave.pcm { type plug; slave.pcm { type jack
                playback_ports { 0 system:playback_1  1 system:playback_2 } } } })");
    ::setenv("ALSA_CONFIG_PATH", alsaConfig.c_str(), 1);
    ::setenv("JACK_DEFAULT_SERVER", "ostinova-test", 1);
    ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    ::setenv("JACK_NO_START_SERVER", "1", 1);
    server_.emplace(Command{"jackd", "--no-realtime", "--sync", "-d", "dummy", "-r", "44100", "-p", "256"});
    waitUntil("the JACK server", [] { return run({"jack_lsp"}).out.find("system:playback_2") != std::string::npos; });
}

Process Studio::play(const std::string& sheet, const Command& options) const {
    save("a.sheet", sheet);
    Command command = {SCOREPLAYER, "a.sheet"};
    command.insert(command.end(), options.begin(), options.end());
    return Process(command, folder.path());
}

void Studio::save(const std::string& name, const std::string& text) const {
    std::filesystem::rename(folder.write("draft", text), folder / name);
}

std::vector<double> Studio::onsets() const {
    constexpr double samplesPerSecond = 2 * 44100;
    constexpr int loud = 2000;
    constexpr double leastSilence = 0.1;
    const std::string bytes = folder.has("out.raw") ? folder.read("out.raw") : "";
    std::vector<double> onsets;
    double lastLoud = -1;
    for (std::size_t index = 0; index < bytes.size() / 2; ++index) {
        std::int16_t sample = 0;
        std::memcpy(&sample, &bytes[2 * index], sizeof(sample));
        if (std::abs(sample) >= loud) {
            const double time = static_cast<double>(index) / samplesPerSecond;
            if (time - std::exchange(lastLoud, time) > leastSilence) {
                onsets.push_back(time);
            }
        }
    }
    return onsets;
}

} // namespace test
