#pragma once

#include "conductor/declarations/IDeclaration.h"

#include <optional>

namespace conductor {

/// Turns the operator and the number into a new value. It starts from the note as it was selected, so of several
/// declarations for one property the last wins. A note without a note-off is left alone.
class ADeclaration : public IDeclaration {
public:
    /// Refuses a value that is not finite, which no limit could make into what was meant.
    void setDeclarationData(const Data& data) final;
    const Data& getDeclarationData() const final { return data_; }
    void setPriority(double priority) final { priority_ = priority; }
    /// Follow-ups come before all others.
    double getPriority() const final { return isFollowUp() ? 0 : priority_; }
    void perform(const SelectedEvent& note) const final;

protected:
    /// How one property of a note reads.
    struct Reading {
        double currentValue = 0;
        double percentBase = currentValue;
        std::optional<double> previousValue; ///< That of the previous note, if there is one.
        double min = 0;
        double max = com::midi::maxDataByte;
    };

    virtual Reading read(const SelectedEvent& note) const = 0;
    virtual void write(const SelectedEvent& note, double value) const = 0;

    bool isFollowUp() const {
        return data_.operation == Data::FollowUpAdd || data_.operation == Data::FollowUpSubtract;
    }

private:
    void performWithLimits(const SelectedEvent& note, const Reading& reading) const;

    Data data_;
    double priority_ = 0;
};

/// In MIDI steps.
class Velocity : public ADeclaration {
    Reading read(const SelectedEvent& note) const override;
    void write(const SelectedEvent& note, double value) const override;
};

/// In semitones.
class PitchDecl : public ADeclaration {
    Reading read(const SelectedEvent& note) const override;
    void write(const SelectedEvent& note, double value) const override;
};

/// In quarters, or in percent of the note's length. It moves the note from where it is now, so offsets add up.
class TimeOffset : public ADeclaration {
    Reading read(const SelectedEvent& note) const override;
    void write(const SelectedEvent& note, double value) const override;
};

/// In quarters, from where the note-on is now.
class Duration : public ADeclaration {
    Reading read(const SelectedEvent& note) const override;
    void write(const SelectedEvent& note, double value) const override;
};

} // namespace conductor
