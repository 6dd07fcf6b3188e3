#pragma once

#include "compiler/voicings/VoicingStrategy.h"

namespace compiler {

/// Each degree sounds above the root in its written octave. One that the chord lacks is left out.
class DirectVoicingStrategy : public VoicingStrategy {
public:
    using VoicingStrategy::VoicingStrategy;

    documentModel::Pitches solve(const documentModel::Event& chord, const documentModel::ChordDef& chordDef,
                                 const documentModel::Pitches& degrees, const TimeInfo& time) override;
};

/// Spreads three or more degrees over the octaves as a barré chord does. Fewer sound as written.
class SimpleGuitar : public DirectVoicingStrategy {
public:
    SimpleGuitar();

    documentModel::Pitches solve(const documentModel::Event& chord, const documentModel::ChordDef& chordDef,
                                 const documentModel::Pitches& degrees, const TimeInfo& time) override;
};

} // namespace compiler
