/*
 * Keeps a track's events in one deque whose order changes meaning: as added at first, playing
 * order once sort has run. add checks each position and measures it against the latest so far.
 * pairNotes matches notes in the order it finds; crop and endsOfSilentNotes build on its result,
 * the latter before sort. apply takes indexes into the sorted events, so it has to come after.
 */
#include "com/midi/Track.h"

#include "com/Exception.h"
#include "com/Lookup.h"
#include "com/midi/FileFormat.h"

#include <algorithm>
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
    // Each swap takes one from a budget for the whole run: 100 events may use 800. Giving up
    // halfway does no harm, as the caller's stable sort then finishes with the same result.
    std::size_t movesLeft = affordableMovesPerEvent * events.size();
    const EventCompare isBefore;
    for (auto next = events.begin(); next != events.end(); ++next) {
        auto place = next;
        // The comparison is strict, so an event stops behind an equal one, even when the pass is
        // broken off.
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
        // The event before may itself have been moved, so a run of close events ends up on the
        // position of its first. As instant starts at 0, a time that counts as 0 becomes exactly
        // 0.
        if (event.absPosition != instant && isSameTime(event.absPosition, instant)) {
            event.absPosition = instant;
            hasMoved = true;
        }
        instant = event.absPosition;
    }
    return hasMoved;
}

/// Puts each event before the one at its index, in one pass from the back.
void insertBefore(std::pmr::deque<Event>& events, std::vector<std::pair<std::size_t, Event>>&& insertions) {
    if (insertions.empty()) {
        return;
    }
    std::size_t source = events.size();
    // With A B and insertions X at 1 and Y at 2, the deque grows to four: Y goes to 3, B to 2, X
    // to 1, and A is already in place. The copies of the last event are mere filler.
    events.resize(source + insertions.size(), events.back());
    std::size_t target = events.size();
    for (std::size_t left = insertions.size(); left > 0; --left) {
        auto& [index, event] = insertions[left - 1];
        while (source > index) {
            events[--target] = std::move(events[--source]);
        }
        events[--target] = std::move(event);
    }
}

} // namespace

void EventContainer::add(Event&& event) {
    require(midiConfig != nullptr, "midiconfig == null");
    // Comes before the checks, so a skipped event's position is not looked at and does not count
    // towards latest_.
    if (event.eventType == EventType::MetaEvent && midiConfig->skipMetaEvents) {
        return;
    }
    event.absPosition = checkedPosition(event.absPosition);
    if (!isWithinReach(event.absPosition - latest_)) {
        throwOutOfReach(event.absPosition - latest_);
    }
    // After events at 960 and then 480 the mark is still 960.
    latest_ = std::max(latest_, event.absPosition);
    events_.push_back(std::move(event));
}

void EventContainer::remove(EventId id) {
    const auto found = std::ranges::find(events_.rbegin(), events_.rend(), id, &Event::id);
    if (found != events_.rend()) {
        // The base of a reverse iterator lies one element nearer the end, hence the step to reach
        // the found event itself.
        events_.erase(std::next(found).base());
    }
}

// Keeps a stack of open note-ons for each key and channel. With on, on, off, off of one key at
// indexes 0 to 3, the off at 2 takes the on at 1, and the off at 3 the on at 0. A note-on or
// note-off left over keeps noPartner.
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
        // A copy, because a note-off further on still looks back at its note-on's uncropped
        // position in events_.
        Event event = events_[index];
        const bool isPairedNoteOff = event.eventType == EventType::NoteOff && partners[index] != noPartner;
        if (isPairedNoteOff) {
            // A note that is cut away goes whole: its end would end another note of the key, or none.
            if (!isInside(events_[partners[index]])) {
                continue;
            }
            const Ticks start = std::max(events_[partners[index]].absPosition - begin, 0.0);
            // Cropping 960 to 1920, a note from 1440 to 2400 gets the start 480, and its end is
            // cut to 1920, which becomes 960.
            event.absPosition = endOfNote(start, std::min(event.absPosition, end) - begin);
        } else if (isInside(event) || !event.isNote()) {
            // With begin at 960, a setting at 480 moves to 0 and is remembered as -480, which
            // timeOf gives back.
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
            // Ids still name the same events after sorting, which indexes would not.
            ends.insert(events_[partners[index]].id);
        }
    }
    return ends;
}

void EventContainer::sort() {
    for (Event& event : events_) {
        event.absPosition = checkedPosition(withoutRoundingError(event.absPosition));
    }
    if (!sortIfNearlyInOrder(events_)) {
        std::stable_sort(begin(), end(), EventCompare());
    }
    // Joining can make events equal that a tiny difference in time had put in order, so
    // EventCompare has to decide again, and among equals the id.
    if (joinNeighbours(events_)) {
        std::ranges::sort(events_, {}, &Event::id); // Back into the order in which they were made.
        std::stable_sort(begin(), end(), EventCompare());
    }
}

// Closes the gaps of the drops first, then inserts. Both lists count in the events as they were,
// so each insertion's index is turned into one among the events kept: with A B C, dropping 1 and
// putting X at 2 makes that index 1 and gives A X C.
void EventContainer::apply(Edits&& edits) {
    if (edits.drops.empty() && edits.insertions.empty()) {
        return;
    }
    std::ranges::sort(edits.drops);
    auto drop = edits.drops.begin();
    auto insertion = edits.insertions.begin();
    std::size_t kept = 0;
    for (std::size_t index = 0; index < size(); ++index) {
        // Comes before the drop test, so an insertion aimed at a dropped event is still made.
        for (; insertion != edits.insertions.end() && insertion->first == index; ++insertion) {
            insertion->first = kept;
        }
        if (drop != edits.drops.end() && *drop == index) {
            // Steps over repeats, so an index listed twice drops one event.
            drop = std::ranges::upper_bound(drop, edits.drops.end(), index);
            continue;
        }
        if (kept != index) {
            events_[kept] = std::move(events_[index]);
        }
        ++kept;
    }
    for (; insertion != edits.insertions.end(); ++insertion) {
        insertion->first = kept; // After the last event.
    }
    events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(kept), events_.end());
    insertBefore(events_, std::move(edits.insertions));
}

} // namespace com::midi
