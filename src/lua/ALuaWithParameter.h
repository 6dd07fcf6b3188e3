#pragma once

#include "com/Parameter.h"
#include "lua/ALuaScript.h"

namespace lua {

/// A script that declares its parameters in a global: `parameters = {{name = "amount", default = 3}}`.
class ALuaWithParameter : public ALuaScript {
public:
    /// The parameters are those of the unit that the script stands for.
    ALuaWithParameter(std::string path, const char* entryFunction, com::ParametersByNames& parameters)
        : ALuaScript(std::move(path), entryFunction), parameters_(parameters) {}

    /// Replaces the parameters by those that the script declares now, at their defaults.
    void readDeclaredParameters();

protected:
    /// Pushes a table with the value of each parameter, always as a string. One without a value is an error.
    void pushParameters(Stack stack) const;

private:
    com::ParametersByNames& parameters_;
};

} // namespace lua
