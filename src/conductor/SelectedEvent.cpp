/*
 * Lists a track's notes for the conduction rules in a single walk over its events. On the way it
 * keeps the bar count and, for each key and channel, the latest note, from which a new note gets
 * its predecessor.
 */
#include "conductor/SelectedEvent.h"

#include "com/midi/BarCounter.h"

#include <unordered_map>

namespace conductor {
namespace {

using namespace com::midi;

/// The latest note-on and note-off of one key and channel. Of a run of one kind at the end, the first counts.
class LatestNote {
public:
    void add(const Event& event) {
        // A change of kind starts a new run. After on A, off B, off C, the run starts at B and A
        // stands before it, so the previous note is A with B.
        if (last_ == nullptr || last_->eventType != event.eventType) {
            beforeRun_ = last_;
            runStart_ = &event;
        }
        last_ = &event;
    }

    void makePreviousOf(SelectedEvent& note) const {
        // Events of one kind alone make no note, so both pointers stay null.
        if (beforeRun_) {
            const bool endsWithNoteOn = runStart_->eventType == EventType::NoteOn;
            note.previousNoteOn = endsWithNoteOn ? runStart_ : beforeRun_;
            note.previousNoteOff = endsWithNoteOn ? beforeRun_ : runStart_;
        }
    }

private:
    const Event* beforeRun_ = nullptr;
    const Event* runStart_ = nullptr;
    const Event* last_ = nullptr;
};

} // namespace

void collectNotes(EventContainer& events, std::vector<SelectedEvent>& notes) {
    const EventContainer::Partners partners = events.pairNotes();
    BarCounter bars;
    std::unordered_map<int, LatestNote> latestByKey;
    for (std::size_t index = 0; index < events.size(); ++index) {
        Event& event = events[index];
        // The signature is taken in before any later note asks for its bar.
        if (event.metaEventType() == MetaEventType::TimeSignature) {
            bars.changeSignature(event);
        }
        if (event.eventType == EventType::NoteOn) {
            Event* noteOff = partners[index] == EventContainer::noPartner ? nullptr : &events[partners[index]];
            notes.push_back({.noteOn = &event,
                             .noteOff = noteOff,
                             .noteOnCopy = event,
                             .noteOffCopy = noteOff ? *noteOff : Event(),
                             .barPosition = bars.barsAt(event.absPosition)});
            // This must come before the note-on is added below. Otherwise, when the event before
            // has the same key and channel, the note could become its own predecessor.
            if (index > 0) {
                latestByKey[events[index - 1].keyAndChannel()].makePreviousOf(notes.back());
            }
        }
        if (event.isNote() && index > 0) { // A track's very first event is never part of a previous note.
            latestByKey[event.keyAndChannel()].add(event);
        }
    }
}

} // namespace conductor
