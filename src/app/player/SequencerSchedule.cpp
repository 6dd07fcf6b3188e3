/*
 * Collects notes and settings apart; take joins them, settings first, and delays events of one
 * subject that would collide, while makeRoomForReset starts a new stretch of time behind them.
 */
#include "app/player/SequencerSchedule.h"

#include "app/player/SettingsInForce.h"

#include <utility>

namespace app {

using namespace com::midi;

void SequencerSchedule::add(const Event& event, std::int64_t time) {
    if (event.isNote()) {
        notes_.push_back({event, time});
    } else {
        // A bank must have been selected before its program is.
        const std::int64_t headStart = event.eventType == EventType::Controller ? 1 : 0;
        settings_.push_back({event, time - headStart});
    }
}

std::vector<SequencerSchedule::Entry> SequencerSchedule::take() {
    std::vector<Entry> entries = std::exchange(settings_, {});
    keepSettingsInForce(entries);
    entries.insert(entries.end(), notes_.begin(), notes_.end());
    notes_.clear();

    for (auto& [event, time] : entries) {
        std::int64_t& latest = latestTimes_[subjectOf(event)];
        // A note-on and its note-off both at 10 become 10 and 11; a further note-on at 11 may stay
        // there.
        time = latest = std::max({time, earliestTime_, event.eventType == EventType::NoteOn ? latest : latest + 1});
    }
    return entries;
}

std::int64_t SequencerSchedule::makeRoomForReset(std::int64_t earliest) {
    std::int64_t reset = earliest;
    for (const auto& [subject, latest] : std::exchange(latestTimes_, {})) {
        reset = std::max(reset, latest + 1);
    }
    // With 104 as the latest time and 100 asked for, the reset gets 105 and later events start at
    // 106, so the emptied map is not missed.
    earliestTime_ = reset + 1;
    return reset;
}

} // namespace app
