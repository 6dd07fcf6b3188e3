#pragma once

#include "com/midi/Event.h"

#include <map>

namespace app {

/// FluidSynth's sequencer plays the events of one millisecond in any order, except that note-ons come last. A very
/// short note would stick, and of two volumes either might hold. This spaces events out so that the order is certain.
class SequencerSchedule {
public:
    struct Entry {
        com::midi::Event event;
        std::int64_t time = 0; ///< On the sequencer's clock.
    };

    /// A setting replaces one that it would overwrite anyway, and that has not been taken yet.
    void add(const com::midi::Event& event, std::int64_t time);

    /// What was added since the last call, each event at most a few milliseconds off its time.
    std::vector<Entry> take();

    /// The time for a reset of the sequencer, no earlier than the one given: after everything taken so far, and before
    /// everything added later. Call it when all has been taken.
    std::int64_t makeRoomForReset(std::int64_t earliest);

private:
    std::vector<Entry> notes_;
    std::vector<Entry> settings_;
    std::map<int, std::int64_t> latestTimes_; ///< For each key and each setting.
    std::int64_t earliestTime_ = 0;
};

} // namespace app
