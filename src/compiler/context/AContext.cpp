/*
 * Keeps the time, dynamics and open ties of each voice and works on the one selected last. A pitch
 * is resolved first, then written as a start and a stop, or matched against the voice's open ties;
 * the derived context turns both halves into events. Rendering a pitch leaves the voice where it
 * is, and seek moves it on. newBar compares the distance covered with the bar length and corrects
 * the position.
 */
#include "compiler/context/AContext.h"

#include "com/Lookup.h"
#include "com/Ostinova.h"
#include "compiler/DefinitionsServer.h"
#include "compiler/ICompilerVisitor.h"
#include "compiler/Instrument.h"
#include "diagnostics/Exception.h"

#include <bit>
#include <sstream>

namespace compiler {
namespace {

using com::Ticks;
using documentModel::PitchDef;

constexpr Ticks barLengthTolerance = 0.5;
constexpr int maxSignatureNumerator = 255;
constexpr double loudestExpression = 10;

std::string describeWrongBar(Ticks excess) {
    std::ostringstream text;
    text << "bar is " << std::abs(com::toQuarters(excess)) << " quarter(s) " << (excess > 0 ? "too long" : "too short");
    return text.str();
}

} // namespace

int AContext::createVoice() {
    // Adding to an unordered_map leaves pointers to its other elements valid, so voice_ survives
    // the creation of more voices.
    voices_[nextVoiceId_] = {};
    return nextVoiceId_++;
}

void AContext::setTarget(int trackId, int voiceId) {
    trackId_ = trackId;
    voiceId_ = voiceId;
    // Ids start at 0, so noId finds nothing and voice_ becomes null.
    voice_ = com::lookUp(voices_, voiceId);
}

void AContext::setChordTrackTarget() {
    if (chordTrackId_ == noId) {
        chordTrackId_ = createTrack();
        chordVoiceId_ = createVoice();
    }
    setTarget(chordTrackId_, chordVoiceId_);
}

VoiceMetaData& AContext::getCurrentVoiceMetaData() const {
    com::require<Exception>(voice_ != nullptr, "this command needs a voice: write it between { and }");
    return *voice_;
}

TimeInfo AContext::getTimeInfo() const {
    const VoiceMetaData& voice = getCurrentVoiceMetaData();
    return {com::toQuarters(voice.position), voice.signatureNumerator, voice.signatureDenominator};
}

void AContext::seek(Ticks distance) {
    VoiceMetaData& voice = getCurrentVoiceMetaData();
    voice.position += distance;
    voice.barPosition += distance;
}

void AContext::newBar() {
    VoiceMetaData& voice = getCurrentVoiceMetaData();
    const Ticks excess = voice.barPosition - voice.barLength();
    if (std::abs(excess) > barLengthTolerance) {
        // With 5 quarters written in a 4/4 bar the excess is one quarter, and the voice moves back
        // by it; with 3 it moves forward by one.
        seek(-excess);
        warn(describeWrongBar(excess));
    }
    voice.barPosition = 0;

    // Shed the floating-point error of this bar's tuplets, before that of many bars adds up to something that counts.
    // It is so little that the next note still starts at the same time as the last one ends.
    const Ticks wholeTick = std::rint(voice.position);
    if (com::withoutRoundingError(toOutputPosition(voice.position - wholeTick)) == 0) {
        voice.position = wholeTick;
    }
}

void AContext::warn(const std::string& text) const {
    if (warningHandler_) {
        warningHandler_(text);
    }
}

void AContext::setSignature(int numerator, int denominator) {
    VoiceMetaData& voice = getCurrentVoiceMetaData();
    // The file holds the lower number as a power of two.
    if (numerator < 1 || numerator > maxSignatureNumerator || denominator < 1 ||
        !std::has_single_bit(static_cast<unsigned>(denominator))) {
        throw Exception("invalid signature " + std::to_string(numerator) + "/" + std::to_string(denominator) +
                        ": the upper number must be 1..255, and the lower one a power of two");
    }
    // Set only after the check, so a refused signature leaves the voice as it was.
    voice.signatureNumerator = numerator;
    voice.signatureDenominator = denominator;
}

void AContext::setTempo(double bpm) {
    // The negated comparison also catches NaN, which is never greater than 0.
    if (!(bpm > 0) || !std::isfinite(bpm)) {
        throw Exception("the tempo must be a positive number");
    }
    if (voice_ == nullptr) {
        setMasterTempo(bpm);
        return;
    }
    // The voice stays where it is in the output, and where it is in its bar.
    const double tempoFactor = masterTempo_ / bpm;
    // Output ticks are the position times the factor. With a master tempo of 120, a voice at tick
    // 480 with factor 1 that goes to 60 bpm gets factor 2 and position 240, and 240 * 2 is still
    // 480.
    const Ticks position = voice_->position / (tempoFactor / voice_->tempoFactor);
    // isnormal refuses a factor that has underflowed or overflowed. Nothing has been assigned yet,
    // so the voice keeps its old tempo.
    if (!std::isnormal(tempoFactor) || !std::isfinite(position)) {
        throw Exception("the tempo is too far from the master tempo");
    }
    voice_->position = position;
    voice_->tempoFactor = tempoFactor;
}

void AContext::setExpression(int value) {
    int& expression = getCurrentVoiceMetaData().expression;
    expression = value != 0 ? value : expression;
}

void AContext::setExpressionPlayedOnce(int value) {
    int& expression = getCurrentVoiceMetaData().expressionPlayedOnce;
    expression = value != 0 ? value : expression;
}

double AContext::getVelocity() const {
    const int expression = getCurrentVoiceMetaData().expression;
    // A remap entry is a percentage: 40 gives 0.4. Without one the scale is linear, so expression
    // 5 gives 0.5.
    const double* percent = com::lookUp(getCurrentInstrumentDef().velocityRemap, expression);
    return percent ? *percent / 100 : expression / loudestExpression;
}

VoicingStrategy& AContext::getCurrentVoicingStrategy() {
    if (!defaultVoicingStrategy_) {
        defaultVoicingStrategy_ = com::Ostinova::instance().getDefaultVoicingStrategy();
    }
    if (const auto& ofVoice = getCurrentVoiceMetaData().voicingStrategy) {
        return *ofVoice;
    }
    const auto& ofInstrument = getCurrentInstrumentDef().voicingStrategy;
    return ofInstrument ? *ofInstrument : *defaultVoicingStrategy_;
}

std::shared_ptr<AModification> AContext::getCurrentSpielanweisung() {
    VoiceMetaData& voice = getCurrentVoiceMetaData();
    // The exchange clears the one-time instruction, so the next call returns the lasting one. Ask
    // once per note and keep the answer.
    return voice.spielanweisungOnce ? std::exchange(voice.spielanweisungOnce, nullptr) : voice.spielanweisung;
}

void AContext::renderPitch(const PitchDef& pitch, Ticks duration, double velocity, bool tied) {
    // Ties are compared by pitch id, so an alias must be resolved before it is looked for among
    // them.
    const PitchDef resolved = definitionsServer_.resolvePitch(pitch);
    const VoiceMetaData& voice = getCurrentVoiceMetaData();
    compilerVisitor_.beginRenderPitch(resolved);
    // An untied pitch takes this way too while ties are open, because it may be the one that ends
    // them.
    if (tied || !voice.pendingTies.empty()) {
        renderPitchAmongTies(resolved, duration, velocity, tied);
    } else {
        addPitch(resolved, voice.position, velocity, duration);
    }
    compilerVisitor_.endRenderPitch();
}

void AContext::addPitch(const PitchDef& pitch, Ticks position, double velocity, Ticks duration) {
    stopTiedPitch(startTiedPitch(pitch, position, velocity), position + duration);
}

// A tie is one long note: for c tied, c tied, c untied, the first call starts the note, the second
// writes nothing, and the third writes the stop at its own end and drops the tie. The velocity of
// the later two is not used.
void AContext::renderPitchAmongTies(const PitchDef& pitch, Ticks duration, double velocity, bool tied) {
    VoiceMetaData& voice = getCurrentVoiceMetaData();
    const AInstrumentDef& instrument = getCurrentInstrumentDef();
    const std::size_t member = instrument.getActiveMemberIndex();
    const int pitchId = pitch.id();
    // Each member of a section has ties of its own. One of an earlier instrument passes to the member on its channel,
    // or else to whoever plays next.
    const auto holderOf = [&](const PendingTie& tie) {
        return tie.instrument == &instrument ? tie.member
                                             : instrument.findMemberOn(tie.note.channel, *this).value_or(member);
    };
    const auto isContinued = [&](const PendingTie& tie) { return tie.pitchId == pitchId && holderOf(tie) == member; };
    // Members can share a channel, and then the others must not strike what the holder has taken over.
    const auto soundsAlready = [&](const PendingTie& tie) {
        return isContinued(tie) || (tie.pitchId == pitchId && tie.instrument != &instrument &&
                                    instrument.getActiveInstrument()->playsOn(tie.note.channel));
    };

    if (std::ranges::none_of(voice.pendingTies, soundsAlready)) {
        if (tied) {
            const SoundingNote note = startTiedPitch(pitch, voice.position, velocity);
            voice.pendingTies.push_back({pitchId, &instrument, member, note});
        } else {
            addPitch(pitch, voice.position, velocity, duration);
        }
    } else if (!tied) {
        // Where the pitch sounds only through another member's tie, nothing matches here and
        // nothing is written.
        for (const PendingTie& tie : voice.pendingTies) {
            if (isContinued(tie)) {
                stopTiedPitch(tie.note, voice.position + duration);
            }
        }
        std::erase_if(voice.pendingTies, isContinued);
    }
}

void AContext::stopPendingTiedPitches() {
    VoiceMetaData& voice = getCurrentVoiceMetaData();
    // The stops are written in order of pitch id, whatever the order in which the ties began;
    // equal ids keep that order.
    std::ranges::stable_sort(voice.pendingTies, {}, &PendingTie::pitchId);
    for (const PendingTie& tie : voice.pendingTies) {
        stopTiedPitch(tie.note, voice.position);
    }
    voice.pendingTies.clear();
}

} // namespace compiler
