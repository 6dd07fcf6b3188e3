#include "app/player/FluidSynthBackend.h"

namespace app {

std::vector<AMidiBackend::Output> FluidSynthBackend::getOutputs() const {
    std::vector<Output> outputs;
    for (const auto& [path, synth] : fluidSynths_) {
        outputs.push_back({.id = path, .name = path});
    }
    return outputs;
}

void FluidSynthBackend::seek(Milliseconds elapsed) {
    for (auto& [path, synth] : fluidSynths_) {
        synth.seek(elapsed);
    }
}

void FluidSynthBackend::flush() {
    for (auto& [path, synth] : fluidSynths_) {
        synth.flush();
    }
}

Milliseconds FluidSynthBackend::getTail() const {
    constexpr Milliseconds ringOut{300}; // For the driver's buffer, and for the last note to die away without a click.
    return fluidSynths_.empty() ? Milliseconds() : FluidSynth::lead + ringOut;
}

void FluidSynthBackend::checkOutputs() {
    for (auto& [path, synth] : fluidSynths_) {
        synth.checkOutput();
    }
}

} // namespace app
