#pragma once

#include "compiler/EventInformation.h"
#include "compiler/ICompilerVisitor.h"

#include <deque>
#include <functional>
#include <unordered_map>

namespace compiler {

/// Remembers for every MIDI event the sheet event that it came from, and the circumstances.
class EventInformationServer : public DefaultCompilerVisitor, public IEventInformationServer {
public:
    /// The records take more memory than the music, so each compilation first asks whether anybody will read them.
    explicit EventInformationServer(std::function<bool()> willBeRead) : willBeRead_(std::move(willBeRead)) {}

    void beginCompile() override;
    void visitConfigLines() override { current_.setSourceInfo({}); }
    void visitSheetEvent(IContext& context, const documentModel::Event& event) override;
    void visitInstrument(const std::string& instrumentName, const std::string& sectionName) override;
    void visitMidiEvent(IContext& context, const com::midi::Event& event) override;
    void beginRenderPitch(const documentModel::PitchDef& pitch) override { current_.pitchAlias = pitch.alias; }
    void endRenderPitch() override { current_.pitchAlias = {}; }
    void visitChordTrack(IContext& context) override;
    void beginTemplateEvent() override { current_.chordTrackBars = &chordTrackBars_.back(); }
    void visitChordRendering(const documentModel::Event& chordEvent, const documentModel::ChordDef& chordDef) override;
    void endTemplateEvent() override;

    const EventInformation* getEventInformation(const com::midi::Event& event) const override;
    const EventInformation*
    getSheetEventInformation(const documentModel::ASheetObjectWithSourceInfo& sheetEvent) const override;
    const documentModel::Tags& getEventTags(const com::midi::Event& event) const override;
    std::optional<com::Ticks> getCuePosition(const std::string& name) const override;

private:
    bool repeatsLastRecord() const;

    std::function<bool()> willBeRead_;
    bool isRecording_ = false;
    EventInformation current_; ///< What a MIDI event would be recorded with now.

    std::deque<EventInformation> records_; ///< Events made in the same circumstances share one.
    com::midi::EventId firstId_ = 0;
    std::deque<const EventInformation*> recordsById_; ///< From firstId_ on.
    std::set<InstrumentNames> instruments_;
    std::unordered_map<std::string, com::Ticks> cues_;
    std::deque<com::midi::BarCounter> chordTrackBars_; ///< One for each chord track so far.
    std::optional<int> chordTrackId_;
};

} // namespace compiler
