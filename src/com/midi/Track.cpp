#include "com/midi/Track.h"

#include "com/Exception.h"
#include "com/Lookup.h"
#include "com/midi/FileFormat.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace com::midi {
namespace {

Ticks checkedPosition(Ticks position) {
    require(std::isfinite(position), "the position of an event is not a finite number");
    return std::max(position, 0.0);
}

[[noreturn, gnu::noinline, gnu::cold]] void throwOutOfReach(Ticks distance) {
    throw Exception(describeOutOfReach(distance, "the time from the event before this one"));
}

/// One voice adds its events almost in playing order, which an insertion sort puts right in one pass and in place.
/// Gives up when they turn out not to be, and has kept equal events in order either way.
bool sortIfNearlyInOrder(std::pmr::deque<Event>& events) {
    constexpr std::size_t affordableMovesPerEvent = 8;
    std::size_t movesLeft = affordableMovesPerEvent * events.size();
    const EventCompare isBefore;
    for (auto next = events.begin(); next != events.end(); ++next) {
        auto place = next;
        for (auto earlier = next; earlier != events.begin() && isBefore(*place, *--earlier); place = earlier) {
            if (movesLeft-- == 0) {
                return false;
            }
            std::iter_swap(place, earlier);
        }
    }
    return true;
}

/// Gives sorted events that are at the same time the very same position. Returns whether any has moved.
bool joinNeighbours(std::pmr::deque<Event>& events) {
    bool hasMoved = false;
    Ticks instant = 0;
    for (Event& event : events) {
        if (event.absPosition != instant && isSameTime(event.absPosition, instant)) {
            event.absPosition = instant;
            hasMoved = true;
        }
        instant = event.absPosition;
    }
    return hasMoved;
}

/// Whether a synthesiser is to get a note event, as so many notes hold its key; counts those that do. A silent note,
/// whose note-on has no velocity and so is a note-off to a synthesiser, holds no key.
bool isHeard(const Event& event, bool isSilent, int& holders) {
    if (isSilent) {
        return holders == 0;
    }
    if (event.eventType == EventType::NoteOn) {
        ++holders;
        return true;
    }
    holders = std::max(holders - 1, 0);
    return holders == 0;
}

/// A key that several notes hold sounds until the last of them ends, each note-on striking it again. A synthesiser
/// ends a key at the first note-off that it gets, so of sorted events this drops those that would end a key sooner.
void keepHeldKeysSounding(std::pmr::deque<Event>& events, const std::unordered_set<EventId>& endsOfSilentNotes) {
    constexpr std::size_t keysAndChannels = (std::size_t{std::numeric_limits<Byte>::max()} + 1) * channelCount;
    std::vector<int> holders(keysAndChannels);
    auto kept = events.begin();
    for (auto event = events.begin(); event != events.end(); ++event) {
        if (event->isNote()) {
            const bool isSilent =
                event->eventType == EventType::NoteOn ? event->parameter2 == 0 : endsOfSilentNotes.contains(event->id);
            if (!isHeard(*event, isSilent, holders[event->keyAndChannel()])) {
                continue;
            }
        }
        if (kept != event) {
            *kept = std::move(*event);
        }
        ++kept;
    }
    events.erase(kept, events.end());
}

} // namespace

void EventContainer::add(Event&& event) {
    require(midiConfig != nullptr, "midiconfig == null");
    if (event.eventType == EventType::MetaEvent && midiConfig->skipMetaEvents) {
        return;
    }
    event.absPosition = checkedPosition(event.absPosition);
    if (!isWithinReach(event.absPosition - latest_)) {
        throwOutOfReach(event.absPosition - latest_);
    }
    latest_ = std::max(latest_, event.absPosition);
    events_.push_back(std::move(event));
}

void EventContainer::remove(EventId id) {
    const auto found = std::ranges::find(events_.rbegin(), events_.rend(), id, &Event::id);
    if (found != events_.rend()) {
        events_.erase(std::next(found).base());
    }
}

EventContainer::Partners EventContainer::pairNotes() const {
    Partners partners(size(), noPartner);
    std::unordered_map<int, std::vector<std::size_t>> unpairedByKey;
    for (std::size_t index = 0; index < size(); ++index) {
        const Event& event = events_[index];
        if (!event.isNote()) {
            continue;
        }
        auto& unpaired = unpairedByKey[event.keyAndChannel()];
        if (event.eventType == EventType::NoteOn) {
            unpaired.push_back(index);
        } else if (!unpaired.empty()) {
            partners[index] = unpaired.back();
            partners[unpaired.back()] = index;
            unpaired.pop_back();
        }
    }
    return partners;
}

void EventContainer::crop(Ticks begin, Ticks end) {
    const auto isInside = [&](const Event& event) {
        return !isEarlier(event.absPosition, begin) && isEarlier(event.absPosition, end);
    };
    const Partners partners = pairNotes();
    std::pmr::deque<Event> kept(events_.get_allocator());
    for (std::size_t index = 0; index < size(); ++index) {
        Event event = events_[index];
        const bool isPairedNoteOff = event.eventType == EventType::NoteOff && partners[index] != noPartner;
        if (isPairedNoteOff) {
            // A note that is cut away goes whole: its end would end another note of the key, or none.
            if (!isInside(events_[partners[index]])) {
                continue;
            }
            const Ticks start = std::max(events_[partners[index]].absPosition - begin, 0.0);
            event.absPosition = endOfNote(start, std::min(event.absPosition, end) - begin);
        } else if (isInside(event) || !event.isNote()) {
            if (!event.isNote() && event.absPosition < begin) {
                timesBeforeBegin_[event.id] = event.absPosition - begin;
            }
            event.absPosition = std::max(event.absPosition - begin, 0.0);
        } else {
            continue; // A note-on outside the range, or a note-off that ends no note.
        }
        kept.push_back(std::move(event));
    }
    events_ = std::move(kept);
}

Ticks EventContainer::timeOf(const Event& event) const {
    const Ticks* time = lookUp(timesBeforeBegin_, event.id);
    return time ? *time : event.absPosition;
}

std::unordered_set<EventId> EventContainer::endsOfSilentNotes() const {
    const auto isSilent = [](const Event& event) {
        return event.eventType == EventType::NoteOn && event.parameter2 == 0;
    };
    std::unordered_set<EventId> ends;
    if (std::ranges::none_of(events_, isSilent)) {
        return ends;
    }
    const Partners partners = pairNotes();
    for (std::size_t index = 0; index < size(); ++index) {
        if (isSilent(events_[index]) && partners[index] != noPartner) {
            ends.insert(events_[partners[index]].id);
        }
    }
    return ends;
}

void EventContainer::sort() {
    const std::unordered_set<EventId> silentEnds = endsOfSilentNotes(); // Paired while they are in the order added.
    for (Event& event : events_) {
        event.absPosition = checkedPosition(withoutRoundingError(event.absPosition));
    }
    if (!sortIfNearlyInOrder(events_)) {
        std::stable_sort(begin(), end(), EventCompare());
    }
    if (joinNeighbours(events_)) {
        std::ranges::sort(events_, {}, &Event::id); // Back into the order in which they were made.
        std::stable_sort(begin(), end(), EventCompare());
    }
    keepHeldKeysSounding(events_, silentEnds);
}

} // namespace com::midi
