#include "app/player/SequencerSchedule.h"

namespace app {
namespace {

using namespace com::midi;

/// The same number for two events whose order matters: those of one key, or of one setting.
int subjectOf(const Event& event) {
    const EventType type = event.isNote() ? EventType::NoteOn : event.eventType;
    const bool isNumbered = event.isNote() || type == EventType::Controller || type == EventType::KeyPressure;
    return static_cast<int>(type) << 16 | (isNumbered ? event.keyAndChannel() : event.getChannel());
}

} // namespace

void SequencerSchedule::add(const Event& event, std::int64_t time) {
    if (event.isNote()) {
        notes_.push_back({event, time});
    } else {
        // A bank must have been selected before its program is.
        const std::int64_t headStart = event.eventType == EventType::Controller ? 1 : 0;
        settings_.insert_or_assign(subjectOf(event), Entry{event, time - headStart});
    }
}

std::vector<SequencerSchedule::Entry> SequencerSchedule::take() {
    std::vector<Entry> entries;
    for (const auto& [subject, setting] : settings_) {
        entries.push_back(setting);
    }
    entries.insert(entries.end(), notes_.begin(), notes_.end());
    settings_.clear();
    notes_.clear();

    for (auto& [event, time] : entries) {
        std::int64_t& latest = latestTimes_[subjectOf(event)];
        time = latest = std::max(time, event.eventType == EventType::NoteOn ? latest : latest + 1);
    }
    return entries;
}

} // namespace app
