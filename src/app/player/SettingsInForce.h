#pragma once

#include "com/midi/Event.h"

#include <unordered_set>

namespace app {

/// The same number for two events whose order matters: those of one key, or of one setting.
inline int subjectOf(const com::midi::Event& event) {
    using com::midi::EventType;
    const EventType type = event.isNote() ? EventType::NoteOn : event.eventType;
    const bool isNumbered = event.isNote() || type == EventType::Controller || type == EventType::KeyPressure;
    return static_cast<int>(type) << 16 | (isNumbered ? event.keyAndChannel() : event.getChannel());
}

/// Of the settings for one output, each an entry's `event`, drops those that a later one overwrites. The others keep
/// their order, so a bank stays before its program.
template <class Entry>
void keepSettingsInForce(std::vector<Entry>& settings) {
    std::unordered_set<int> subjects;
    std::vector<Entry> latestFirst;
    for (auto entry = settings.rbegin(); entry != settings.rend(); ++entry) {
        if (subjects.insert(subjectOf(entry->event)).second) {
            latestFirst.push_back(*entry);
        }
    }
    settings.assign(latestFirst.rbegin(), latestFirst.rend());
}

} // namespace app
