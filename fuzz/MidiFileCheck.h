#pragma once

#include <string_view>

namespace fuzz {

/// Throws std::logic_error unless the bytes are a well-formed MIDI file in which every note-on has a later note-off of
/// its own. It shares no code with the writer. Returns the number of notes.
int checkMidiFile(std::string_view bytes);

} // namespace fuzz
