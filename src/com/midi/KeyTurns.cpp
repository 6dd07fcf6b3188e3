#include "com/midi/KeyTurns.h"

#include "com/midi/FileFormat.h"

#include <limits>
#include <numeric>
#include <queue>
#include <string>
#include <tuple>
#include <unordered_map>

namespace com::midi {
namespace {

/// A note-off or silent note-on that ended a key, and where it stands.
struct End {
    Event* event;
    std::size_t track;
    std::size_t index;
};

/// What a synthesiser hears of one key: it sounds from a strike until a note-off or a silent note-on ends it.
struct Key {
    int holders = 0;         ///< The notes that hold it, of the events seen so far.
    Event* strike = nullptr; ///< The note-on that struck it last.
    Ticks endTick = -1;      ///< At which it was ended last.
    std::vector<End> ends;   ///< All that ended it at that tick, of tracks that share their keys with others.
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
            keys_[device].resize(Event::keyAndChannelCount);
        }
        return keys_[device][note.keyAndChannel()];
    }

private:
    std::unordered_map<std::string, std::size_t> ids_;
    std::vector<std::vector<Key>> keys_;
};

/// Where the walk through a track stands.
struct Cursor {
    EventContainer::Iterator next;
    EventContainer::Iterator end;
    std::size_t index = 0;  ///< Of the next event.
    std::size_t device = 0; ///< That the track names there.
};

/// Walks the notes of the tracks as a synthesiser gets them: by tick of the file, the ends of keys before the strikes,
/// and otherwise as they stand in their tracks, track by track. Each note is heard on the device that its track names
/// at that point. Only tracks that play on one device and channel are walked together.
class KeyTurns {
public:
    KeyTurns(std::span<const std::shared_ptr<Track>> tracks, const SilentEnds& silentEnds)
        : tracks_(tracks), silentEnds_(silentEnds), cursors_(tracks.size()), edits_(tracks.size()) {}

    void run() {
        for (const std::vector<std::size_t>& group : groupsThatShareKeys()) {
            walk(group);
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

        auto order() const { return std::tie(tick, isSoundingNoteOn, track); }
        friend bool operator<(const Due& left, const Due& right) { return left.order() < right.order(); }
        friend bool operator>(const Due& left, const Due& right) { return right < left; }
    };

    /// The tracks whose notes can meet at a key, each in the order of the tracks: those that play on a device and
    /// channel together, and those that play with them on another.
    std::vector<std::vector<std::size_t>> groupsThatShareKeys() {
        std::vector<std::size_t> leaders(tracks_.size());
        std::iota(leaders.begin(), leaders.end(), 0);
        const auto leaderOf = [&](std::size_t track) {
            while (leaders[track] != track) {
                track = leaders[track] = leaders[leaders[track]];
            }
            return track;
        };
        std::unordered_map<std::size_t, std::size_t> firstTrackOnChannel;
        for (std::size_t track = 0; track < tracks_.size(); ++track) {
            std::size_t device = 0;
            std::size_t channel = std::numeric_limits<std::size_t>::max();
            for (const Event& event : tracks_[track]->events) {
                if (!event.isNote()) {
                    device = deviceNamedBy(event, device);
                } else if (const std::size_t played = device * channelCount + event.getChannel(); played != channel) {
                    channel = played;
                    const std::size_t first = firstTrackOnChannel.try_emplace(channel, track).first->second;
                    leaders[leaderOf(track)] = leaderOf(first);
                }
            }
        }
        std::vector<std::vector<std::size_t>> groups(tracks_.size());
        for (std::size_t track = 0; track < tracks_.size(); ++track) {
            groups[leaderOf(track)].push_back(track);
        }
        std::erase_if(groups, [](const auto& group) { return group.empty(); });
        return groups;
    }

    std::size_t deviceNamedBy(const Event& event, std::size_t device) {
        if (event.eventType != EventType::MetaEvent || event.metaEventType() != MetaEventType::CustomMetaEvent) {
            return device;
        }
        const auto [type, name] = Event::decodeCustomMetaData(event.metaData());
        return type == CustomMetaData::SetDevice ? devices_.idOf(name) : device;
    }

    void walk(const std::vector<std::size_t>& group) {
        isShared_ = group.size() > 1;
        std::priority_queue<Due, std::vector<Due>, std::greater<>> queue;
        for (const std::size_t track : group) {
            EventContainer& events = tracks_[track]->events;
            cursors_[track] = {events.begin(), events.end()};
            if (passSettings(cursors_[track])) {
                queue.push(dueOf(track));
            }
        }
        while (!queue.empty()) {
            const std::size_t track = queue.top().track;
            queue.pop();
            Cursor& cursor = cursors_[track];
            bool hasNote = true;
            for (; hasNote && (queue.empty() || dueOf(track) < queue.top()); hasNote = passSettings(cursor)) {
                hear(track, cursor);
                ++cursor.next;
                ++cursor.index;
            }
            if (hasNote) {
                queue.push(dueOf(track));
            }
        }
    }

    /// Moves on to the next note, and takes the device that the settings on the way name. Returns whether there is one.
    bool passSettings(Cursor& cursor) {
        for (; cursor.next != cursor.end && !cursor.next->isNote(); ++cursor.next, ++cursor.index) {
            cursor.device = deviceNamedBy(*cursor.next, cursor.device);
        }
        return cursor.next != cursor.end;
    }

    Due dueOf(std::size_t track) const {
        const Event& note = *cursors_[track].next;
        return {tickOf(note), note.eventType == EventType::NoteOn && note.parameter2 > 0, track};
    }

    void hear(std::size_t track, const Cursor& cursor) {
        Event& event = *cursor.next;
        Key& key = devices_.keyOf(cursor.device, event);
        const bool isNoteOn = event.eventType == EventType::NoteOn;
        const bool isSilent = isNoteOn ? event.parameter2 == 0 : silentEnds_[track].contains(event.id);
        Edits& edits = edits_[track];
        switch (midi::hear(event, isSilent, key)) {
        case Heard::Nothing:
            edits.drops.push_back(cursor.index);
            return;
        case Heard::ANoteOffAndTheEvent:
            edits.insertions.emplace_back(cursor.index, noteOffOf(event));
            break;
        case Heard::TheEvent:
            if (isNoteOn && !isSilent) {
                takeOverEnds(key, event, track, cursor.index);
            }
            break;
        }
        if (isNoteOn && !isSilent) {
            key.strike = &event;
        } else {
            noteEnd(key, {&event, track, cursor.index});
        }
    }

    void noteEnd(Key& key, End end) const {
        if (const Ticks tick = tickOf(*end.event); tick != key.endTick) {
            key.endTick = tick;
            key.ends.clear();
        }
        if (isShared_) {
            key.ends.push_back(end);
        }
    }

    /// A key that another track ends at the tick of a note-on is ended in the note-on's track, just before it.
    void takeOverEnds(Key& key, const Event& noteOn, std::size_t track, std::size_t index) {
        if (key.endTick != tickOf(noteOn)) {
            return;
        }
        for (const End& end : key.ends) {
            if (end.track != track) {
                Event moved = *end.event;
                moved.absPosition = noteOn.absPosition;
                edits_[end.track].drops.push_back(end.index);
                edits_[track].insertions.emplace_back(index, std::move(moved));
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
    std::vector<Cursor> cursors_;
    std::vector<Edits> edits_;
    Devices devices_;
    bool isShared_ = false; ///< Whether the tracks walked now share their keys with others.
};

} // namespace

void letKeysTakeTurns(std::span<const std::shared_ptr<Track>> tracks, const SilentEnds& silentEnds) {
    KeyTurns(tracks, silentEnds).run();
}

} // namespace com::midi
