/*
 * Tests a note by the pitch and channel of its note-on alone, so notes without a recorded origin
 * can match too. The three pitch tests share one signed distance in semitones and differ only in
 * the signs they accept; a distance of zero passes all three.
 */
#include "conductor/selectors/PitchSelectors.h"

#include "compiler/context/MidiContext.h"

namespace conductor {
namespace {

/// How many semitones the note lies above the argument's pitch.
int above(const ArgumentValue& argument, const SelectedEvent& note, const Services& services) {
    return note.noteOn->parameter1 -
           compiler::MidiContext::toMidiPitch(services.definitions.resolvePitch(argument.pitch));
}

} // namespace

bool Pitch::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    return above(argument, note, services()) == 0;
}

bool FromPitch::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    return above(argument, note, services()) >= 0;
}

bool ToPitch::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    return above(argument, note, services()) <= 0;
}

bool Octave::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    // Integer division, so the keys 60 to 71 all give 5. An argument of 5.5 matches nothing.
    const int octave = note.noteOn->parameter1 / documentModel::semitonesPerOctave;
    return octave == argument.numberValue;
}

bool Channel::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    constexpr double valuesOfAByte = 256;
    // Drops the fraction and compares modulo 256, so 1.9 and 257 both match channel 1. NaN matches
    // none.
    return std::fmod(std::trunc(argument.numberValue) - note.noteOn->getChannel(), valuesOfAByte) == 0;
}

} // namespace conductor
