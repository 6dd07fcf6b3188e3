#pragma once

// Selectors by the time at which a note starts. Beats and bars count from 1, and a beat is a quarter in any signature.

#include "conductor/selectors/ISelector.h"

namespace conductor {

class OnBeat : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

class NotOnBeat : public OnBeat {
public:
    using OnBeat::OnBeat;
    bool isMatch(const ArgumentValues& arguments, const SelectedEvent& note) const override {
        return !OnBeat::isMatch(arguments, note);
    }
};

class FromBeat : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

class ToBeat : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

class OnBar : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

class FromBar : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

class ToBar : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

/// The first bar, and every nth after it.
class NthBar : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

/// From a position in quarters, or from a cue.
class FromPosition : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

/// Up to, but unlike ToBeat and ToBar not including, a position or a cue.
class ToPosition : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

} // namespace conductor
