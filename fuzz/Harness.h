#pragma once

#include <string>

namespace fuzz {

enum class DocumentKind { Sheet, Conductions, Chords, Pitchmap };

/// Takes the text all the way to MIDI bytes, together with fixed documents of the other kinds. Using lines load
/// nothing, so no Lua runs. Returns the message of an ordinary error, or an empty text for a sound file; throws for
/// any other outcome. The length of the text chooses among several command lines.
std::string compileAndCheck(DocumentKind kind, const std::string& text);

} // namespace fuzz
