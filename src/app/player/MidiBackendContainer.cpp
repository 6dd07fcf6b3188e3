/*
 * Merges what the backends report and finds the backend behind an output by its id, through an
 * index filled at the first lookup.
 */
#include "app/player/MidiBackendContainer.h"

#include "com/Lookup.h"

#include <stdexcept>

namespace app {

std::vector<AMidiBackend::Output> MidiBackendContainer::getOutputs() const {
    std::vector<Output> outputs;
    for (AMidiBackend* backend : backends_) {
        std::ranges::move(backend->getOutputs(), std::back_inserter(outputs));
    }
    return outputs;
}

std::vector<AMidiBackend::Output> MidiBackendContainer::lookForOutputs() {
    std::vector<Output> outputs;
    for (AMidiBackend* backend : backends_) {
        std::ranges::move(backend->lookForOutputs(), std::back_inserter(outputs));
    }
    return outputs;
}

// The backends sound side by side, so the longest tail covers the others: 0 ms and 800 ms give 800
// ms, and without backends it is zero.
Milliseconds MidiBackendContainer::getTail() const {
    Milliseconds longest{};
    for (AMidiBackend* backend : backends_) {
        longest = std::max(longest, backend->getTail());
    }
    return longest;
}

void MidiBackendContainer::buildOutputIndex() {
    for (AMidiBackend* backend : backends_) {
        for (const Output& output : backend->getOutputs()) {
            // When two backends list the same id, the one added later gets its events.
            outputIndex_[output.id] = backend;
        }
    }
}

AMidiBackend& MidiBackendContainer::backendOf(const Output& output) {
    if (outputIndex_.empty()) {
        buildOutputIndex();
    }
    AMidiBackend** backend = com::lookUp(outputIndex_, output.id);
    if (backend == nullptr) {
        throw std::runtime_error("unexcpected midi backend error");
    }
    return **backend;
}

} // namespace app
