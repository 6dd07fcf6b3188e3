#pragma once

#include "documentModel/objects/ChordDef.h"

#include <vector>

namespace parser {

// Both read one definition from each line, and ignore what follows it there. A line that does not even begin like a
// definition gives one with an empty name; a line that begins like one and goes wrong is an error that quotes it.

/// `Xm7: I=0 III=3 V=7 VII=10 (II=2)`
struct ChordDefParser {
    static std::vector<documentModel::ChordDef> parse(std::string_view text);
};

/// `"snare": d,,`
struct PitchmapParser {
    static std::vector<documentModel::Pitchmap> parse(std::string_view text);
};

} // namespace parser
