/*
 * Gives the player tests a private sound system and the means to observe it. A Studio waits for
 * its turn on the machine, sets the environment and then starts the JACK server; the player it
 * launches inherits that environment and runs in the studio's folder, where its sound ends up as
 * raw samples. Ports collect MIDI messages from the output of a sink process, and a Recording
 * measures the samples. Since processes run at their own pace, waiting is done by polling.
 */
#include "Studio.h"

#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace test {

using namespace std::chrono_literals;

// Counts the values of both channels, so an index divided by it gives seconds: index 44100 is at
// 0.5 s.
constexpr double samplesPerSecond = 2 * 44100;

void waitUntil(const std::string& what, const std::function<bool()>& hasHappened) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // The condition is tried before the deadline is looked at, so a wait never fails without a
    // last check.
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
    // Skips the "ready" line. Of each pair of words after it the loop keeps the second, and a line
    // still half written adds no message unless its second word has begun.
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
    // Counts from the port's beginning, not from this call: to wait for a second message of the
    // same kind, pass 2.
    waitUntil("the message " + beginning, [&] { return count(beginning) >= times; });
}

// Two bytes make a sample in the machine's own byte order; an odd last byte is dropped.
Recording::Recording(const std::string& bytes) : samples_(bytes.size() / 2) {
    bytes.copy(reinterpret_cast<char*>(samples_.data()), 2 * samples_.size());
}

double Recording::length() const {
    return static_cast<double>(samples_.size()) / samplesPerSecond;
}

std::vector<double> Recording::onsets() const {
    constexpr int loud = 2000;
    constexpr double leastSilence = 0.1;
    std::vector<double> onsets;
    // Lies far enough before the start for a sound at time 0 to count as an onset.
    double lastLoud = -1;
    for (std::size_t index = 0; index < samples_.size(); ++index) {
        if (std::abs(samples_[index]) >= loud) {
            const double time = static_cast<double>(index) / samplesPerSecond;
            // The exchange moves lastLoud on at each loud sample, so the gap is measured from the
            // latest one. Loud samples at 0.50, 0.55 and 0.70 s give onsets at 0.50 and 0.70.
            if (time - std::exchange(lastLoud, time) > leastSilence) {
                onsets.push_back(time);
            }
        }
    }
    return onsets;
}

double Recording::frequencyAt(double time) const {
    constexpr double window = 0.25;
    int periods = 0;
    for (auto index = static_cast<std::size_t>(time * samplesPerSecond); index < (time + window) * samplesPerSecond;
         index += 2) {
        // Counts rises through zero in one channel, as steps of 2 skip the other. 110 rises in
        // 0.25 s give 440 Hz, so results are multiples of 4. A recording that ends too early makes
        // at() throw.
        periods += samples_.at(index) < 0 && samples_.at(index + 2) >= 0;
    }
    return periods / window;
}

// Close-on-exec keeps the lock from passing to child processes, which could hold it after the
// studio has ended. Members end in reverse order, so the server stops before the turn is given up.
Studio::Studio() : turn_(::open("/dev/shm", O_RDONLY | O_CLOEXEC)) {
    if (::flock(turn_.get(), LOCK_EX) != 0) {
        throw std::system_error(errno, std::generic_category(), "could not lock /dev/shm");
    }
    // This configuration has no sequencer either, which keeps the machine's own MIDI ports out of the tests.
    const std::string alsaConfig = folder.write("alsa.conf", R"(
        pcm.!default { type file; file "out.raw"; format raw
            slave.pcm { type plug; slave.pcm { type jack
                playback_ports { 0 system:playback_1  1 system:playback_2 } } } })");
    ::setenv("ALSA_CONFIG_PATH", alsaConfig.c_str(), 1);
    // A server that a killed test has left behind keeps its name, and would answer in place of the next one.
    ::setenv("JACK_DEFAULT_SERVER", ("ostinova-test-" + std::to_string(::getpid())).c_str(), 1);
    ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    ::setenv("JACK_NO_START_SERVER", "1", 1);
    ::setenv("MALLOC_PERTURB_", "165", 1); // Memory that is used before it is written becomes audible.
    // Must come after the variables are set, since the server gets a copy of the environment when
    // it starts.
    startServer();
}

void Studio::startServer() {
    server_.emplace(Command{"jackd", "--no-realtime", "--sync", "-d", "dummy", "-r", "44100", "-p", "256"});
    // Its constructor returns when the sink is ready, and the probe ends with this function.
    const Port onceTheServerAnswers("probe");
}

Process Studio::play(const std::string& sheet, const Command& options) const {
    save("a.sheet", sheet);
    Command command = {SCOREPLAYER, "a.sheet"};
    command.insert(command.end(), options.begin(), options.end());
    return Process(command, folder.path());
}

void Studio::save(const std::string& name, const std::string& text) const {
    // Both names lie in one folder, hence on one file system, where a rename replaces the old file
    // at once: a reader finds either the old text or the new, never a part.
    std::filesystem::rename(folder.write("draft", text), folder / name);
}

Recording Studio::recording(const std::string& name) const {
    // A missing file counts as an empty recording, with length 0 and no onsets.
    return Recording(folder.has(name) ? folder.read(name) : "");
}

} // namespace test
