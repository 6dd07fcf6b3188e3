#pragma once

// The fixed words of the notation. Each table takes the longest key with which the text goes on.

#include "com/Ticks.h"

#include <boost/spirit/include/qi_symbols.hpp>

namespace parser {

/// "I" to "VII", each with up to three sharps or flats, to the degree code.
struct DegreeSymbols : boost::spirit::qi::symbols<char, int> {
    DegreeSymbols();
};

/// Up to five "'" or "," to the octave.
struct OctaveSymbols : boost::spirit::qi::symbols<char, int> {
    OctaveSymbols();
};

/// "c" to "b", each with a sharp or a flat, to the pitch class. "b#" and "cb" stay in their written octave.
struct PitchSymbols : boost::spirit::qi::symbols<char, int> {
    PitchSymbols();
};

/// "1" to "128", each plain, dotted or as a tuplet, to ticks.
struct DurationSymbols : boost::spirit::qi::symbols<char, com::Ticks> {
    DurationSymbols();
};

/// "ppppp" to "fffff", each to itself.
struct ExpressionSymbols : boost::spirit::qi::symbols<char, std::string> {
    ExpressionSymbols();
};

} // namespace parser
