#pragma once

#include "com/midi/BarCounter.h"
#include "documentModel/objects/ChordDef.h"
#include "documentModel/objects/Event.h"

#include <memory>
#include <optional>
#include <tuple>

namespace compiler {

/// The chord from which a template's degrees took their pitches.
struct ChordRenderInfo {
    documentModel::Event chordEvent;
    const documentModel::ChordDef* chordDef = nullptr; ///< In the document.
};

struct InstrumentNames {
    std::string instrumentName;
    std::string sectionName; ///< Empty unless the instrument played as a member of a section.

    bool operator<(const InstrumentNames& other) const {
        return std::tie(instrumentName, sectionName) < std::tie(other.instrumentName, other.sectionName);
    }
};

/// Where a MIDI event came from. The source information is that of its sheet event.
struct EventInformation : documentModel::ASheetObjectWithSourceInfo {
    documentModel::Alias pitchAlias;
    com::CopyOnWrite<documentModel::EventDetails> details;  ///< Of the sheet event: its tags, text and arguments.
    std::shared_ptr<const ChordRenderInfo> chordRenderInfo; ///< Null unless the event was a template's degree.
    const com::midi::BarCounter* chordTrackBars = nullptr;  ///< Null unless a template has played the event.
    const InstrumentNames* instrument = nullptr;
    double beat = 0; ///< Quarters since the bar began.
    int expression = 0;
};

/// Answers questions about the latest compilation. The answers are valid until the next one begins.
class IEventInformationServer {
public:
    virtual ~IEventInformationServer() = default;

    /// Null for an event that no written sheet event has made, such as those of configuration lines.
    virtual const EventInformation* getEventInformation(const com::midi::Event& event) const = 0;
    /// The first record that the sheet event left; null when it left none.
    virtual const EventInformation*
    getSheetEventInformation(const documentModel::ASheetObjectWithSourceInfo& sheetEvent) const = 0;
    virtual const documentModel::Tags& getEventTags(const com::midi::Event& event) const = 0;
    /// Of several cues with one name, the one rendered last counts.
    virtual std::optional<com::Ticks> getCuePosition(const std::string& name) const = 0;
};

} // namespace compiler
