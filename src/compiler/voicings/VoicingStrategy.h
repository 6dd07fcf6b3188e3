#pragma once

#include "com/IRegisterable.h"
#include "com/Parameter.h"
#include "com/TimeInfo.h"
#include "documentModel/objects/ChordDef.h"
#include "documentModel/objects/Event.h"

namespace compiler {

/// Decides which pitches a template's degrees sound over a chord.
class VoicingStrategy : public com::IRegisterable, public com::AConvertsArgumentsToParameter {
public:
    std::string name; ///< By which the registry was asked for it.

    using AConvertsArgumentsToParameter::AConvertsArgumentsToParameter;

    virtual documentModel::Pitches solve(const documentModel::Event& chord, const documentModel::ChordDef& chordDef,
                                         const documentModel::Pitches& degrees, const TimeInfo& time) = 0;
};

/// Registers the strategies that are built in.
void registerVoicingStrategies();

} // namespace compiler
