#pragma once

#include "app/player/AMidiBackend.h"

#include <chrono>
#include <memory>

class RtMidiOut;

namespace app {

/// The MIDI output ports of the first MIDI system that has any, with the ids "0", "1" and so on.
/// One object serves all playbacks, since connecting to JACK takes longer than all the rest of a recompilation.
class RtMidiBackend : public AMidiBackend {
public:
    RtMidiBackend();
    ~RtMidiBackend() override;

    /// Looks which ports there are now. Until then there are no outputs.
    void findPorts();

    std::vector<Output> getOutputs() const override { return outputs_; }
    /// Asks the MIDI system, without changing the outputs of getOutputs.
    std::vector<Output> lookForOutputs() override;
    void open(const Output& output) override { getPort(output.port); }
    void send(const com::midi::Event& event, const Output& output, Milliseconds elapsed) override;
    /// JACK's list of ports outlives its server, so that the loss of the server shows only after the tear-down. The
    /// list is read at most once a second, since each name in it costs a round trip to the server.
    void checkOutputs() override;
    void panic() override;
    /// Keeps the connection to the MIDI system only when that has shown to be alive.
    void tearDown() override;

private:
    /// Opens the port when it is first used.
    RtMidiOut& getPort(int index);

    std::vector<Output> outputs_;
    /// A connection to the MIDI system for each output. The first also finds the ports; the others are made when used.
    std::vector<std::unique_ptr<RtMidiOut>> ports_;
    const Output* lostOutput_ = nullptr;
    const com::midi::Event allNotesOff_ =
        com::midi::Event::makeController(0, com::midi::ControllerNumber::AllNotesOff, 0);
    std::chrono::steady_clock::time_point nextPortCheck_;
};

} // namespace app
