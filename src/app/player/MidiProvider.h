#pragma once

#include "com/midi/Midi.h"

#include <boost/range/iterator_range_core.hpp>

namespace app {

/// Hands out the events of a sealed model, each once, as far as the caller has got in each track.
class MidiProvider {
public:
    using Events = boost::iterator_range<com::midi::EventContainer::ConstIterator>;

    /// Nothing beyond the end is ever handed out.
    MidiProvider(const com::midi::Midi& midi, com::Ticks end) : midi_(midi), end_(end) { reset(); }

    std::size_t getTrackCount() const { return nextEvents_.size(); }
    void reset() { nextEvents_.assign(midi_.trackList().size(), 0); }

    /// The track's next events, up to and including the position.
    Events getEvents(std::size_t track, com::Ticks position);
    /// The same, but never without the settings at 0, among which are all that cropping has moved there.
    Events getEarlierEvents(std::size_t track, com::Ticks position);
    /// See EventContainer::timeOf.
    com::Ticks timeOf(std::size_t track, const com::midi::Event& event) const {
        return midi_.trackList()[track]->events.timeOf(event);
    }

private:
    template <class IsDue>
    Events takeWhile(std::size_t track, const IsDue& isDue);

    const com::midi::Midi& midi_;
    com::Ticks end_;
    std::vector<std::ptrdiff_t> nextEvents_;
};

} // namespace app
