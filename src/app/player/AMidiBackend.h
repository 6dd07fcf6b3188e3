#pragma once

#include "app/player/ITimer.h"
#include "com/midi/Event.h"

namespace app {

/// Where MIDI events become sound. The playback client calls it from several threads, but never from two at once.
class AMidiBackend {
public:
    struct Output {
        int port = 0;   ///< The backend's own number for it.
        std::string id; ///< How a device of a sheet names it.
        std::string name;
    };

    virtual ~AMidiBackend() = default;

    virtual std::vector<Output> getOutputs() const = 0;
    /// The outputs that there are now, which may differ from getOutputs; nothing in use changes.
    virtual std::vector<Output> lookForOutputs() { return getOutputs(); }

    /// Gets an output ready before the clock starts. May be called again for the same one.
    virtual void open(const Output& /*output*/) {}
    /// Playback starts, or starts again, from this time.
    virtual void seek(Milliseconds /*elapsed*/) {}

    /// Takes a channel message that is due at this time of the playback.
    virtual void send(const com::midi::Event& event, const Output& output, Milliseconds elapsed) = 0;
    /// Follows the last of the events that are due together.
    virtual void flush() {}
    /// How long after the last event the backend has finished sounding it.
    virtual Milliseconds getTail() const { return {}; }

    /// Throws when an output in use has gone away. It is called in every cycle, and once more after the tear-down.
    virtual void checkOutputs() {}

    /// Silences every sounding note.
    virtual void panic() {}
    /// Releases the outputs.
    virtual void tearDown() = 0;
    /// Ends a playback that the next takes over at once. The outputs that it may play on again can stay open.
    virtual void handOver() { tearDown(); }
};

} // namespace app
