/*
 * Turns the calls of commands and renderers into events in the tracks of a MIDI model. addEvent
 * converts a voice position to output ticks and passes the event to addEventToTrack, where it is
 * counted, shown to the visitor and stored; notes and the master tempo go there directly. The
 * channel of a new note, controller or bend comes from the current track's instrument. Bends to
 * the centre are remembered per track and channel, because the next bend may remove them.
 */
#include "compiler/context/MidiContext.h"

#include "com/DeviceConfig.h"
#include "com/Lookup.h"
#include "com/Ostinova.h"
#include "compiler/ICompilerVisitor.h"
#include "compiler/Limits.h"
#include "diagnostics/Exception.h"

#include <sstream>

namespace compiler {
namespace {

using com::Ticks;
using namespace com::midi;

constexpr int middleC = 60;

/// A bend returns to the centre a tick after its note. A bend that comes no more than this before the centre, in ticks
/// of the voice, belongs to a note that follows at once.
constexpr Ticks centreOvertakenWithin = 1;

std::string describeHeldTempo(double bpm, double held) {
    std::ostringstream text;
    text << "a MIDI file cannot hold the tempo " << bpm << "; it plays at " << held;
    return text.str();
}

Byte toControllerValue(double percent) {
    // The cast drops the fraction: 50 percent is 63.5 and becomes 63, and 100 becomes 127.
    return static_cast<Byte>(clampPercent(percent) * maxDataByte / 100);
}

Byte toMidiVelocity(double velocity) {
    // Rounded up, so that even the softest audible note gets at least 1: MIDI reads a note-on with
    // velocity 0 as a note-off. 0.5 gives 64.
    return velocity > 0 ? static_cast<Byte>(std::ceil(std::min(velocity, 1.0) * maxDataByte)) : 0;
}

void checkSound(const MidiSound& sound) {
    if (sound.pc < 0 || sound.pc > maxDataByte) {
        throw Exception("invalid program " + std::to_string(sound.pc) + ": it must be 0..127");
    }
    // A negative bank passes, as it means that none is sent; taking the larger of the two checks
    // both upper limits at once.
    if (const int bank = std::max(sound.bankMsb, sound.bankLsb); bank > maxDataByte) {
        throw Exception("invalid bank " + std::to_string(bank) + ": it must be 0..127");
    }
}

/// Whether a definition is the one already made, by the same line of the sheet.
bool isPassedAgain(const AInstrumentDef& definition, const AInstrumentDef& defined) {
    // A definition without a source position never counts as the same one, so its name must be
    // new.
    const auto& place = definition.definedAt;
    return place.hasSourcePosition() && place.sourceId == defined.definedAt.sourceId &&
           place.sourcePositionBegin == defined.definedAt.sourcePositionBegin;
}

} // namespace

MidiContext::MidiContext(std::shared_ptr<Midi> midi, IDefinitionsServer& definitionsServer,
                         ICompilerVisitor& compilerVisitor)
    : AContext(definitionsServer, compilerVisitor), midi_(std::move(midi)) {}

std::unique_ptr<IContext> MidiContext::createNewContext() const {
    // The new context shares the definitions server and the visitor, but starts with no tracks and
    // no instruments, and its events go to a Midi of its own.
    return std::make_unique<MidiContext>(com::Ostinova::createMidi(), getDefinitionsServer(), getCompilerVisitor());
}

Byte MidiContext::toMidiPitch(const documentModel::PitchDef& pitch) {
    const int key = middleC + pitch.semitonesFromMiddleC();
    // Checked as an int, before the cast to a byte could wrap: -60 semitones give key 0, and 67
    // give 127.
    com::require<Exception>(key >= 0, "invalid note value, the lowest possible note is c,,,,,");
    com::require<Exception>(key <= maxDataByte, "invalid note value, the highest possible note is g'''''");
    return static_cast<Byte>(key);
}

int MidiContext::createTrack() {
    midi_->addTrack(Midi::createTrack());
    // Must grow in step with the model's tracks, since one id indexes both. A new track points to
    // the default instrument until another is set.
    trackInstruments_.push_back(&defaultInstrument_);
    return static_cast<int>(trackInstruments_.size()) - 1;
}

int MidiContext::requireTrack() const {
    com::require<Exception>(getTrackId() != noId, "failed to add an event without related track");
    return getTrackId();
}

int MidiContext::getMasterTrackId() {
    if (masterTrackId_ == noId) {
        masterTrackId_ = createTrack();
        addEventToTrack(Event::makeTrackName("master track"), masterTrackId_);
    }
    return masterTrackId_;
}

void MidiContext::addEventToTrack(Event&& event, int trackId) {
    checkEventCount(++eventCount_);
    getCompilerVisitor().visitMidiEvent(*this, event);
    midi_->getTracks()[trackId]->events.add(std::move(event));
}

void MidiContext::addEvent(Event event, Ticks position) {
    event.absPosition = toOutputPosition(position);
    addEventToTrack(std::move(event), requireTrack());
}

void MidiContext::setSignature(int numerator, int denominator) {
    // Goes first, because it throws for an invalid signature or a missing voice, and then no event
    // may be written.
    AContext::setSignature(numerator, denominator);
    addEvent(Event::makeTimeSignature(numerator, denominator), getCurrentPosition());
}

void MidiContext::setTempo(double bpm) {
    AContext::setTempo(bpm);
    if (getVoiceId() != noId) {
        return; // A voice's tempo only moves its events.
    }
    if (const double held = Event::heldTempo(bpm); held != bpm) {
        warn(describeHeldTempo(bpm, held));
        // The master tempo takes the held value too, so that later tempo factors are reckoned from
        // what the file plays.
        AContext::setTempo(bpm = held);
    }
    addEventToTrack(Event::makeTempo(bpm), getMasterTrackId());
    midi_->bpm = bpm;
}

void MidiContext::defineInstrument(std::unique_ptr<AInstrumentDef> instrument) {
    const std::string name = instrument->name;
    // try_emplace leaves its argument untouched when the name is taken, so the new definition can
    // still be compared with the old one. The name is copied before, as a successful call moves
    // the instrument away.
    const auto [defined, isNew] = instruments_.try_emplace(name, std::move(instrument));
    if (!isNew && !isPassedAgain(*instrument, *defined->second)) {
        throw Exception("instrument " + name + " already defined");
    }
}

void MidiContext::defineMidiInstrument(const std::string& name, const std::string& deviceName, int channel,
                                       const MidiSound& sound, const documentModel::ASheetObjectWithSourceInfo& place) {
    if (com::findDeviceConfig(com::getDeviceConfigs(), deviceName) == nullptr) {
        throw Exception("Device '" + deviceName + "' not found");
    }
    checkSound(sound);
    auto instrument = std::make_unique<MidiInstrumentDef>();
    instrument->name = name;
    instrument->deviceName = deviceName;
    instrument->channel = channel;
    instrument->sound = sound;
    instrument->definedAt = place;
    defineInstrument(std::move(instrument));
}

void MidiContext::defineInstrumentSection(const std::string& name, const std::vector<std::string>& members,
                                          const documentModel::ASheetObjectWithSourceInfo& place) {
    auto section = std::make_unique<InstrumentSectionDef>();
    section->name = name;
    section->members = members;
    section->definedAt = place;
    defineInstrument(std::move(section));
}

AInstrumentDef* MidiContext::getInstrumentDef(const std::string& name) const {
    const auto* instrument = com::lookUp(instruments_, name);
    return instrument ? instrument->get() : nullptr;
}

AInstrumentDef& MidiContext::getCurrentInstrumentDef() const {
    return *trackInstruments_[requireTrack()];
}

Byte MidiContext::getChannel() const {
    const MidiInstrumentDef* instrument = getCurrentInstrumentDef().getActiveInstrument();
    com::require<Exception>(instrument != nullptr, "missing an active instrument ");
    return static_cast<Byte>(instrument->channel);
}

void MidiContext::setInstrument(const std::string& name) {
    addEvent(Event::makeTrackName(name), 0);
    addInstrumentChangeEvent(name, getCurrentPosition());
    AInstrumentDef* instrument = getInstrumentDef(name);
    if (instrument == nullptr) {
        throw Exception("instrument " + name + " not found");
    }
    instrument->setToContext(*this);
}

void MidiContext::setMidiInstrument(MidiInstrumentDef& instrument) {
    // Has to come first: getChannel asks the track's instrument, and the events below would
    // otherwise go out on the channel of the previous one.
    setTrackInstrument(instrument);
    addDeviceChangeEvent(instrument.deviceName, 0);
    selectMidiSound(instrument.sound);
    addEvent(Event::makeVolume(getChannel(), toControllerValue(instrument.volume)), getCurrentPosition());
    addEvent(Event::makePan(getChannel(), toControllerValue(instrument.pan)), getCurrentPosition());
}

void MidiContext::addDeviceChangeEvent(const std::string& deviceName, Ticks position) {
    addEvent(Event::makeCustomMeta({CustomMetaData::SetDevice, deviceName}), position);
}

void MidiContext::addInstrumentChangeEvent(const std::string& instrumentName, Ticks position) {
    addEvent(Event::makeCustomMeta({CustomMetaData::SetInstrument, instrumentName}), position);
}

void MidiContext::selectMidiSound(const MidiSound& sound) {
    checkSound(sound);
    const Byte channel = getChannel();
    // The bank goes before the program, because a MIDI device applies a bank selection at the next
    // program change. A negative bank is left out.
    if (sound.bankMsb >= 0) {
        addEvent(Event::makeController(channel, ControllerNumber::BankMsb, sound.bankMsb), getCurrentPosition());
    }
    if (sound.bankLsb >= 0) {
        addEvent(Event::makeController(channel, ControllerNumber::BankLsb, sound.bankLsb), getCurrentPosition());
    }
    addEvent(Event::makeProgramChange(channel, sound.pc), getCurrentPosition());
}

void MidiContext::setVolume(double volume, Ticks relativePosition) {
    const Ticks position = getCurrentVoiceMetaData().position + relativePosition;
    addEvent(Event::makeVolume(getChannel(), toControllerValue(volume)), position);
}

void MidiContext::setPan(double pan) {
    const Ticks position = getCurrentVoiceMetaData().position;
    addEvent(Event::makePan(getChannel(), toControllerValue(pan)), position);
}

void MidiContext::renderPitchBend(double value, Ticks position) {
    const TrackChannel channel = {requireTrack(), getChannel()};
    // Must run before a new centre is recorded, or it would find that one instead of the earlier.
    takeBackCentreOvertakenAt(channel, toOutputPosition(position));
    Event bend = Event::makePitchBend(channel.second, 0, value);
    if (value == noBend) {
        const Ticks overtakenFrom = toOutputPosition(position - centreOvertakenWithin);
        centres_[channel] = {bend.id, overtakenFrom, toOutputPosition(position)};
    }
    addEvent(std::move(bend), position);
}

// With a tempo factor of 1, a centre at tick 481 is overtaken from tick 480: a next bend at 480 or
// 481 removes it, and one at 500 leaves it in. Either way the entry goes, so only the first bend
// after a centre can take it back.
void MidiContext::takeBackCentreOvertakenAt(const TrackChannel& channel, Ticks outputPosition) {
    const auto centre = centres_.find(channel);
    if (centre == centres_.end()) {
        return;
    }
    const PlacedCentre& placed = centre->second;
    if (!com::isEarlier(outputPosition, placed.overtakenFrom) && !com::isEarlier(placed.position, outputPosition)) {
        midi_->getTracks()[channel.first]->events.remove(placed.id);
    }
    centres_.erase(centre);
}

void MidiContext::addCue(const std::string& text, Ticks position) {
    addEvent(Event::makeCue(text), position);
}

void MidiContext::endVoice() {
    stopPendingTiedPitches();
    midi_->extendTo(toOutputPosition(getCurrentPosition()));
}

SoundingNote MidiContext::startTiedPitch(const documentModel::PitchDef& pitch, Ticks position, double velocity) {
    // The note keeps its channel, key and output start, so its stop still fits after a change of
    // instrument or tempo. A start before 0 is held to 0.
    const SoundingNote note{getChannel(), toMidiPitch(pitch), std::max(toOutputPosition(position), 0.0)};
    addEventToTrack(Event::makeNoteOn(note.channel, note.start, note.key, toMidiVelocity(velocity)), getTrackId());
    return note;
}

void MidiContext::stopTiedPitch(const SoundingNote& note, Ticks position) {
    // The end is converted with the voice's tempo factor of this moment, while the start is
    // already in output ticks and must not be converted again.
    const Ticks end = com::endOfNote(note.start, toOutputPosition(position));
    addEventToTrack(Event::makeNoteOff(note.channel, end, note.key), getTrackId());
}

} // namespace compiler
