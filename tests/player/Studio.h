#pragma once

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

/// A JACK server without a sound card, and an ALSA device that records whatever is played on it.
class Studio : public testing::Test {
protected:
    Studio();

    /// Starts scoreplayer on "a.sheet", which gets the text.
    Process play(const std::string& sheet, const Command& options = {}) const;
    /// Replaces a document in one step, as an editor does.
    void save(const std::string& name, const std::string& text) const;
    /// The seconds at which a sound has begun after silence in the recording.
    std::vector<double> onsets() const;

    Folder folder;

private:
    std::optional<Process> server_;
};

} // namespace test
