/*
 * Fills the parameter tables of commands and other units from the arguments in a document, and
 * converts the texts on request. A table is declared once, with positions taken from the order of
 * its rows; each setArguments call then resets it to the defaults before it assigns. Values stay
 * text until value() reads them.
 */
#include "com/Parameter.h"

#include "com/Exception.h"

#include <algorithm>
#include <sstream>
#include <type_traits>

namespace com {

template <class T>
T Parameter::value() const {
    if (strValue.empty()) {
        throw Exception("missing value for: " + name);
    }
    if constexpr (std::is_same_v<T, std::string>) {
        return strValue;
    } else {
        T number = 0;
        // Reading stops at the first character that does not fit: "12.5" gives 12 as int and 12.5
        // as double.
        std::istringstream(strValue) >> number;
        return number;
    }
}

// The template's body is visible only here, so a further type needs its own line.
template std::string Parameter::value() const;
template int Parameter::value() const;
template double Parameter::value() const;

Parameter& getParameter(ParametersByNames& parameters, std::string_view name) {
    const auto found = parameters.find(name);
    if (found != parameters.end()) {
        return found->second;
    }
    // The position stays -1, so no unnamed argument can fill an added parameter.
    return parameters.emplace(name, Parameter{.name = std::string(name)}).first->second;
}

void assignArgumentsToParameters(const documentModel::Arguments& arguments, ParametersByNames& parameters) {
    int position = 0;
    const auto isAtPosition = [&](const auto& entry) { return entry.second.position == position; };
    for (const auto& [value, name] : arguments) {
        const auto target = name.empty() ? std::ranges::find_if(parameters, isAtPosition) : parameters.find(name);
        if (target != parameters.end()) {
            target->second.strValue = value;
        }
        // Named arguments count too: in (a=1, 5) the 5 goes to position 1.
        ++position;
    }
}

documentModel::Arguments argumentsBesides(std::string_view firstParameter, documentModel::Arguments arguments) {
    const auto named = std::erase_if(arguments, [&](const auto& argument) { return argument.name == firstParameter; });
    if (named == 0 && !arguments.empty()) {
        arguments.erase(arguments.begin());
    }
    return arguments;
}

AConvertsArgumentsToParameter::AConvertsArgumentsToParameter(std::initializer_list<Declaration> table) {
    for (const Declaration& row : table) {
        declareParameter(row);
    }
}

void AConvertsArgumentsToParameter::declareParameter(const Declaration& row) {
    const auto position = static_cast<int>(parameters_.size());
    parameters_.emplace(row.name, Parameter{std::string(row.name), position, std::string(row.defaultValue)});
}

void AConvertsArgumentsToParameter::setArguments(const documentModel::Arguments& arguments) {
    for (auto& [name, parameter] : parameters_) {
        // Parameters that getParameter added have an empty default, so they lose their value here.
        parameter.strValue = parameter.defaultValue;
    }
    assignArgumentsToParameters(arguments, parameters_);
}

} // namespace com
