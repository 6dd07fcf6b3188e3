#include "com/midi/KeyTurns.h"

#include "com/midi/FileFormat.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <queue>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace com::midi {
namespace {

/// A note event, and where it stands.
struct Place {
    Event* event = nullptr;
    std::size_t track = 0;
    std::size_t index = 0;
};

/// What a synthesiser hears of one key: it sounds from a strike until the last note that holds it ends.
struct Key {
    int holders = 0;          ///< The notes that hold it, of the events seen so far.
    Place strike;             ///< The note-on that struck it last.
    std::optional<Place> end; ///< Of that strike, until it is known whether another track strikes at its tick.
    /// The events of silent notes at the tick of the last of them, of tracks that share their keys with others.
    std::vector<Place> silences;
};

/// The keys of every channel of each output. Devices that name one MIDI port or one SoundFont are one output; a device
/// without a configuration is one of its own, and the tracks that name no device share one.
class Outputs {
public:
    explicit Outputs(const DeviceConfigs& devices) : devices_(devices) {}

    std::size_t idOf(const std::string& device) {
        const DeviceConfig* config = findDeviceConfig(devices_, device);
        const auto output = config ? std::pair(static_cast<int>(config->type), config->deviceId) : std::pair(0, device);
        return ids_.try_emplace(output, ids_.size() + 1).first->second;
    }

    /// The keys of a channel are made when it first plays, since most pieces play on few.
    Key& keyOf(std::size_t output, const Event& note) {
        constexpr std::size_t keyCount = std::size_t{std::numeric_limits<Byte>::max()} + 1;
        const std::size_t channel = output * channelCount + note.getChannel();
        if (channel >= keys_.size()) {
            keys_.resize(channel + 1);
        }
        if (keys_[channel].empty()) {
            keys_[channel].resize(keyCount);
        }
        return keys_[channel][note.parameter1];
    }

private:
    const DeviceConfigs& devices_;
    std::map<std::pair<int, std::string>, std::size_t> ids_;
    std::vector<std::vector<Key>> keys_; ///< By output and channel, and then by key.
};

/// Where the walk through a track stands.
struct Cursor {
    EventContainer::Iterator next;
    EventContainer::Iterator end;
    std::size_t index = 0;  ///< Of the next event.
    std::size_t output = 0; ///< That the track plays on there.
};

/// Walks the notes of the tracks as a synthesiser gets them: by tick of the file, the ends of keys before the strikes,
/// and otherwise as they stand in their tracks, track by track. Each note is heard on the output of the device that its
/// track names at that point. Only tracks that play on one output and channel are walked together.
class KeyTurns {
public:
    KeyTurns(std::span<const std::shared_ptr<Track>> tracks, const SilentEnds& silentEnds, const DeviceConfigs& devices)
        : tracks_(tracks), silentEnds_(silentEnds), cursors_(tracks.size()), edits_(tracks.size()), outputs_(devices) {}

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

    /// The tracks whose notes can meet at a key, each in the order of the tracks: those that play on an output and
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
            std::size_t output = 0;
            std::size_t channel = std::numeric_limits<std::size_t>::max();
            for (const Event& event : tracks_[track]->events) {
                if (!event.isNote()) {
                    output = outputNamedBy(event, output);
                } else if (const std::size_t played = output * channelCount + event.getChannel(); played != channel) {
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

    std::size_t outputNamedBy(const Event& event, std::size_t output) {
        if (event.eventType != EventType::MetaEvent || event.metaEventType() != MetaEventType::CustomMetaEvent) {
            return output;
        }
        const auto [type, name] = Event::decodeCustomMetaData(event.metaData());
        return type == CustomMetaData::SetDevice ? outputs_.idOf(name) : output;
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
                hear({&*cursor.next, track, cursor.index}, outputs_.keyOf(cursor.output, *cursor.next));
                ++cursor.next;
                ++cursor.index;
            }
            if (hasNote) {
                queue.push(dueOf(track));
            }
        }
        for (Key* key : std::exchange(endedKeys_, {})) {
            settleEnd(*key, nullptr);
        }
    }

    /// Moves on to the next note, and takes the output that the settings on the way name. Returns whether there is one.
    bool passSettings(Cursor& cursor) {
        for (; cursor.next != cursor.end && !cursor.next->isNote(); ++cursor.next, ++cursor.index) {
            cursor.output = outputNamedBy(*cursor.next, cursor.output);
        }
        return cursor.next != cursor.end;
    }

    Due dueOf(std::size_t track) const {
        const Event& note = *cursors_[track].next;
        return {tickOf(note), note.eventType == EventType::NoteOn && note.parameter2 > 0, track};
    }

    void hear(const Place& note, Key& key) {
        const bool isNoteOn = note.event->eventType == EventType::NoteOn;
        if (isNoteOn ? note.event->parameter2 == 0 : silentEnds_[note.track].contains(note.event->id)) {
            hearSilence(note, key);
        } else if (isNoteOn) {
            hearStrike(note, key);
        } else {
            hearEnd(note, key);
        }
    }

    /// A silent note-on is a note-off to a synthesiser, which would end the notes that hold the key. Where tracks share
    /// the key, the end of a silent note that is left out goes with it.
    void hearSilence(const Place& note, Key& key) {
        if (!isShared_) {
            if (key.holders > 0) {
                drop(note);
            }
            return;
        }
        const bool isStart = note.event->eventType == EventType::NoteOn;
        int& leftOut = leftOutSilences_[{note.track, note.event->keyAndChannel()}];
        if (!isStart && leftOut > 0) {
            --leftOut;
            drop(note);
            return;
        }
        if (key.holders > 0) {
            leftOut += isStart ? 1 : 0;
            drop(note);
            return;
        }
        if (!key.silences.empty() && tickOf(*key.silences.front().event) != tickOf(*note.event)) {
            key.silences.clear();
        }
        key.silences.push_back(note);
    }

    /// Where another track strikes the key at the tick of a silent note's event, it comes a tick before, so that no
    /// reader can take it for the end of the strike.
    void moveSilencesBefore(const Place& strike, Key& key) {
        for (const Place& silence : std::exchange(key.silences, {})) {
            if (silence.track != strike.track && tickOf(*silence.event) == tickOf(*strike.event)) {
                drop(silence);
                Event moved = *silence.event;
                moved.absPosition = tickOf(moved) - 1;
                insertInOrder(silence.track, std::move(moved));
            }
        }
    }

    /// A note-on at the tick of the strike only makes that one as loud as itself, if it is louder.
    void hearStrike(const Place& note, Key& key) {
        settleEnd(key, &note);
        moveSilencesBefore(note, key);
        if (key.holders++ == 0) {
            key.strike = note;
            return;
        }
        Event& strike = *key.strike.event;
        if (tickOf(strike) == tickOf(*note.event)) {
            strike.parameter2 = std::max(strike.parameter2, note.event->parameter2);
            drop(note);
            return;
        }
        if (key.strike.track == note.track) {
            insert(note.track, note.index, noteOffOf(*note.event));
        } else {
            endBefore(key.strike, tickOf(*note.event));
        }
        key.strike = note;
    }

    /// Only the end of the last note that holds the key ends it; where tracks share the key, it waits to be settled. An
    /// end where no note holds the key ends nothing, and is left out where tracks share the key.
    void hearEnd(const Place& note, Key& key) {
        if (key.holders == 0) {
            if (isShared_) {
                drop(note);
            }
        } else if (--key.holders > 0) {
            drop(note);
        } else if (isShared_) {
            key.end = note;
            endedKeys_.push_back(&key);
        }
    }

    /// Puts the end of the key's strike into the strike's track: at its tick, or a tick before a strike of another
    /// track at that tick.
    void settleEnd(Key& key, const Place* nextStrike) {
        if (!key.end) {
            return;
        }
        const Place end = *std::exchange(key.end, std::nullopt);
        const Place& strike = key.strike;
        const Ticks tick = tickOf(*end.event);
        if (nextStrike && nextStrike->track != strike.track && tickOf(*nextStrike->event) == tick) {
            drop(end);
            endBefore(strike, tick);
        } else if (end.track != strike.track) {
            drop(end);
            Event moved = *end.event;
            if (nextStrike && tickOf(*nextStrike->event) == tick) {
                moved.absPosition = nextStrike->event->absPosition;
                insert(strike.track, nextStrike->index, std::move(moved));
            } else {
                insertInOrder(strike.track, std::move(moved));
            }
        }
    }

    /// Ends a strike a tick before a strike of another track, or leaves it out where it would so last no time.
    void endBefore(const Place& strike, Ticks tick) {
        if (tick - 1 <= tickOf(*strike.event)) {
            drop(strike);
            return;
        }
        Event noteOff = noteOffOf(*strike.event);
        noteOff.absPosition = tick - 1;
        insertInOrder(strike.track, std::move(noteOff));
    }

    void insertInOrder(std::size_t track, Event&& event) { insert(track, placeOf(track, event), std::move(event)); }

    /// An end that has waited for the tick after it goes in before those that came meanwhile, which are few.
    void insert(std::size_t track, std::size_t index, Event&& event) {
        auto& insertions = edits_[track].insertions;
        insertions.emplace_back(index, std::move(event));
        const auto isBefore = [](const auto& left, const auto& right) {
            return left.first != right.first ? left.first < right.first : EventCompare()(left.second, right.second);
        };
        for (auto later = std::prev(insertions.end());
             later != insertions.begin() && isBefore(*later, *std::prev(later)); --later) {
            std::iter_swap(later, std::prev(later));
        }
    }

    /// The index in the track before which the event keeps it in playing order. That is mostly just before the walk's
    /// cursor in it, and so it is looked for from there back, in ever larger steps.
    std::size_t placeOf(std::size_t track, const Event& event) const {
        const EventContainer& events = tracks_[track]->events;
        const EventCompare isBefore;
        const auto at = [&](std::size_t index) { return events.begin() + static_cast<std::ptrdiff_t>(index); };
        std::size_t upper = cursors_[track].index;
        if (upper < events.size() && !isBefore(event, events[upper])) {
            return std::upper_bound(at(upper), events.end(), event, isBefore) - events.begin();
        }
        std::size_t lower = upper;
        for (std::size_t step = 1; lower > 0 && isBefore(event, events[lower - 1]); step *= 2) {
            upper = lower - 1;
            lower = lower > step ? lower - step : 0;
        }
        return std::upper_bound(at(lower), at(upper), event, isBefore) - events.begin();
    }

    void drop(const Place& note) { edits_[note.track].drops.push_back(note.index); }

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
    Outputs outputs_;
    bool isShared_ = false;       ///< Whether the tracks walked now share their keys with others.
    std::vector<Key*> endedKeys_; ///< Whose end may still wait to be settled.
    /// The silent notes left out whose end is still to come, by track and by key and channel.
    std::map<std::pair<std::size_t, int>, int> leftOutSilences_;
};

} // namespace

void letKeysTakeTurns(std::span<const std::shared_ptr<Track>> tracks, const SilentEnds& silentEnds,
                      const DeviceConfigs& devices) {
    KeyTurns(tracks, silentEnds, devices).run();
}

} // namespace com::midi
