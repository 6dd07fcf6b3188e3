#pragma once

// What all grammars share of Boost.Spirit. Like Symbols.h and PitchGrammar.h, it is for this folder alone.

#include "parser/SourceText.h"

#include <boost/spirit/include/qi.hpp>

namespace parser {

namespace qi = boost::spirit::qi;

using Iterator = const char*;
using Range = boost::iterator_range<Iterator>;

/// The ASCII blanks. Spirit's own character classes assert that they never meet a byte above 127, so none is used.
struct Blanks : qi::char_parser<Blanks, char> {
    template <class Context>
    static bool test(char character, Context&) {
        return character == ' ' || (character >= '\t' && character <= '\r');
    }
};

/// A rule between whose parts blanks may stand.
template <class Result = qi::unused_type>
using Rule = qi::rule<Iterator, Result(), Blanks>;

/// A rule before which blanks may stand, but not within.
template <class Result = qi::unused_type>
using Lexeme = qi::rule<Iterator, Result()>;

/// Spirit's real numbers, with an exponent of at most four digits. Spirit adds the count of the mantissa's digits to
/// the exponent in an int, which a longer exponent can overflow; and for a double, four digits already mean overflow or
/// zero, unless the mantissa is thousands of digits long. Further digits are left unread, for the calling rule to meet
/// as unexpected input.
struct BoundedExponent : qi::real_policies<double> {
    static constexpr int maxExponentDigits = 4;

    template <class Iterator>
    static bool parse_exp_n(Iterator& first, const Iterator& last, int& exponent) {
        return qi::extract_int<int, 10, 1, maxExponentDigits>::call(first, last, exponent);
    }
};

inline const qi::real_parser<double, BoundedExponent> realNumber;

namespace characters {
inline constexpr const char* letter = "a-zA-Z";
inline constexpr const char* letterOrDigit = "a-zA-Z0-9";
inline constexpr const char* chordName = "a-zA-Z0-9/+#~*!?-";
} // namespace characters

/// Passes over blanks, and calls the action with the next character without consuming it.
template <class Action>
auto currentPos(Action action) {
    const auto onPosition = [action](const Range& nothing) { action(nothing.begin()); };
    return qi::copy(qi::omit[qi::raw[qi::eps][onPosition]]);
}

/// An action that stores what its parser has read.
template <class Field>
auto storeIn(Field& field) {
    return [&field](const Field& value) { field = value; };
}

/// An action that moves a finished draft into a list, and leaves a fresh one.
template <class Item>
auto moveTo(std::vector<Item>& list, Item& draft) {
    return [&list, &draft] { list.push_back(std::exchange(draft, Item())); };
}

/// Runs a rule that must take the whole text. A failed expectation, written `>`, is a syntax error.
inline void parseDocument(const SourceText& text, const Rule<>& start) {
    try {
        Iterator next = text.begin();
        qi::phrase_parse(next, text.end(), start > qi::eoi, Blanks());
    } catch (const qi::expectation_failure<Iterator>& failure) {
        text.onSheetParseError(failure.first);
    }
}

} // namespace parser
