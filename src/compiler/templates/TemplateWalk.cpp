/*
 * Plays one template voice over one stretch of the chord track. Chords, rests and commands are
 * collected until a bar line, and then the pattern is laid over them, with its degrees turned into
 * the pitches of the chord at hand. The cursor belongs to the caller, so a pattern can go on in
 * the next stretch, whereas the collected events end with the walk. A looping template starts over
 * at its end; a fill stops there, or goes over the stretch again if this is its last chance.
 */
#include "compiler/templates/TemplateWalk.h"

#include "compiler/ICompilerVisitor.h"
#include "compiler/SheetEventRenderer.h"
#include "compiler/context/IContext.h"
#include "compiler/voicings/VoicingStrategy.h"
#include "diagnostics/Exception.h"

namespace compiler {
namespace {

using com::Ticks;
using namespace documentModel;

// Ends loops that would otherwise go on without using up any time.
constexpr int maxLoopRounds = 5000;

[[noreturn]] void throwStuck() {
    throw Exception("Unexpected Template Renderer Exception: Renderer got stuck");
}

bool isChord(const Event* event) {
    return event->type == Event::Chord;
}

Event asRest(Event event) {
    // An event that takes no time must not gain any as a rest. The question has to be asked before
    // the type changes.
    event.duration = event.takesTime() ? event.duration : 0;
    event.type = Event::Rest;
    return event;
}

} // namespace

TemplateWalk::TemplateWalk(ASheetEventRenderer& renderer, const TemplateSegment& segment, const ActiveTemplate& active,
                           DegreeEventServer& cursor, AInstrumentDef& trackInstrument)
    : renderer_(renderer), context_(renderer.getContext()), segment_(segment), active_(active), cursor_(cursor),
      trackInstrument_(trackInstrument) {}

// The pattern's own commands add their modifications and change the instrument again as it
// replays, so both go back to how the pattern first found them.
void TemplateWalk::restart() {
    context_.getCurrentVoiceMetaData().modifications.clear();
    context_.setTrackInstrument(trackInstrument_);
    cursor_.rewind();
}

void TemplateWalk::play() {
    renderer_.countStep();
    // Tested before the voice is touched, so a fill that is over leaves its position and signature
    // alone.
    if (isFinishedFill()) {
        return;
    }
    enterSegment();
    walkSegment();
    // A new tempo inside a bar changes no template, so the chords before it are still played.
    if (segment_.events.back()->isCommand("tempo") && std::ranges::any_of(pending_, &Event::takesTime)) {
        renderTemplateBar();
    }
    if (active_.isFill() && active_.isLastChance) {
        finishFill();
    }
    context_.endVoice();
}

void TemplateWalk::enterSegment() {
    VoiceMetaData& voice = context_.getCurrentVoiceMetaData();
    // Set outright, not advanced, since the voice may have sat out the stretches in between.
    voice.position = segment_.position;
    voice.barPosition = segment_.barPosition;
    voice.tempoFactor = segment_.tempoFactor;
    // Compares lengths, not signatures: a change from 3/4 to 6/8 leaves the bar as long as it was
    // and sets nothing.
    if (voice.barLength() != com::barLength(segment_.signatureNumerator, segment_.signatureDenominator)) {
        context_.getCompilerVisitor().visitConfigLines();
        context_.setSignature(segment_.signatureNumerator, segment_.signatureDenominator);
    }
}

void TemplateWalk::walkSegment() {
    for (const Event* event : segment_.events) {
        onChordTrackEvent(*event);
        // The pattern advances when a bar is rendered, so a bar line is where a fill can turn out
        // to be finished.
        if (event->type == Event::EOB && isFinishedFill()) {
            return;
        }
    }
}

/// A fill that is longer than its stretch goes over the stretch's chords again.
void TemplateWalk::finishFill() {
    for (int round = 0; !isFinishedFill(); ++round) {
        const std::size_t before = cursor_.servedCount();
        // Chords after the stretch's last bar line may still be waiting, and this round passes
        // them again.
        pending_.clear();
        walkSegment();
        // Plays what follows the last bar line. If the walk stopped at a bar line, nothing is
        // waiting and this does nothing.
        renderTemplateBar();
        // A round that serves no event, as over a stretch of nothing but rests, would repeat
        // forever.
        if (cursor_.servedCount() == before || round > maxLoopRounds) {
            blaming(*active_.fillCommand, [] { throwStuck(); });
        }
    }
}

void TemplateWalk::onChordTrackEvent(const Event& event) {
    if (event.isCommand("signature") && !active_.isFill()) {
        restart();
    }
    if (event.type == Event::EOB) {
        // The order matters: the bar uses up what it can of the carry, the rest of it is dropped,
        // and then the line itself is rendered. So no pattern event is lengthened across a bar
        // line.
        renderTemplateBar();
        cursor_.carry = 0;
        renderer_.renderEvent(event);
    } else if (event.type == Event::Chord || event.type == Event::Rest || event.type == Event::Meta) {
        pending_.push_back(&event);
    }
}

void TemplateWalk::renderTemplateBar() {
    // Needs the whole bar, which is why events are collected first: a rest is treated differently
    // depending on whether a chord shares its bar.
    const bool hasChords = std::ranges::any_of(pending_, isChord);
    for (const Event* event : pending_) {
        if (isChord(event) && event->stringValue() != chordName_) {
            chordName_ = event->stringValue();
            // Looked up again only when a degree asks for it, so a chord over which the pattern
            // plays no degrees needs no definition. The tied pitches belong to the old chord and
            // are stopped with it. A repeated chord keeps both.
            chordDef_ = nullptr;
            context_.stopPendingTiedPitches();
        }
        if (event->type == Event::Meta) {
            handleChordTrackMetaEvent(*event);
        } else if (hasChords) {
            // Rests come here too, so the pattern moves on silently beneath them.
            fillWithPattern(*event);
        } else {
            context_.seek(event->duration); // The pattern waits during a bar of rests.
        }
    }
    pending_.clear();
}

void TemplateWalk::fillWithPattern(const Event& chordOrRest) {
    ICompilerVisitor& visitor = context_.getCompilerVisitor();
    Ticks remaining = chordOrRest.duration;
    for (int round = 0; com::isEarlier(0, remaining); ++round) {
        if (round > maxLoopRounds) {
            blaming(chordOrRest, [] { throwStuck(); });
        }
        if (cursor_.isAtEnd()) {
            if (active_.isFill()) {
                // Returns before the template event begins, so each begin keeps its matching end.
                return context_.renderRest(remaining);
            }
            restart();
        }
        visitor.beginTemplateEvent();
        Event played = toPlayedEvent(chordOrRest, cursor_.next());
        if (played.takesTime()) {
            // With 96 ticks left, a pattern event of 192 plays 96 and carries 96. A following
            // event of 48 then wants 144, which keeps the pattern in step with the bar.
            const Ticks wanted = played.duration + cursor_.carry;
            played.duration = std::min(wanted, remaining);
            cursor_.carry = wanted - played.duration;
            remaining -= played.duration;
        }
        if (played.type == Event::EOB) { // The chord track's bar lines rule.
            renderer_.countStep();
        } else {
            renderer_.renderEvent(played);
        }
        visitor.endTemplateEvent();
    }
}

Event TemplateWalk::toPlayedEvent(const Event& chordOrRest, const Event& patternEvent) {
    const bool isReplaced = com::isEarlier(context_.getCurrentPosition(), active_.position);
    // Commands are let through, so that the template has the right instrument and modifications
    // when its silence ends.
    if (isReplaced && (patternEvent.takesTime() || patternEvent.isGraceNote())) {
        Event silence = asRest(patternEvent);
        silence.setSourceInfo({}); // An editor is to show the fill, not what it replaces.
        return silence;
    }
    if (chordOrRest.type == Event::Rest) {
        // Under a rest, every pattern event becomes a rest, and one that takes no time gets the
        // length 0.
        return asRest(patternEvent);
    }
    try {
        return resolveTemplateEvent(chordOrRest, patternEvent);
    } catch (Exception& error) {
        // The failure arises from a pattern event, so the chord it was meant for is added. Caught
        // by reference, the same exception goes on with the addition.
        attach(error, chordOrRest);
        throw;
    }
}

Event TemplateWalk::resolveTemplateEvent(const Event& chord, const Event& patternEvent) {
    // A copy, since the pattern needs its degrees again for the next chord.
    Event resolved = patternEvent;
    // The cursor spells out groups that sound, so a group that arrives here whole is one it did
    // not take apart. Groups inside it are resolved by the recursion.
    if (resolved.type == Event::Group) {
        for (Event& member : resolved.details.edit().eventGroup) {
            member = resolveTemplateEvent(chord, member);
        }
    }
    if (!resolved.isDegree() && resolved.graceType != Event::Degree) {
        return resolved;
    }
    const ChordDef& chordDef = definitionOf(chord);
    resolved.pitches =
        context_.getCurrentVoicingStrategy().solve(chord, chordDef, patternEvent.pitches, context_.getTimeInfo());
    context_.getCompilerVisitor().visitChordRendering(chord, chordDef);
    // For a grace note the degree is in `graceType`, and `type` has to go on marking it as a grace
    // note.
    if (resolved.isGraceNote()) {
        resolved.graceType = Event::Note;
    } else {
        resolved.type = patternEvent.isTied() ? Event::TiedNote : Event::Note;
    }
    return resolved;
}

const ChordDef& TemplateWalk::definitionOf(const Event& chord) {
    if (chordDef_ == nullptr) {
        chordDef_ = context_.getDefinitionsServer().getChordDef(chord.chordDefName());
    }
    // Still null after the lookup means that there is no such chord.
    if (chordDef_ == nullptr) {
        throw Exception("chord not found: " + chord.stringValue());
    }
    return *chordDef_;
}

/// The chord track has run its commands already. Of them the template voice needs only its own bar length.
void TemplateWalk::handleChordTrackMetaEvent(const Event& command) {
    if (command.isCommand("templatePosition")) {
        handleTemplatePosition(command);
    } else if (command.isCommand("signature")) {
        // The commands wait with the chords, so the signature takes effect at its place among
        // them.
        renderer_.renderEvent(command);
    }
}

void TemplateWalk::handleTemplatePosition(const Event& command) {
    // Has to come before the look at the first argument, which an empty list doesn't have.
    if (command.metaArgs().empty()) {
        throw Exception("no args for: templatePosition", command);
    }
    if (command.metaArgs().front().value != "reset") {
        throw Exception("invalid arg for: templatePosition. Valid argument = 'reset'", command);
    }
    if (!active_.isFill()) { // A fill plays once.
        restart();
    }
}

} // namespace compiler
