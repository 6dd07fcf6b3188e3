#pragma once

#include "com/midi/Track.h"

namespace conductor {

/// A note as conduction rules see it. The pointers lead into its track; the copies keep it as it was before any rule.
struct SelectedEvent {
    com::midi::Event* noteOn = nullptr;
    com::midi::Event* noteOff = nullptr; ///< Null when the note has none.
    /// The note that has the key and channel of the event before this one in the track. Both are set, or neither.
    const com::midi::Event* previousNoteOn = nullptr;
    const com::midi::Event* previousNoteOff = nullptr;
    com::midi::Event noteOnCopy;
    com::midi::Event noteOffCopy;
    double barPosition = 0; ///< In bars from 0: 1.5 is the middle of the second bar.
};

/// Appends all notes of an unsealed track, in the order in which they were added to it. Takes one pass.
void collectNotes(com::midi::EventContainer& events, std::vector<SelectedEvent>& notes);

} // namespace conductor
