#pragma once

// Selectors by the way in which a note came about.

#include "conductor/selectors/ISelector.h"

namespace conductor {

/// By the name of the instrument, or of the section in which it played.
class Instrument : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

class WithTag : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

/// By the dynamics mark in force.
class Expression : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

/// The notes of a template that have the pitch class of this degree of their chord.
class Degree : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

/// The notes of a template by their chord, as written (C7) or for any root (X7).
class Chord : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

} // namespace conductor
