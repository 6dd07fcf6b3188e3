/*
 * Lets a caller drive a list of backends through the interface of one. Opening and sending look up
 * a single backend by output id, while the other overrides run over the list in the order of
 * adding.
 */
#pragma once

#include "app/player/AMidiBackend.h"

#include <unordered_map>

namespace app {

/// Several backends as one: what concerns an output goes to the backend that has it, and all else to all.
class MidiBackendContainer : public AMidiBackend {
public:
    void addBackend(AMidiBackend& backend) { backends_.push_back(&backend); }

    std::vector<Output> getOutputs() const override;
    std::vector<Output> lookForOutputs() override;
    void open(const Output& output) override { backendOf(output).open(output); }
    void seek(Milliseconds elapsed) override { tellAll(&AMidiBackend::seek, elapsed); }
    void send(const com::midi::Event& event, const Output& output, Milliseconds elapsed) override {
        backendOf(output).send(event, output, elapsed);
    }
    void flush() override { tellAll(&AMidiBackend::flush); }
    Milliseconds getTail() const override;
    void checkOutputs() override { tellAll(&AMidiBackend::checkOutputs); }
    void panic() override { tellAll(&AMidiBackend::panic); }
    void tearDown() override { tellAll(&AMidiBackend::tearDown); }
    void handOver() override { tellAll(&AMidiBackend::handOver); }

private:
    // The member pointer still dispatches virtually, so each backend's own override runs; an
    // exception from one leaves those after it untold.
    template <class Operation, class... Values>
    void tellAll(Operation operation, Values... values) {
        for (AMidiBackend* backend : backends_) {
            (backend->*operation)(values...);
        }
    }

    AMidiBackend& backendOf(const Output& output);
    void buildOutputIndex();

    // Not owned, so each backend must outlive its use here.
    std::vector<AMidiBackend*> backends_;
    // Once it has entries it is not rebuilt, so add every backend before the first open or send.
    std::unordered_map<std::string, AMidiBackend*> outputIndex_;
};

} // namespace app
