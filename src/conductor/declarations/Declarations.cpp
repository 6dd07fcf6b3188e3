/*
 * Carries out what a rule declares for a note: its velocity, pitch, start or length. The shared
 * part asks the concrete declaration for its starting values and limits, works out the new value,
 * holds it within the limits and hands it back to be written. Starting values come from the note's
 * copies, or from the previous note's live events for a follow-up, and results go to the live
 * events.
 */
#include "conductor/declarations/Declarations.h"

#include "com/HoldTo.h"
#include "diagnostics/Exception.h"

#include <cmath>

namespace conductor {
namespace {

using com::Ticks;
using com::midi::Byte;
using com::midi::Event;
using Limits = std::numeric_limits<double>;

double lengthInQuarters(const Event& noteOn, const Event& noteOff) {
    return com::toQuarters(noteOff.absPosition - noteOn.absPosition);
}

// The member pointer lets pitch and velocity share this lookup.
std::optional<double> ofPreviousNote(const SelectedEvent& note, Byte Event::*parameter) {
    return note.previousNoteOn ? std::optional<double>(note.previousNoteOn->*parameter) : std::nullopt;
}

double requireFinite(double value, const std::string& property) {
    if (!std::isfinite(value)) {
        throw compiler::Exception("the " + property + " is not a finite number");
    }
    return value;
}

/// Refuses a step later in time that no MIDI file could hold between two events. Earlier ones are held to the start.
Ticks toCheckedTicks(double quarters, const std::string& property) {
    // The check comes before the conversion, so an oversized value is refused by name instead of
    // turning into ticks.
    if (quarters > com::toQuarters(com::maxDeltaTime)) {
        throw compiler::Exception("the " + property + " is too large");
    }
    return com::toTicks(quarters);
}

} // namespace

void ADeclaration::setDeclarationData(const Data& data) {
    requireFinite(data.value, data.name);
    data_ = data;
}

void ADeclaration::perform(const SelectedEvent& note) const {
    // A note without an end is left as it is by every declaration.
    if (note.noteOff == nullptr) {
        return;
    }
    performWithLimits(note, read(note));
    // A write can move either end, so the end is settled again from both new positions.
    note.noteOff->absPosition = com::endOfNote(note.noteOn->absPosition, note.noteOff->absPosition);
}

void ADeclaration::performWithLimits(const SelectedEvent& note, const Reading& reading) const {
    const std::optional<double> start = isFollowUp() ? reading.previousValue : reading.currentValue;
    // A follow-up on a note without a predecessor changes nothing.
    if (!start) {
        return;
    }
    // For a time offset, 50 percent of a note two quarters long is 50 * 2 / 100 = 1 quarter.
    double value = data_.unit == Data::Percent ? data_.value * reading.percentBase / 100 : data_.value;
    if (data_.operation == Data::Add || data_.operation == Data::FollowUpAdd) {
        value = *start + value;
    } else if (data_.operation != Data::Set) {
        value = *start - value;
    }
    // Finite operands can still overflow, and holding first would hide an infinite result behind a
    // limit.
    write(note, com::holdTo(requireFinite(value, data_.name), reading.min, reading.max));
}

ADeclaration::Reading Velocity::read(const SelectedEvent& note) const {
    // Reading the copy means that additions by several rules don't build up: from 80, adding 10
    // and then 20 gives 100. A follow-up does build on the changed previous note.
    return {.currentValue = static_cast<double>(note.noteOnCopy.parameter2),
            .previousValue = ofPreviousNote(note, &Event::parameter2)};
}

void Velocity::write(const SelectedEvent& note, double value) const {
    // The cast drops the fraction, so 90.7 becomes 90.
    note.noteOn->parameter2 = static_cast<Byte>(value);
}

ADeclaration::Reading PitchDecl::read(const SelectedEvent& note) const {
    return {.currentValue = static_cast<double>(note.noteOnCopy.parameter1),
            .previousValue = ofPreviousNote(note, &Event::parameter1)};
}

void PitchDecl::write(const SelectedEvent& note, double value) const {
    // Both ends need the same key, or the note-off would no longer end this note.
    note.noteOn->parameter1 = note.noteOff->parameter1 = static_cast<Byte>(value);
}

ADeclaration::Reading TimeOffset::read(const SelectedEvent& note) const {
    if (isFollowUp()) {
        throw compiler::Exception("the follow up operator isn't supported by timeOffset");
    }
    // The length is the one before any rule, so an earlier change of duration doesn't alter the
    // percentage.
    return {.percentBase = lengthInQuarters(note.noteOnCopy, note.noteOffCopy),
            .min = Limits::lowest(),
            .max = Limits::max()};
}

void TimeOffset::write(const SelectedEvent& note, double value) const {
    const Ticks offset = toCheckedTicks(value, getDeclarationData().name);
    for (Event* event : {note.noteOn, note.noteOff}) {
        // Offsets add to the live positions and so build up. Each end is held at 0 by itself:
        // moving 100 and 300 by -150 gives 0 and 150, a shorter note.
        event->absPosition = std::max(event->absPosition + offset, 0.0);
    }
}

ADeclaration::Reading Duration::read(const SelectedEvent& note) const {
    Reading reading{.currentValue = lengthInQuarters(note.noteOnCopy, note.noteOffCopy), .max = Limits::max()};
    if (note.previousNoteOn) {
        reading.previousValue = lengthInQuarters(*note.previousNoteOn, *note.previousNoteOff);
    }
    return reading;
}

void Duration::write(const SelectedEvent& note, double value) const {
    // Measuring from the live start keeps an earlier time offset in place.
    note.noteOff->absPosition = note.noteOn->absPosition + toCheckedTicks(value, getDeclarationData().name);
}

} // namespace conductor
