#pragma once

#include "com/Ticks.h"
#include "documentModel/objects/PitchDef.h"
#include "documentModel/objects/SourceInfo.h"

#include <memory>
#include <set>
#include <vector>

namespace compiler {

class AInstrumentDef;
class AModification;
class VoicingStrategy;

using Modifications = std::vector<std::shared_ptr<AModification>>;

/// The modifications for every further note, in the order added. A command in the sheet adds its own once: a repeat
/// that passes it again plays the passage again, with what is there. Two commands add two.
class StandingModifications {
public:
    void add(std::shared_ptr<AModification> modification, const documentModel::ASheetObjectWithSourceInfo& command) {
        if (!command.hasSourcePosition() || addedBy_.emplace(command.sourceId, command.sourcePositionBegin).second) {
            inOrder_.push_back(std::move(modification));
        }
    }
    void clear() {
        inOrder_.clear();
        addedBy_.clear();
    }
    const Modifications& inOrder() const { return inOrder_; }

private:
    Modifications inOrder_;
    std::set<std::pair<documentModel::SourceId, int>> addedBy_;
};

/// A note that has begun in the output. It holds all that is needed to end it, whatever has changed since.
struct SoundingNote {
    std::uint8_t channel = 0;
    std::uint8_t key = 0;
    com::Ticks start = 0; ///< In ticks of the master tempo.
};

struct PendingTie {
    int pitchId = 0;
    const AInstrumentDef* instrument = nullptr; ///< The track's, when the tie began.
    std::size_t member = 0;                     ///< Which member holds it, if that is a section.
    SoundingNote note;
};

/// The state of one voice. It counts time in ticks of its own tempo.
struct VoiceMetaData {
    com::Ticks position = 0;
    com::Ticks barPosition = 0;
    double tempoFactor = 1; ///< The master tempo divided by the voice's: output ticks to one tick of the voice.
    int signatureNumerator = 4;
    int signatureDenominator = 4;

    int expression = 7;           ///< From 1 (ppppp) to 10 (fffff).
    int expressionPlayedOnce = 0; ///< For the next note only; 0 for none.
    std::vector<PendingTie> pendingTies;

    std::shared_ptr<VoicingStrategy> voicingStrategy;
    std::shared_ptr<AModification> spielanweisung;     ///< The performance instruction for every note.
    std::shared_ptr<AModification> spielanweisungOnce; ///< Takes its place for the next note.
    StandingModifications modifications;
    Modifications modificationsOnce;

    com::Ticks barLength() const { return com::barLength(signatureNumerator, signatureDenominator); }
};

} // namespace compiler
