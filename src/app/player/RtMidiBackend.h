#pragma once

#include "app/player/AMidiBackend.h"

#include <chrono>
#include <functional>
#include <memory>
#include <set>

class RtMidiOut;

namespace app {

/// The MIDI output ports of the first MIDI system that has any, with the ids "0", "1" and so on.
/// One object serves all playbacks, since connecting to JACK takes longer than all the rest of a recompilation.
class RtMidiBackend : public AMidiBackend {
public:
    RtMidiBackend();
    ~RtMidiBackend() override;

    /// Looks which ports there are now. Until then there are no outputs. A port that the playback before has left
    /// open stays so if it is still the one of its number, and the next playback plays on it: one of these ids. Its
    /// connection is made again where it has broken.
    void findPorts(const std::set<std::string>& ids);

    std::vector<Output> getOutputs() const override { return outputs_; }
    /// Asks the MIDI system, without changing the outputs of getOutputs. It waits for the system, but touches nothing
    /// that a playback uses, and makes no port: JACK's library can crash where a connection makes or removes one while
    /// it is being told of a change, so that a save, which keeps the ports, makes or removes none of them either.
    std::vector<Output> lookForOutputs() override;
    void open(const Output& output) override { getPort(output.port); }
    void send(const com::midi::Event& event, const Output& output, Milliseconds elapsed) override;
    /// JACK's list of ports outlives its server, so that the loss of the server shows only after the tear-down. The
    /// list is read at most once a second, since each name in it costs a round trip to the server.
    void checkOutputs() override;
    void panic() override;
    /// Keeps the connection to the MIDI system only when that has shown to be alive.
    void tearDown() override;
    /// Keeps the ports open, since opening one takes JACK a cycle or more, and loses what is sent meanwhile.
    void handOver() override {}
    /// Closes every connection to the MIDI system, before the process ends at once: JACK would wait seconds for a
    /// client of a process that has ended, and hold up the others meanwhile.
    void releaseAll();

private:
    /// Opens the port when it is first used.
    RtMidiOut& getPort(int index);
    void closePorts(const std::function<bool(std::size_t index)>& isToClose);
    void connectAgain();

    std::vector<Output> outputs_;
    /// Finds the ports, on the main thread only, so that it can do so while the others play.
    std::unique_ptr<RtMidiOut> lister_;
    int api_ = 0; ///< The lister's RtMidi::Api, for the ports: a tick must not touch the lister, which is in use.
    /// A connection to the MIDI system for each output, made when it is first used.
    std::vector<std::unique_ptr<RtMidiOut>> ports_;
    const Output* lostOutput_ = nullptr;
    const com::midi::Event allNotesOff_ =
        com::midi::Event::makeController(0, com::midi::ControllerNumber::AllNotesOff, 0);
    std::chrono::steady_clock::time_point nextPortCheck_;
};

} // namespace app
