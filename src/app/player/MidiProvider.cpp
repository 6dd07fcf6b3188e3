#include "app/player/MidiProvider.h"

namespace app {

MidiProvider::Events MidiProvider::getEvents(std::size_t track, com::Ticks position) {
    const com::midi::EventContainer& events = midi_.trackList()[track]->events;
    const auto isLater = [limit = std::min(position, end_)](const auto& event) { return event.absPosition > limit; };
    const auto first = events.begin() + nextEvents_[track];
    const auto last = std::find_if(first, events.end(), isLater);
    nextEvents_[track] = last - events.begin();
    return {first, last};
}

} // namespace app
