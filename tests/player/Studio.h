#pragma once

#include "platform/FileDescriptor.h"
#include "support/Process.h"

#include <gmock/gmock.h>

namespace test {

/// Waits for something that must happen soon, and throws when it does not.
void waitUntil(const std::string& what, const std::function<bool()>& hasHappened);

/// A real MIDI port on the studio's server. Ports get their numbers in the order in which they are made.
class Port {
public:
    explicit Port(const std::string& name);

    /// In hex: "903c59".
    std::vector<std::string> messages() const;
    /// How many messages have come that begin like this.
    long count(const std::string& beginning) const;
    void waitFor(const std::string& beginning, long times = 1) const;

private:
    Process sink_;
};

/// What a synthesiser has played. Times are in seconds.
class Recording {
public:
    explicit Recording(const std::string& bytes);

    double length() const;
    /// When a sound has begun after silence.
    std::vector<double> onsets() const;
    /// In hertz, of a plain tone during the quarter of a second from this time.
    double frequencyAt(double time) const;

private:
    std::vector<std::int16_t> samples_; ///< Left and right in turn.
};

/// A JACK server without a sound card, and an ALSA device that records whatever is played on it.
class Studio : public testing::Test {
protected:
    Studio();

    void startServer();
    void endServer() { server_.reset(); }

    /// Starts scoreplayer on "a.sheet", which gets the text.
    Process play(const std::string& sheet, const Command& options = {}) const;
    /// Replaces a document in one step, as an editor does.
    void save(const std::string& name, const std::string& text) const;
    /// Every synthesiser's recording replaces the one before, unless that has been renamed.
    Recording recording(const std::string& name = "out.raw") const;

    Folder folder;

private:
    /// Clients of one name collide even on different JACK servers, so studios take turns on the whole machine: each
    /// locks the folder of JACK's sockets.
    platform::FileDescriptor turn_;
    std::optional<Process> server_;
};

} // namespace test
