/*
 * Cuts a track's event list into consecutive ranges. Both getters hand takeWhile a test, and it
 * moves that track's cursor past what it returns, so nothing comes twice before a reset.
 */
#include "app/player/MidiProvider.h"

namespace app {

using com::midi::Event;

template <class IsDue>
MidiProvider::Events MidiProvider::takeWhile(std::size_t track, const IsDue& isDue) {
    const com::midi::EventContainer& events = midi_.trackList()[track]->events;
    const auto isLater = [&](const Event& event) { return event.absPosition > end_ || !isDue(event); };
    const auto first = events.begin() + nextEvents_[track];
    // Stops at the first event that is not due; when that is the next one, the range is empty and
    // the cursor stays.
    const auto last = std::find_if(first, events.end(), isLater);
    nextEvents_[track] = last - events.begin();
    return {first, last};
}

MidiProvider::Events MidiProvider::getEvents(std::size_t track, com::Ticks position) {
    return takeWhile(track, [=](const Event& event) { return event.absPosition <= position; });
}

MidiProvider::Events MidiProvider::getEarlierEvents(std::size_t track, com::Ticks position) {
    return takeWhile(track, [=](const Event& event) {
        // Holds even for position -1, which a seek to 0 asks for.
        return event.absPosition <= position || (event.absPosition == 0 && !event.isNote());
    });
}

} // namespace app
