#pragma once

#include "documentModel/objects/PitchDef.h"
#include "documentModel/objects/SourceInfo.h"

#include <vector>

namespace documentModel {

/// A number written as `3/4`.
struct FractionValue {
    int nominator = 0;
    int denominator = 1;

    double toNumber() const { return static_cast<double>(nominator) / static_cast<double>(denominator); }
};

/// A test for notes, such as `onBeat(1 3)`.
struct ConductionSelector : ASheetObjectWithSourceInfo {
    /// The kind of selector decides which of the fields holds the argument.
    struct ArgumentValue {
        enum ValueContext { Default, Cue };

        double numberValue = 0;
        PitchDef pitch;
        std::string stringValue;
        ValueContext context = Default;
    };

    std::string name;
    std::vector<ArgumentValue> arguments;
};

struct ConductionRule : ASheetObjectWithSourceInfo {
    /// A change to a note, such as `velocity += 10%;`.
    struct Declaration : ASheetObjectWithSourceInfo {
        /// The follow-up operations start from the value of the previous note.
        enum OperationType { Add = 1, Subtract, Set, FollowUpAdd, FollowUpSubtract };
        enum ValueUnit { Absolute, Percent };

        std::string name;
        OperationType operation = Set;
        ValueUnit unit = Absolute;
        double value = 0;
    };

    using SelectorSet = std::vector<ConductionSelector>;

    /// The rule takes a note once for every set whose selectors all accept it.
    std::vector<SelectorSet> selectors;
    std::vector<Declaration> declarations;
};

struct ConductionSheetDef : ASheetObjectWithSourceInfo {
    std::vector<ConductionRule> rules;
};

} // namespace documentModel
