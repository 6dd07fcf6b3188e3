/*
 * Moves parameters between a script's global table and the map that the object refers to. Reading
 * collects the declarations in a local list and touches the map only after the whole table has
 * been read, so an error leaves the earlier parameters as they were. Pushing builds a new table
 * from the current values.
 */
#include "lua/ALuaWithParameter.h"

#include "com/Exception.h"

namespace lua {
namespace {

/// False when the field is neither a string nor a number.
bool readText(Stack stack, const char* key, std::string& text) {
    return stack.withField(key, [&] {
        const auto value = stack.text();
        text = value.value_or("");
        return value.has_value();
    });
}

void readParameter(Stack stack, com::Parameter& parameter) {
    if (!readText(stack, "name", parameter.name)) {
        throw com::Exception("missing parameter string value name");
    }
    // Without a default both texts stay empty, which passes here but makes pushParameters throw
    // until a value is set.
    readText(stack, "default", parameter.defaultValue);
    parameter.strValue = parameter.defaultValue;
}

bool readParametersTable(Stack stack, std::vector<com::Parameter>& declared) {
    return stack.forEachTable([&] {
        declared.push_back({.position = static_cast<int>(declared.size())});
        readParameter(stack, declared.back());
    });
}

} // namespace

void ALuaWithParameter::readDeclaredParameters() {
    std::vector<com::Parameter> declared;
    bool hasTable = false;
    try {
        withGlobal("parameters", [&](Stack stack) { hasTable = readParametersTable(stack, declared); });
    } catch (const std::exception& error) {
        throw com::Exception(std::string("failed to process lua parameters table: \n    ") + error.what());
    }
    // An empty table clears the map, while a global that is no table leaves it alone.
    if (hasTable) {
        parameters_.clear();
    }
    // When a name is declared twice, the first declaration stays.
    for (const com::Parameter& parameter : declared) {
        parameters_.try_emplace(parameter.name, parameter);
    }
}

void ALuaWithParameter::pushParameters(Stack stack) const {
    stack.pushTable();
    for (const auto& [name, parameter] : parameters_) {
        if (parameter.strValue.empty()) {
            throw com::Exception("failed to push parameter values to lua script:\nmissing value for: " + name);
        }
        stack.setText(name.c_str(), parameter.strValue);
    }
}

} // namespace lua
