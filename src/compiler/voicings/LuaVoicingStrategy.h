#pragma once

#include "compiler/voicings/VoicingStrategy.h"
#include "lua/ALuaWithParameter.h"

namespace compiler {

/// A script with the function `solve(chord, pitches, parameters, time)`, which returns the pitches to sound.
class LuaVoicingStrategy : public VoicingStrategy, public lua::ALuaWithParameter {
public:
    explicit LuaVoicingStrategy(const std::string& path) : ALuaWithParameter(path, "solve", getParameters()) {}

    void setArguments(const documentModel::Arguments& arguments) override;
    documentModel::Pitches solve(const documentModel::Event& chord, const documentModel::ChordDef& chordDef,
                                 const documentModel::Pitches& degrees, const TimeInfo& time) override;
};

} // namespace compiler
