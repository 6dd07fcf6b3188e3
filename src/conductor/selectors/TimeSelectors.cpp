/*
 * Tests when a note starts, against a beat, a bar, a position or a cue. Except for the nth bar, a
 * helper first turns argument and note into a signed distance, and the test then looks at its
 * sign. Beats come from the note's origin, bars from the selected note and positions from the
 * note-on, so only the beat tests depend on an origin.
 */
#include "conductor/selectors/TimeSelectors.h"

#include "diagnostics/Exception.h"

#include <iomanip>
#include <sstream>

namespace conductor {
namespace {

using com::Ticks;

/// Neither before, at nor after anything.
constexpr Ticks unknown = std::numeric_limits<Ticks>::quiet_NaN();

/// How long after the argument's beat the note starts.
Ticks afterBeat(const ArgumentValue& beat, const compiler::EventInformation* origin) {
    // The argument counts from 1 and the origin's beat from 0: argument 2 and beat 1.0 give 0.
    // Without an origin the result is NaN, which fails every comparison made here; NotOnBeat
    // negates that and so takes the note.
    return origin ? com::withoutRoundingError(com::toTicks(origin->beat - (beat.numberValue - 1))) : unknown;
}

/// How many bars after the argument's bar the note starts.
double afterBar(const ArgumentValue& bar, const SelectedEvent& note) {
    // Both sides lose their fraction: bar position 2.75 and argument 3 give 2 - 2 = 0.
    return std::trunc(note.barPosition) - std::trunc(bar.numberValue - 1);
}

/// How long after the argument's position or cue the note starts.
Ticks afterPosition(const ArgumentValue& position, const SelectedEvent& note, const Services& services) {
    // A cue that is not found makes the limit NaN, so neither FromPosition nor ToPosition matches.
    // Positions count from 0, so unlike beats and bars they are not reduced by 1.
    const Ticks limit = position.context == ArgumentValue::Cue
                            ? services.eventInformation.getCuePosition(position.stringValue).value_or(unknown)
                            : com::toTicks(position.numberValue);
    return com::withoutRoundingError(note.noteOn->absPosition - limit);
}

} // namespace

bool OnBeat::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    constexpr Ticks tolerance = com::toTicks(0.0001);
    return std::abs(afterBeat(argument, originOf(note))) <= tolerance;
}

bool FromBeat::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    return afterBeat(argument, originOf(note)) >= 0;
}

bool ToBeat::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    return afterBeat(argument, originOf(note)) <= 0;
}

bool OnBar::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    return afterBar(argument, note) == 0;
}

bool FromBar::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    return afterBar(argument, note) >= 0;
}

bool ToBar::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    return afterBar(argument, note) <= 0;
}

bool NthBar::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    const double step = std::trunc(argument.numberValue) + 0.0; // The sum makes 0 of -0.
    // Written as a negation so that NaN is refused too. 2.9 passes as 2.
    if (!(step >= 2)) {
        std::ostringstream message;
        message << "nth bar value \"";
        if (std::isnan(step)) { // Such as 0/0, which the printed number would make "-nan" of.
            message << "not a number";
        } else {
            message << std::fixed << std::setprecision(0) << step;
        }
        message << "\" can not be less than 2";
        throw compiler::Exception(message.str());
    }
    // Bar positions count from 0, so a step of 4 takes the bars 1, 5 and 9.
    return std::fmod(std::trunc(note.barPosition), step) == 0;
}

bool FromPosition::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    return afterPosition(argument, note, services()) >= 0;
}

bool ToPosition::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    // Strict, so that FromPosition and ToPosition with the same limit never both take a note.
    return afterPosition(argument, note, services()) < 0;
}

} // namespace conductor
