#pragma once

#include "app/player/AMidiBackend.h"
#include "app/player/FluidSynth.h"

#include <set>

namespace app {

/// One synthesiser for each SoundFont, whose path is the id of its output. They serve one playback after another, so
/// that a save waits neither for a SoundFont to load nor for an audio output to open.
class FluidSynthBackend : public AMidiBackend {
public:
    /// Keeps the synthesisers for these SoundFonts, unless a file has changed since it was loaded, and makes the
    /// others.
    void useSoundFonts(const std::set<std::string>& paths);
    /// Ends every synthesiser, which silences it at once.
    void releaseAll() { fluidSynths_.clear(); }

    std::vector<Output> getOutputs() const override;
    void seek(Milliseconds elapsed) override;
    void send(const com::midi::Event& event, const Output& output, Milliseconds elapsed) override {
        fluidSynths_.at(output.id).sendAt(event, elapsed);
    }
    void flush() override;
    Milliseconds getTail() const override;
    void checkOutputs() override;
    /// Each sounds what it has been given, and then starts afresh.
    void tearDown() override;

private:
    std::map<std::string, FluidSynth> fluidSynths_;
};

} // namespace app
