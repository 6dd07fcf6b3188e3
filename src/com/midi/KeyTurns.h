#pragma once

#include "com/DeviceConfig.h"
#include "com/midi/Track.h"

#include <memory>
#include <span>

namespace com::midi {

/// The note-offs of the notes whose note-on has no velocity, for each track.
using SilentEnds = std::vector<std::unordered_set<EventId>>;

/// A synthesiser hears every track that plays on one output and channel as one stream, so the notes of all of them
/// share each key; devices are one output where they name one MIDI port, or one SoundFont. Where notes overlap, the key
/// takes turns: note-ons at one tick are one strike, at the louder velocity, in the first track that strikes; a strike
/// that comes while the key sounds ends the strike before, in that one's track, just before it where it is of the same
/// track and a tick before it where it is of another; and a strike sounds until the last of the notes that hold it
/// ends, whichever track that note is in. Each strike is ended in its own track, a strike that would so last no time
/// is left out, and no track keeps a note-off that ends none of its own strikes, so that a reader that pairs the notes
/// of each track, or takes the tracks at one tick in either order, hears the same. A note without velocity, which
/// sounds nothing, is left out where the key sounds, and comes a tick early where another track strikes at its tick.
/// The events of every track are in playing order, before and after.
void letKeysTakeTurns(std::span<const std::shared_ptr<Track>> tracks, const SilentEnds& silentEnds,
                      const DeviceConfigs& devices);

} // namespace com::midi
