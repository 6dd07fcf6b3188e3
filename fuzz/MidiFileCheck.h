#pragma once

#include <string_view>

namespace fuzz {

/// Throws std::logic_error unless the bytes are a well-formed MIDI file in which, as a synthesiser hears the tracks
/// that play on one device, whichever order it takes the tracks at one tick in, no key is struck while it sounds, every
/// note sounds for a tick at least and no key is left sounding; and in which every track ends its own notes, and no
/// others. It shares no code with the writer. Returns the number of notes.
int checkMidiFile(std::string_view bytes);

} // namespace fuzz
