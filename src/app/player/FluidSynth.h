#pragma once

#include "app/player/ITimer.h"
#include "app/player/SequencerSchedule.h"

#include <filesystem>
#include <memory>

namespace app {

/// One synthesiser with one SoundFont, playing on the machine's audio output. It can serve one playback after another.
class FluidSynth {
public:
    /// Events sound this long after their time, so that a late tick is not heard.
    static constexpr Milliseconds lead{500};

    explicit FluidSynth(const std::string& soundFontPath);
    ~FluidSynth();

    /// Whether the SoundFont's file is still the one that was loaded.
    bool isUpToDate() const;

    /// Declares that this time of the playback is now.
    void seek(Milliseconds elapsed);
    /// The event reaches the synthesiser with the next flush.
    void sendAt(const com::midi::Event& event, Milliseconds elapsed);
    void flush();
    /// Once it has sounded what it has been given, it is as a new one: every voice silent, every setting as at first.
    void startAfresh();

    /// Throws when the audio output has taken no samples for many calls in a row.
    void checkOutput();

private:
    class Engine;

    std::string soundFontPath_;
    std::filesystem::file_time_type soundFontVersion_;
    std::unique_ptr<Engine> engine_;
    SequencerSchedule schedule_;
    Milliseconds timeOffset_{}; ///< From playback time to the sequencer's clock, which never rewinds.
    Milliseconds checkedClock_{};
    int checksAtStandstill_ = 0;
};

} // namespace app
