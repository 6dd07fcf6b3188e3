/*
 * Rewrites the event list of one note in place: a chord is broken into single notes, a grace note
 * is put in front, or pitch bends are added behind. A sheet reaches these classes by the names
 * under which they are registered as com types. Times within a list are offsets in ticks, and each
 * class sets the offsets of the events it makes. Where a rewrite can grow the list by more than
 * one event, its new size goes through the count check at the end.
 */
#include "compiler/modification/BuiltInModifications.h"

#include "com/Ostinova.h"
#include "com/midi/Event.h"
#include "compiler/Limits.h"
#include "compiler/commands/ArgumentNames.h"
#include "compiler/context/IContext.h"

namespace compiler {
namespace {

using com::Ticks;
using com::midi::noBend;
using namespace documentModel;

// Lies outside the range 0 to 100 of real bend values, so it can't be mistaken for one.
constexpr std::string_view notGiven = "-1";

PerformedEvent makePitchBend(Ticks offset, double value) {
    PerformedEvent bend;
    bend.type = Event::PitchBend;
    bend.offset = offset;
    bend.pitchBendValue = value;
    return bend;
}

/// A tied note sounds until its chain ends.
Ticks soundingLength(const PerformedEvent& note) {
    return note.isTied() ? std::max(note.duration, note.details->tiedDuration) : note.duration;
}

bool holdsSeveralPitches(const PerformedEvent& event) {
    return event.pitches.size() > 1;
}

/// Plays the pitches one after the other, each for an equal share of the event's time.
void spreadUpwards(const PerformedEvent& chord, PerformedEvents& played) {
    std::vector<PitchDef> upwards(chord.pitches.begin(), chord.pitches.end());
    std::ranges::stable_sort(upwards, {}, &PitchDef::id);
    PerformedEvent note = chord;
    // Divided once, before the loop, so that each copy has the same share. Three pitches over 96
    // ticks give 32 each, at offsets 0, 32 and 64 from the chord's own. The caller passes only
    // events with at least two pitches, so the divisor is never 0.
    note.duration /= static_cast<double>(upwards.size());
    for (std::size_t index = 0; index < upwards.size(); ++index) {
        note.pitches = Pitches(upwards[index]);
        note.offset = chord.offset + static_cast<double>(index) * note.duration;
        played.push_back(note);
    }
}

} // namespace

void registerModifications() {
    com::registerType<Arpeggio>("arpeggio");
    com::registerType<Vorschlag>("vorschlag");
    com::registerType<Bend>("bend");
}

void Arpeggio::perform(IContext&, PerformedEvents& events) {
    if (std::ranges::none_of(events, holdsSeveralPitches)) {
        return;
    }
    PerformedEvents played;
    for (PerformedEvent& event : events) {
        if (holdsSeveralPitches(event)) {
            spreadUpwards(event, played);
        } else {
            // Moving out of the old list is fine here, since it is replaced as a whole below.
            played.push_back(std::move(event));
        }
    }
    events = std::move(played);
    checkEventCount(events.size());
}

void Vorschlag::perform(IContext& context, PerformedEvents& events) {
    if (events.empty()) {
        return;
    }
    PerformedEvent grace{vorschlagEvent, context.getVelocity()};
    if (grace.graceType == Event::Degree) {
        grace.pitches = {}; // Outside a template no chord has given it a pitch.
    }
    grace.type = Event::Note;
    // From here on the duration is a real number of ticks. The comparison with the main note's
    // length relies on that.
    grace.duration = grace.duration != Event::NoDuration ? grace.duration : defaultDuration;
    PerformedEvent& main = events.front();
    if (const Ticks mainLength = soundingLength(main); grace.duration >= mainLength) {
        grace.duration = mainLength / 2; // Else the main note would not sound at all.
    }
    // The two together fill the old length: a main note of 100 ticks with a grace note of 30 lasts
    // 70 and starts at 30.
    main.duration -= grace.duration;
    main.offset = grace.duration;
    // Has to come last: the insertion shifts the events, and `main` no longer refers to the main
    // note after it.
    events.insert(events.begin(), std::move(grace));
}

Bend::Bend() : AModification({{arg::mode, "to"}, {arg::value, "50"}, {arg::to, notGiven}, {arg::from, notGiven}}) {}

// Turns the percentages into fractions, so 75 becomes 0.75. An explicit `to` wins over `from`, and
// either one wins over the pair of `mode` and `value`. Any mode other than "from" counts as "to".
Bend::Course Bend::readParameters() {
    const auto isGiven = [this](std::string_view name) { return parameterValue<std::string>(name) != notGiven; };
    const auto bendOf = [this](std::string_view name) { return parameterValue<int>(name) / 100.0; };
    if (isGiven(arg::to)) {
        return {noBend, bendOf(arg::to)};
    }
    if (isGiven(arg::from)) {
        return {bendOf(arg::from), noBend};
    }
    const double bend = bendOf(arg::value);
    return parameterValue<std::string>(arg::mode) == "from" ? Course{bend, noBend} : Course{noBend, bend};
}

void Bend::perform(IContext&, PerformedEvents& events) {
    const auto [start, end] = readParameters();
    if (events.empty() || events.front().duration == 0) {
        return;
    }
    // A copy, since appending to the list below can move its first event.
    const Ticks length = events.front().duration;
    // Bounds the loop below before it starts. In this negated form the test would also reject a
    // length that is not a number.
    if (!(length <= com::maxDeltaTime)) {
        throw Exception("the bend is too long");
    }
    // The end value itself is never reached: over a length of four steps, a course from 0.5 to 1
    // gives 0.5, 0.625, 0.75 and 0.875.
    for (int step = 0; step * pitchBendStep < length; ++step) {
        const Ticks offset = step * pitchBendStep;
        events.push_back(makePitchBend(offset, start + (end - start) * offset / length));
    }
    events.push_back(makePitchBend(length + 1, noBend)); // Just after the note has ended.
    checkEventCount(events.size());
}

} // namespace compiler
