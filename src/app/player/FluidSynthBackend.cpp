#include "app/player/FluidSynthBackend.h"

namespace app {

void FluidSynthBackend::useSoundFonts(const std::set<std::string>& paths) {
    // The old ones go first, so that an audio output that takes one client at a time is free for the new ones.
    std::erase_if(fluidSynths_, [&](const auto& entry) {
        const auto& [path, synth] = entry;
        return !paths.contains(path) || !synth.isUpToDate();
    });
    for (const std::string& path : paths) {
        fluidSynths_.try_emplace(path, path);
    }
}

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

void FluidSynthBackend::tearDown() {
    for (auto synth = fluidSynths_.begin(); synth != fluidSynths_.end();) {
        try {
            synth->second.startAfresh();
            ++synth;
        } catch (const std::exception&) {
            // It might sound on into the next playback, and so is silenced by its end.
            synth = fluidSynths_.erase(synth);
        }
    }
}

} // namespace app
