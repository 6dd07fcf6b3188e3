#pragma once

#include "compiler/modification/AModification.h"
#include "lua/ALuaWithParameter.h"

namespace compiler {

/// A script with the function `perform(events, parameters, time)`, whose result replaces the events.
class LuaModification : public AModification, public lua::ALuaWithParameter {
public:
    explicit LuaModification(const std::string& path) : ALuaWithParameter(path, "perform", getParameters()) {}

    void setArguments(const documentModel::Arguments& arguments) override;
    void perform(IContext& context, documentModel::PerformedEvents& events) override;
};

} // namespace compiler
