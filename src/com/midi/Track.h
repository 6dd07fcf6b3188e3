#pragma once

#include "com/midi/Event.h"
#include "platform/Memory.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace com::midi {

struct MidiConfig {
    bool skipMetaEvents = false;
};

/// The events of one track: in the order added, until the model is sealed.
class EventContainer {
public:
    using Iterator = std::pmr::deque<Event>::iterator;
    using ConstIterator = std::pmr::deque<Event>::const_iterator;
    /// For each event the index of its partner, or noPartner.
    using Partners = std::vector<std::size_t>;
    static constexpr std::size_t noPartner = -1;

    const MidiConfig* midiConfig = nullptr; ///< That of the model, once the track has been added to one.

    /// A position below 0 is held at 0, and one that is not finite is an error, as is one that lies further after
    /// every event so far than a file can hold.
    void add(Event&& event);
    void add(const Event& event) { add(Event(event)); }

    auto begin() { return events_.begin(); }
    auto end() { return events_.end(); }
    auto begin() const { return events_.begin(); }
    auto end() const { return events_.end(); }
    Event& operator[](std::size_t index) { return events_[index]; }
    const Event& operator[](std::size_t index) const { return events_[index]; }
    std::size_t size() const { return events_.size(); }
    bool empty() const { return events_.empty(); }

    /// Takes back an event that was added, if it is there. Looks from the latest back.
    void remove(EventId id);

    /// Pairs every note-off with the latest note-on before it that has its key and channel and is still unpaired.
    Partners pairNotes() const;

    /// See Midi::crop.
    void crop(Ticks begin, Ticks end);
    /// The event's position, but negative for a setting that cropping has moved up to 0: how long ago it was made.
    Ticks timeOf(const Event& event) const;

    /// The note-offs of the notes whose note-on has no velocity. Only the order added pairs them rightly.
    std::unordered_set<EventId> endsOfSilentNotes() const;

    /// Brings the events into playing order. Of two that are equal in it, the one added later stays later.
    void sort();

    /// Changes to the sorted events, by their index among them.
    struct Edits {
        std::vector<std::size_t> drops;
        /// Each to be put before the event at its index, or after the last one at the size; in the order of the index.
        std::vector<std::pair<std::size_t, Event>> insertions;
    };
    void apply(Edits&& edits);

    /// The bytes of the sorted events in a file. Throws when a file cannot hold them.
    std::size_t byteSize() const;

private:
    // A vector that grows in steps would touch twice the memory.
    std::pmr::deque<Event> events_{platform::bulkMemory()};
    Ticks latest_ = 0; ///< Of the events added.
    std::unordered_map<EventId, Ticks> timesBeforeBegin_;
};

class Track {
public:
    EventContainer events;

    /// Writes the track chunk of a standard MIDI file, which ends at the tick, and returns its size.
    std::size_t write(std::span<Byte> buffer, Ticks endTick) const;
};

} // namespace com::midi
