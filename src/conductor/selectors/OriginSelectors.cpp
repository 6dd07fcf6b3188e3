/*
 * Tests notes by what the compiler recorded about how they arose. The base class calls a test for
 * one argument at a time and stops at the first that matches. All but the tag test start from the
 * origin of the note-on, and a note without one matches none of them.
 */
#include "conductor/selectors/OriginSelectors.h"

#include "compiler/commands/SoundCommands.h"
#include "compiler/voicings/BuiltInVoicings.h"
#include "diagnostics/Exception.h"

namespace conductor {
namespace {

const compiler::ChordRenderInfo* chordOf(const compiler::EventInformation* origin) {
    return origin ? origin->chordRenderInfo.get() : nullptr;
}

} // namespace

bool Instrument::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    const auto* origin = originOf(note);
    return origin && (argument.stringValue == origin->instrument->instrumentName ||
                      argument.stringValue == origin->instrument->sectionName);
}

bool WithTag::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    return services().eventInformation.getEventTags(*note.noteOn).contains(argument.stringValue);
}

bool Expression::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    // The symbol is looked up before the origin, so an unknown one is an error even for a note
    // without origin.
    const int expression = compiler::getExpressionValue(argument.stringValue, -1);
    if (expression == -1) {
        throw compiler::Exception("unknown expression symbol: " + argument.stringValue);
    }
    const auto* origin = originOf(note);
    return origin && origin->expression == expression;
}

bool Degree::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    const auto* chord = chordOf(originOf(note));
    if (chord == nullptr) {
        return false;
    }
    // Voices the argument alone in the chord and compares modulo the octave: a voiced 52 matches
    // the notes 40, 52 and 64. The remainder is negative for lower notes, which does no harm as
    // only zero counts.
    const auto voiced = compiler::DirectVoicingStrategy().solve(chord->chordEvent, *chord->chordDef,
                                                                documentModel::Pitches(argument.pitch), {});
    return !voiced.empty() &&
           (note.noteOn->parameter1 - voiced.begin()->pitch) % documentModel::semitonesPerOctave == 0;
}

bool Chord::matches(const ArgumentValue& argument, const SelectedEvent& note) const {
    const auto* chord = chordOf(originOf(note));
    return chord && (argument.stringValue == chord->chordEvent.stringValue() ||
                     argument.stringValue == chord->chordEvent.chordDefName());
}

} // namespace conductor
