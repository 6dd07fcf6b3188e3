#pragma once

#include "documentModel/objects/PitchDef.h"

#include <optional>
#include <set>

namespace documentModel {

// A degree code holds the degree number (1 to 7) in its low byte, and in the next the index of its accidental among
// none, #, b, ##, bb, ### and bbb.
constexpr int makeDegreeCode(int number, int accidental) {
    return number | accidental << 8;
}

constexpr int getDegreeNumber(int degreeCode) {
    return degreeCode & 0xFF;
}

/// One tone of a chord.
struct DegreeDef {
    int value = 0;        ///< Semitones above the root.
    bool adjunct = false; ///< Written in parentheses: it sounds only when a template forces it.
    int degree = 0;       ///< The degree code.

    bool operator<(const DegreeDef& other) const { return degree < other.degree; }
};

/// What a kind of chord consists of.
struct ChordDef {
    std::string name; ///< "X", which stands for any root, and what follows the root in a chord's name.
    std::set<DegreeDef> intervals;

    /// The first tone with the degree number, the one without an accidental before any other. Null when there is none.
    const DegreeDef* getDegreeDef(int degreeNumber) const;

    /// The tone that a template's degree stands for, moved by the degree's accidental; none when the chord lacks it.
    std::optional<DegreeDef> resolveDegree(const PitchDef& degree) const;

    bool has7() const { return hasPlainDegree(7); }
    bool has9() const { return hasPlainDegree(2); }
    bool has11() const { return hasPlainDegree(4); }
    bool has13() const { return hasPlainDegree(6); }

private:
    bool hasPlainDegree(int degreeCode) const;
};

} // namespace documentModel
