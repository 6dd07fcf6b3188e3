#pragma once

#include <string>

namespace fuzz {

enum class DocumentKind { Sheet, Conductions, Chords, Pitchmap };

struct Result {
    std::string error; ///< Empty for a sound file.
    int noteCount = 0;
};

/// Takes the text all the way to MIDI bytes, together with fixed documents of the other kinds. Any using line stands
/// for the band and styles of the examples, and no Lua runs. Throws for any outcome but a sound file or an ordinary
/// error. The length of the text chooses among several command lines.
Result compileAndCheck(DocumentKind kind, const std::string& text);

} // namespace fuzz
