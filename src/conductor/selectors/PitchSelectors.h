/*
 * Declares tests that read only the note-on; each answers for one argument, and the base class
 * joins several arguments with "or".
 */
#pragma once

// Selectors by what a note-on itself says.

#include "conductor/selectors/ISelector.h"

namespace conductor {

class Pitch : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

// Includes the pitch itself, so FromPitch and ToPitch with the same argument overlap in that one
// key.
class FromPitch : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

class ToPitch : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

/// Middle c begins octave 5.
class Octave : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

// The argument is compared with the channel value of the event as it is, without a shift by one.
class Channel : public ASelectorBase {
    using ASelectorBase::ASelectorBase;
    bool matches(const ArgumentValue& argument, const SelectedEvent& note) const override;
};

} // namespace conductor
