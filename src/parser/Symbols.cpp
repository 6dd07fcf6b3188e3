/*
 * Fills the symbol tables with generated keys, each in its constructor, so the grammars only look
 * words up. Since the longest key wins, keys may begin with one another, as "1", "16" and "16."
 * do, and the order of adding does not affect the result.
 */
#include "parser/Symbols.h"

#include "documentModel/Dynamics.h"
#include "documentModel/objects/ChordDef.h"

#include <array>

namespace parser {

DegreeSymbols::DegreeSymbols() {
    int number = 0;
    for (const std::string numeral : {"I", "II", "III", "IV", "V", "VI", "VII"}) {
        ++number;
        int accidental = 0;
        for (const char* sign : {"", "#", "b", "##", "bb", "###", "bbb"}) {
            // The accidental is the sign's place in the list, so that order is part of the degree
            // code: "IIb" becomes makeDegreeCode(2, 2).
            add(numeral + sign, documentModel::makeDegreeCode(number, accidental++));
        }
    }
}

OctaveSymbols::OctaveSymbols() {
    constexpr int maxMarks = 5;
    for (int marks = 1; marks <= maxMarks; ++marks) {
        // Two apostrophes give 2 and two commas give -2. No mark at all is no key, so the calling
        // rule must allow for it.
        add(std::string(marks, '\''), marks)(std::string(marks, ','), -marks);
    }
}

PitchSymbols::PitchSymbols() {
    using documentModel::semitonesPerOctave;
    // From the middle outwards, which keeps the search tree shallow.
    const std::initializer_list<std::pair<std::string, int>> naturals = {{"d", 2}, {"b", 11}, {"f", 5}, {"a", 9},
                                                                         {"c", 0}, {"e", 4},  {"g", 7}};
    for (const auto& [letter, pitch] : naturals) {
        add(letter, pitch);
        add(letter + "#", (pitch + 1) % semitonesPerOctave);
        // Adding an octave first keeps the remainder from going negative: "cb" is (0 + 12 - 1) %
        // 12 = 11.
        add(letter + "b", (pitch + semitonesPerOctave - 1) % semitonesPerOctave);
    }
}

DurationSymbols::DurationSymbols() {
    using namespace com;
    constexpr int maxDots = 4;
    constexpr std::array<std::pair<const char*, int>, 4> tuplets = {{{"t", 3}, {"n5", 5}, {"n7", 7}, {"n9", 9}}};
    for (const Ticks noteValue : {n8, n4, n2, n1, n16, n32, n64, n128}) {
        // The name is the note's share of a whole: n4 fits four times into n1, which yields "4",
        // "4.", "4t" and "4n5".
        const std::string name = std::to_string(static_cast<int>(n1 / noteValue));
        for (int dots = 0; dots <= maxDots; ++dots) {
            add(name + std::string(dots, '.'), dotted(noteValue, dots));
        }
        for (const auto& [suffix, notes] : tuplets) {
            add(name + suffix, tuplet(noteValue, notes));
        }
    }
}

ExpressionSymbols::ExpressionSymbols() {
    for (const std::string_view mark : documentModel::dynamicsMarks) {
        add(mark, std::string(mark));
    }
}

} // namespace parser
