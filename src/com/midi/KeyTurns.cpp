#include "com/midi/KeyTurns.h"

#include "com/midi/FileFormat.h"

#include <limits>
#include <queue>
#include <string>
#include <unordered_map>

namespace com::midi {
namespace {

/// Where an event stands among the sorted events of the tracks.
struct Place {
    std::size_t track;
    std::size_t index;
};

/// What a synthesiser hears of one key: it sounds from a strike until a note-off or a silent note-on ends it.
struct Key {
    int holders = 0;         ///< The notes that hold it, of the events seen so far.
    Event* strike = nullptr; ///< The note-on that struck it last.
    /// The note-offs and silent note-ons of the tick at which it was ended last, where they stand.
    std::vector<Place> ends;
};

/// What a synthesiser is to get of a note event.
enum class Heard { Nothing, TheEvent, ANoteOffAndTheEvent };

/// Counts the notes that hold the key. A silent note, whose note-on has no velocity and so is a note-off to a
/// synthesiser, holds no key and ends none that sounds. A note-on at the tick of the one that struck the key last only
/// makes that one as loud as itself, if it is louder.
Heard hear(const Event& event, bool isSilent, Key& key) {
    if (isSilent) {
        return key.holders > 0 ? Heard::Nothing : Heard::TheEvent;
    }
    if (event.eventType == EventType::NoteOff) {
        key.holders = std::max(key.holders - 1, 0);
        return key.holders > 0 ? Heard::Nothing : Heard::TheEvent;
    }
    if (key.holders++ == 0) {
        return Heard::TheEvent;
    }
    if (tickOf(*key.strike) == tickOf(event)) {
        key.strike->parameter2 = std::max(key.strike->parameter2, event.parameter2);
        return Heard::Nothing;
    }
    return Heard::ANoteOffAndTheEvent;
}

/// The keys of every channel of each device. The tracks that name no device share one.
class Devices {
public:
    std::size_t idOf(const std::string& name) { return ids_.try_emplace(name, ids_.size() + 1).first->second; }

    Key& keyOf(std::size_t device, const Event& note) {
        if (device >= keys_.size()) {
            keys_.resize(device + 1);
        }
        if (keys_[device].empty()) {
            keys_[device].resize(keysAndChannels);
        }
        return keys_[device][note.keyAndChannel()];
    }

private:
    static constexpr std::size_t keysAndChannels = (std::size_t{std::numeric_limits<Byte>::max()} + 1) * channelCount;

    std::unordered_map<std::string, std::size_t> ids_;
    std::vector<std::vector<Key>> keys_;
};

/// Walks the notes of all tracks as a synthesiser gets them: by tick of the file, the ends of keys before the strikes,
/// and otherwise as they stand in their tracks, track by track. Each note is heard on the device that its track names
/// at that point.
class KeyTurns {
public:
    KeyTurns(std::span<const std::shared_ptr<Track>> tracks, const SilentEnds& silentEnds)
        : tracks_(tracks), silentEnds_(silentEnds), next_(tracks.size()), deviceOf_(tracks.size()),
          edits_(tracks.size()) {}

    void run() {
        for (std::size_t track = 0; track < tracks_.size(); ++track) {
            queueNextNote(track);
        }
        while (!queue_.empty()) {
            const std::size_t track = queue_.top().track;
            queue_.pop();
            hear({track, next_[track]++});
            queueNextNote(track);
        }
        for (std::size_t track = 0; track < tracks_.size(); ++track) {
            tracks_[track]->events.apply(std::move(edits_[track]));
        }
    }

private:
    using Edits = EventContainer::Edits;

    /// A silent note-on is a note-off to a synthesiser.
    struct Due {
        Ticks tick;
        bool isSoundingNoteOn;
        std::size_t track;

        auto operator<=>(const Due&) const = default;
    };

    Event& eventAt(Place place) { return tracks_[place.track]->events[place.index]; }

    /// Passes over the settings before the track's next note, and takes the device that they name.
    void queueNextNote(std::size_t track) {
        EventContainer& events = tracks_[track]->events;
        std::size_t& next = next_[track];
        for (; next < events.size() && !events[next].isNote(); ++next) {
            const Event& event = events[next];
            if (event.eventType == EventType::MetaEvent && event.metaEventType() == MetaEventType::CustomMetaEvent) {
                const auto [type, name] = Event::decodeCustomMetaData(event.metaData());
                deviceOf_[track] = type == CustomMetaData::SetDevice ? devices_.idOf(name) : deviceOf_[track];
            }
        }
        if (next < events.size()) {
            const Event& note = events[next];
            queue_.push({tickOf(note), note.eventType == EventType::NoteOn && note.parameter2 > 0, track});
        }
    }

    void hear(Place place) {
        Event& event = eventAt(place);
        Key& key = devices_.keyOf(deviceOf_[place.track], event);
        const bool isNoteOn = event.eventType == EventType::NoteOn;
        const bool isSilent = isNoteOn ? event.parameter2 == 0 : silentEnds_[place.track].contains(event.id);
        Edits& edits = edits_[place.track];
        switch (midi::hear(event, isSilent, key)) {
        case Heard::Nothing:
            edits.drops.push_back(place.index);
            return;
        case Heard::ANoteOffAndTheEvent:
            edits.insertions.emplace_back(place.index, noteOffOf(event));
            break;
        case Heard::TheEvent:
            if (isNoteOn && !isSilent) {
                takeOverEnds(key, place);
            }
            break;
        }
        if (isNoteOn && !isSilent) {
            key.strike = &event;
        } else {
            noteEnd(key, place);
        }
    }

    void noteEnd(Key& key, Place end) {
        if (!key.ends.empty() && tickOf(eventAt(key.ends.front())) != tickOf(eventAt(end))) {
            key.ends.clear();
        }
        key.ends.push_back(end);
    }

    /// A key that another track ends at the tick of a note-on is ended in the note-on's track, just before it.
    void takeOverEnds(Key& key, Place noteOn) {
        const Event& note = eventAt(noteOn);
        for (const Place end : key.ends) {
            if (end.track != noteOn.track && tickOf(eventAt(end)) == tickOf(note)) {
                Event moved = eventAt(end);
                moved.absPosition = note.absPosition;
                edits_[end.track].drops.push_back(end.index);
                edits_[noteOn.track].insertions.emplace_back(noteOn.index, std::move(moved));
            }
        }
        key.ends.clear();
    }

    static Event noteOffOf(const Event& noteOn) {
        Event noteOff = noteOn;
        noteOff.eventType = EventType::NoteOff;
        noteOff.parameter2 = 0;
        return noteOff;
    }

    std::span<const std::shared_ptr<Track>> tracks_;
    const SilentEnds& silentEnds_;
    std::vector<std::size_t> next_; ///< For each track, the index of its next event to be heard.
    std::vector<std::size_t> deviceOf_;
    std::vector<Edits> edits_;
    Devices devices_;
    std::priority_queue<Due, std::vector<Due>, std::greater<>> queue_;
};

} // namespace

void letKeysTakeTurns(std::span<const std::shared_ptr<Track>> tracks, const SilentEnds& silentEnds) {
    KeyTurns(tracks, silentEnds).run();
}

} // namespace com::midi
