#pragma once

#include "documentModel/objects/ConductionSheetDef.h"
#include "parser/Spirit.h"
#include "parser/Symbols.h"

namespace parser {

/// The rules by which every kind of document writes a pitch.
struct PitchGrammarBase {
    PitchGrammarBase();
    // The rules refer to each other.
    PitchGrammarBase(const PitchGrammarBase&) = delete;
    PitchGrammarBase& operator=(const PitchGrammarBase&) = delete;

    PitchSymbols pitchClass;
    OctaveSymbols octave;
    DegreeSymbols degreeCode;

    Lexeme<std::string> quotedCharacters;
    Lexeme<std::string> quotedAlias;            ///< "snare"
    Rule<std::string> extendedPitch;            ///< x'' : an alias that needs no quotes
    Rule<documentModel::PitchDef> pitchName;    ///< f#'
    Rule<documentModel::PitchDef> pitchOrAlias; ///< Any of the three above.
    Rule<documentModel::PitchDef> degreePitch;  ///< !VIIb,
};

} // namespace parser
