#include "app/player/MidiProvider.h"

namespace app {

std::span<const com::midi::Event> MidiProvider::getEvents(std::size_t track, com::Ticks position) {
    const com::midi::EventContainer& events = midi_.trackList()[track]->events;
    const auto rest = std::span(events.begin(), events.end()).subspan(nextEvents_[track]);
    const auto isLater = [limit = std::min(position, end_)](const auto& event) { return event.absPosition > limit; };
    const std::span due(rest.begin(), std::ranges::find_if(rest, isLater));
    nextEvents_[track] += due.size();
    return due;
}

} // namespace app
