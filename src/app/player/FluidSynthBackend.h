#pragma once

#include "app/player/AMidiBackend.h"
#include "app/player/FluidSynth.h"

namespace app {

/// One synthesiser for each SoundFont, whose path is the id of its output. Tearing them down is what silences them.
class FluidSynthBackend : public AMidiBackend {
public:
    void addSynth(const std::string& soundFontPath) { fluidSynths_.try_emplace(soundFontPath, soundFontPath); }

    std::vector<Output> getOutputs() const override;
    void seek(Milliseconds elapsed) override;
    void send(const com::midi::Event& event, const Output& output, Milliseconds elapsed) override {
        fluidSynths_.at(output.id).sendAt(event, elapsed);
    }
    void flush() override;
    Milliseconds getDelay(const Output& output, Milliseconds elapsed) override {
        return fluidSynths_.at(output.id).getDelay(elapsed);
    }
    Milliseconds getTail() const override;
    void checkOutputs() override;
    void tearDown() override { fluidSynths_.clear(); }

private:
    std::map<std::string, FluidSynth> fluidSynths_;
};

} // namespace app
