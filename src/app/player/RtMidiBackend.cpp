#include "app/player/RtMidiBackend.h"

#include "platform/StreamDiversion.h"

#include <RtMidi.h>

#include <array>
#include <thread>
#include <utility>

namespace app {
namespace {

using namespace com::midi;

/// JACK makes and breaks a connection only in its next cycle, and loses what is sent in between.
constexpr std::chrono::milliseconds settlingTime(15);

constexpr std::chrono::seconds portCheckPeriod(1);

constexpr const char* portName = "RtMidi Output";

std::unique_ptr<RtMidiOut> createMidiOut(RtMidi::Api api) {
    return std::make_unique<RtMidiOut>(api, "RtMidi Output Client");
}

/// Null on a machine without MIDI ports, or without any MIDI system.
std::unique_ptr<RtMidiOut> connectToFirstApiWithPorts() {
    const platform::StreamDiversion quiet(stderr);
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    for (const RtMidi::Api api : apis) {
        try {
            if (auto connection = createMidiOut(api); connection->getPortCount() > 0) {
                return connection;
            }
        } catch (const RtMidiError&) {
            continue; // The machine does not have this one.
        }
    }
    return nullptr;
}

std::vector<AMidiBackend::Output> listPorts(RtMidiOut* connection) {
    const int portCount = connection ? static_cast<int>(connection->getPortCount()) : 0;
    std::vector<AMidiBackend::Output> outputs;
    outputs.reserve(portCount);
    for (int port = 0; port < portCount; ++port) {
        outputs.push_back({port, std::to_string(port), connection->getPortName(port)});
    }
    return outputs;
}

void sendTo(RtMidiOut& port, const Event& event) {
    std::array<Byte, 3> message{};
    port.sendMessage(message.data(), event.writePayload(message));
}

bool isOpen(const std::unique_ptr<RtMidiOut>& port) {
    return port && port->isPortOpen();
}

/// Searches from the last port down, so that one that vanishes meanwhile cannot make it skip another.
bool hasPort(RtMidiOut& connection, const std::string& name) {
    for (unsigned port = connection.getPortCount(); port-- > 0;) {
        if (connection.getPortName(port) == name) {
            return true;
        }
    }
    return false;
}

/// RtMidi waits a second for the last messages to be taken, and does not say when it has waited in vain.
bool closesInTime(RtMidiOut& port) {
    constexpr std::chrono::milliseconds patience(950);
    const auto start = std::chrono::steady_clock::now();
    port.closePort();
    return std::chrono::steady_clock::now() - start < patience;
}

} // namespace

RtMidiBackend::RtMidiBackend() = default;

RtMidiBackend::~RtMidiBackend() = default;

void RtMidiBackend::findPorts(const std::set<std::string>& ids) {
    if (!lister_) {
        lister_ = connectToFirstApiWithPorts();
    }
    if (lister_) {
        api_ = lister_->getCurrentApi();
    }
    lostOutput_ = nullptr;
    std::vector<Output> outputs = listPorts(lister_.get());
    closePorts([&](std::size_t index) {
        return index >= outputs.size() || index >= outputs_.size() || outputs[index].name != outputs_[index].name ||
               !ids.contains(outputs[index].id);
    });
    outputs_ = std::move(outputs);
    ports_.resize(std::max(ports_.size(), outputs_.size()));
    connectAgain();
}

/// The port that one kept open goes to may have started again under its name, or a patchbay may have cut the
/// connection. Asking for it again costs a round trip to the MIDI system, and leaves one that holds as it is.
void RtMidiBackend::connectAgain() {
    const platform::StreamDiversion quiet(stderr); // A MIDI system that cannot do so for an open port says so.
    for (unsigned index = 0; index < outputs_.size(); ++index) {
        if (isOpen(ports_[index])) {
            ports_[index]->openPort(index, portName);
        }
    }
}

/// The list of a server that has gone is the last that it had.
std::vector<AMidiBackend::Output> RtMidiBackend::lookForOutputs() {
    if (!lister_) {
        lister_ = connectToFirstApiWithPorts();
    }
    return listPorts(lister_.get());
}

/// What is queued for a port is lost when it closes before JACK has taken it.
void RtMidiBackend::closePorts(const std::function<bool(std::size_t index)>& isToClose) {
    bool isSettled = false;
    for (std::size_t index = 0; index < ports_.size(); ++index) {
        if (isOpen(ports_[index]) && isToClose(index)) {
            if (!std::exchange(isSettled, true)) {
                std::this_thread::sleep_for(settlingTime);
            }
            ports_[index]->closePort();
        }
    }
}

RtMidiOut& RtMidiBackend::getPort(int index) {
    if (index < 0 || std::cmp_greater_equal(index, outputs_.size())) {
        throw std::runtime_error("RtMidiBackend outputs: index out of bounds " + std::to_string(index));
    }
    auto& port = ports_[index];
    if (!port) {
        port = createMidiOut(static_cast<RtMidi::Api>(api_));
    }
    if (!port->isPortOpen()) {
        port->openPort(index, portName);
        std::this_thread::sleep_for(settlingTime);
    }
    return *port;
}

void RtMidiBackend::send(const Event& event, const Output& output, Milliseconds) {
    sendTo(getPort(output.port), event);
}

void RtMidiBackend::checkOutputs() {
    const auto now = std::chrono::steady_clock::now();
    if (lostOutput_ == nullptr && now < nextPortCheck_) {
        return;
    }
    nextPortCheck_ = now + portCheckPeriod;
    for (const Output& output : outputs_) {
        const auto& port = ports_[output.port];
        if (&output == lostOutput_ || (isOpen(port) && !hasPort(*port, output.name))) {
            throw std::runtime_error("the midi port " + output.id + " (" + output.name + ") has gone away");
        }
    }
}

void RtMidiBackend::panic() {
    for (const auto& port : ports_) {
        for (Byte channel = 0; isOpen(port) && channel < channelCount; ++channel) {
            Event allNotesOff = allNotesOff_; // A new event would take a number, as a compilation beside may do.
            allNotesOff.channel = channel;
            sendTo(*port, allNotesOff);
        }
    }
}

void RtMidiBackend::tearDown() {
    const bool wasInUse = std::ranges::any_of(ports_, isOpen);
    if (wasInUse) {
        std::this_thread::sleep_for(settlingTime);
    }
    for (const Output& output : outputs_) {
        // The port may have gone away since it was last checked.
        const auto& port = ports_[output.port];
        if (isOpen(port) && (!hasPort(*port, output.name) || !closesInTime(*port))) {
            lostOutput_ = &output;
        }
    }
    if (!wasInUse || lostOutput_) {
        std::ranges::fill(ports_, nullptr);
        lister_ = nullptr;
    }
}

void RtMidiBackend::releaseAll() {
    std::ranges::fill(ports_, nullptr);
    lister_ = nullptr;
}

} // namespace app
