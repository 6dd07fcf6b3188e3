#pragma once

#include "com/midi/Midi.h"

#include <boost/range/iterator_range_core.hpp>

#include <unordered_set>

namespace app {

/// Hands out the events of a sealed model, each once, as far as the caller has got in each track.
class MidiProvider {
public:
    using Events = boost::iterator_range<com::midi::EventContainer::ConstIterator>;

    /// Nothing beyond the end is ever handed out.
    MidiProvider(const com::midi::Midi& midi, com::Ticks end) : midi_(midi), end_(end) { reset(); }

    std::size_t getTrackCount() const { return nextEvents_.size(); }
    void reset() {
        nextEvents_.assign(midi_.trackList().size(), 0);
        cutNoteOffs_.clear();
    }

    /// The track's next events, up to and including the position.
    Events getEvents(std::size_t track, com::Ticks position);
    /// The same, but never without the settings at 0, among which are all that cropping has moved there. They are
    /// passed over, and the notes among them are cut away whole, as cropping does: see isCut.
    Events getEarlierEvents(std::size_t track, com::Ticks position);
    /// Whether the event is the note-off of a note that getEarlierEvents has cut away since the last reset. Sent, it
    /// would end another note of its key, or none.
    bool isCut(const com::midi::Event& event) const { return !cutNoteOffs_.empty() && cutNoteOffs_.contains(&event); }
    /// See EventContainer::timeOf.
    com::Ticks timeOf(std::size_t track, const com::midi::Event& event) const {
        return midi_.trackList()[track]->events.timeOf(event);
    }

private:
    template <class IsDue>
    Events takeWhile(std::size_t track, const IsDue& isDue);

    void cutNotesBefore(std::size_t track, std::size_t next);

    const com::midi::Midi& midi_;
    com::Ticks end_;
    std::vector<std::ptrdiff_t> nextEvents_;
    std::unordered_set<const com::midi::Event*> cutNoteOffs_;
};

} // namespace app
