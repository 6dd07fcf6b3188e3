/*
 * Records, during a compilation, which sheet event and circumstances each MIDI event came from,
 * and answers questions from that afterwards. The visit methods keep current_ up to date, and
 * visitMidiEvent stores a copy of it and enters it under the event's id. Nothing is recorded
 * unless willBeRead_ says so when the compilation begins.
 */
#include "compiler/EventInformationServer.h"

#include "com/Lookup.h"
#include "compiler/context/IContext.h"

namespace compiler {
namespace {

using documentModel::ASheetObjectWithSourceInfo;

bool isSameSheetEvent(const ASheetObjectWithSourceInfo& a, const ASheetObjectWithSourceInfo& b) {
    return a.sourceId == b.sourceId && a.sourcePositionBegin == b.sourcePositionBegin;
}

} // namespace

void EventInformationServer::beginCompile() {
    isRecording_ = willBeRead_();
    records_.clear();
    recordsById_.clear();
    cues_.clear();
    chordTrackBars_.clear();
    chordTrackId_.reset();
    instruments_ = {InstrumentNames()};
    current_ = {};
    // The unnamed entry gives records an instrument to point to before the first one is visited.
    current_.instrument = &*instruments_.begin();
    // Ids are counted from that of an event made now, so that the table by id can start near 0.
    firstId_ = com::midi::Event().id;
}

void EventInformationServer::visitSheetEvent(IContext&, const documentModel::Event& event) {
    if (isRecording_) {
        current_.setSourceInfo(event);
        current_.details = event.details;
    }
}

void EventInformationServer::visitInstrument(const std::string& instrumentName, const std::string& sectionName) {
    if (isRecording_) {
        // Names seen before give the entry they already have, so equal names share one address.
        current_.instrument = &*instruments_.insert({instrumentName, sectionName}).first;
    }
}

void EventInformationServer::visitChordTrack(IContext& context) {
    chordTrackBars_.emplace_back();
    // The context must already be on the chord track here, as this id later picks out its time
    // signatures.
    chordTrackId_ = context.getTrackId();
}

void EventInformationServer::visitChordRendering(const documentModel::Event& chordEvent,
                                                 const documentModel::ChordDef& chordDef) {
    if (isRecording_) {
        current_.chordRenderInfo = std::make_shared<ChordRenderInfo>(ChordRenderInfo{chordEvent, &chordDef});
    }
}

void EventInformationServer::endTemplateEvent() {
    current_.chordRenderInfo.reset();
    current_.chordTrackBars = nullptr;
}

void EventInformationServer::visitMidiEvent(IContext& context, const com::midi::Event& event) {
    // Without recording, visitSheetEvent sets no source, so this ends the call then too.
    if (!current_.hasSourcePosition()) {
        return;
    }
    if (event.metaEventType() == com::midi::MetaEventType::CuePoint) {
        cues_[std::string(event.metaData().begin(), event.metaData().end())] = event.absPosition;
    }
    // An unset chordTrackId_ equals no track, so back() is reached only after visitChordTrack has
    // added an entry.
    if (event.metaEventType() == com::midi::MetaEventType::TimeSignature && context.getTrackId() == chordTrackId_) {
        chordTrackBars_.back().changeSignature(event);
    }
    const VoiceMetaData& voice = context.getCurrentVoiceMetaData();
    current_.expression = voice.expression;
    current_.beat = com::toQuarters(voice.barPosition);
    // The notes of one chord can thus share a record.
    if (!repeatsLastRecord()) {
        records_.push_back(current_);
    }
    const std::size_t index = event.id - firstId_;
    // If firstId_ is 500, event 503 needs index 3 and a table of four; ids passed over stay null.
    // The maximum keeps a lower id that comes later from shortening it. The table points into
    // records_, whose elements must therefore stay put as it grows.
    recordsById_.resize(std::max(recordsById_.size(), index + 1));
    recordsById_[index] = &records_.back();
}

// Details, chord and instrument are compared by address, not content, so a chord rendered anew
// starts a new record even if it is the same chord.
bool EventInformationServer::repeatsLastRecord() const {
    const auto circumstances = [](const EventInformation& record) {
        return std::tie(record.pitchAlias, record.chordRenderInfo, record.chordTrackBars, record.instrument,
                        record.beat, record.expression);
    };
    return !records_.empty() && isSameSheetEvent(records_.back(), current_) &&
           &*records_.back().details == &*current_.details && circumstances(records_.back()) == circumstances(current_);
}

const EventInformation* EventInformationServer::getEventInformation(const com::midi::Event& event) const {
    // An id from before firstId_ turns into a huge index, and so finds nothing.
    const std::size_t index = event.id - firstId_;
    return index < recordsById_.size() ? recordsById_[index] : nullptr;
}

const EventInformation*
EventInformationServer::getSheetEventInformation(const ASheetObjectWithSourceInfo& sheetEvent) const {
    const auto found = std::ranges::find_if(
        records_, [&](const EventInformation& record) { return isSameSheetEvent(record, sheetEvent); });
    return found == records_.end() ? nullptr : &*found;
}

const documentModel::Tags& EventInformationServer::getEventTags(const com::midi::Event& event) const {
    static const documentModel::Tags none;
    const EventInformation* record = getEventInformation(event);
    return record ? record->details->tags : none;
}

std::optional<com::Ticks> EventInformationServer::getCuePosition(const std::string& name) const {
    const com::Ticks* position = com::lookUp(cues_, name);
    return position ? std::optional(*position) : std::nullopt;
}

} // namespace compiler
