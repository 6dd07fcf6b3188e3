#include "app/player/MidiProvider.h"

namespace app {

using com::midi::Event;
using com::midi::EventType;

template <class IsDue>
MidiProvider::Events MidiProvider::takeWhile(std::size_t track, const IsDue& isDue) {
    const com::midi::EventContainer& events = midi_.trackList()[track]->events;
    const auto isLater = [&](const Event& event) { return event.absPosition > end_ || !isDue(event); };
    const auto first = events.begin() + nextEvents_[track];
    const auto last = std::find_if(first, events.end(), isLater);
    nextEvents_[track] = last - events.begin();
    return {first, last};
}

MidiProvider::Events MidiProvider::getEvents(std::size_t track, com::Ticks position) {
    return takeWhile(track, [=](const Event& event) { return event.absPosition <= position; });
}

MidiProvider::Events MidiProvider::getEarlierEvents(std::size_t track, com::Ticks position) {
    Events passed = takeWhile(track, [=](const Event& event) {
        return event.absPosition <= position || (event.absPosition == 0 && !event.isNote());
    });
    cutNotesBefore(track, nextEvents_[track]);
    return passed;
}

/// Only where a note has been passed over are the notes paired, which a loop that starts at 0 never needs.
void MidiProvider::cutNotesBefore(std::size_t track, std::size_t next) {
    const com::midi::EventContainer& events = midi_.trackList()[track]->events;
    const auto isNoteOn = [](const Event& event) { return event.eventType == EventType::NoteOn; };
    if (std::none_of(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(next), isNoteOn)) {
        return;
    }
    const com::midi::EventContainer::Partners partners = events.pairNotes();
    for (std::size_t index = 0; index < next; ++index) {
        if (isNoteOn(events[index]) && partners[index] != com::midi::EventContainer::noPartner &&
            partners[index] >= next) {
            cutNoteOffs_.insert(&events[partners[index]]);
        }
    }
}

} // namespace app
