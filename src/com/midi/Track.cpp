#include "com/midi/Track.h"

#include "com/Exception.h"

#include <algorithm>
#include <unordered_map>

namespace com::midi {
namespace {

Ticks checkedPosition(Ticks position) {
    if (!std::isfinite(position)) {
        throw Exception("the position of an event is not a finite number");
    }
    return std::max(position, 0.0);
}

} // namespace

void EventContainer::add(Event event) {
    if (midiConfig == nullptr) {
        throw Exception("midiconfig == null");
    }
    if (event.eventType == EventType::MetaEvent && midiConfig->skipMetaEvents) {
        return;
    }
    event.absPosition = checkedPosition(event.absPosition);
    events_.push_back(std::move(event));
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
    begin = withoutRoundingError(begin);
    end = withoutRoundingError(end);
    const auto isInside = [&](const Event& event) {
        const Ticks position = withoutRoundingError(event.absPosition);
        return begin <= position && position < end;
    };
    const Partners partners = pairNotes();
    std::vector<Event> kept;
    for (std::size_t index = 0; index < size(); ++index) {
        Event event = events_[index];
        const bool isPairedNoteOff = event.eventType == EventType::NoteOff && partners[index] != noPartner;
        if (isPairedNoteOff && isInside(events_[partners[index]])) {
            const Ticks start = events_[partners[index]].absPosition - begin;
            event.absPosition = endOfNote(start, std::min(event.absPosition, end) - begin);
        } else if (isInside(event) || !event.isNote()) {
            event.absPosition = std::max(event.absPosition - begin, 0.0);
        } else {
            continue;
        }
        kept.push_back(std::move(event));
    }
    events_ = std::move(kept);
}

void EventContainer::sort() {
    for (Event& event : events_) {
        event.absPosition = checkedPosition(withoutRoundingError(event.absPosition));
    }
    if (!std::is_sorted(begin(), end(), EventCompare())) {
        std::stable_sort(begin(), end(), EventCompare());
    }
}

} // namespace com::midi
