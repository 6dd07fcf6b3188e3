#pragma once

#include "com/midi/Track.h"

#include <memory>
#include <span>

namespace com::midi {

/// The note-offs of the notes whose note-on has no velocity, for each track.
using SilentEnds = std::vector<std::unordered_set<EventId>>;

/// A synthesiser hears every track that plays on one device and channel as one stream, so the notes of all of them
/// share each key. Where they overlap, the key takes turns: a note-on that comes while the key sounds, from any track,
/// follows a note-off of the key at its tick; note-ons at one tick are one strike, at the louder velocity; and the key
/// sounds until the last of the notes that hold it ends, whichever track that note is in. A note-off, or a note-on
/// without velocity, at the tick of a note-on of its key moves into the note-on's track, just before it, so that a
/// reader that takes the tracks at one tick in either order hears the same. The events of every track are in playing
/// order, before and after.
void letKeysTakeTurns(std::span<const std::shared_ptr<Track>> tracks, const SilentEnds& silentEnds);

} // namespace com::midi
