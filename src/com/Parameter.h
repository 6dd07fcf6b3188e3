#pragma once

#include "com/Argument.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace com {

/// A named setting of a command, a modification or a voicing strategy. An empty text means that it has no value.
struct Parameter {
    std::string name;
    int position = -1; ///< The index of the unnamed argument that fills it.
    std::string defaultValue;
    std::string strValue = defaultValue;

    /// The value as std::string, int or double. A text that does not begin with a number reads as 0.
    /// Throws when there is no value.
    template <class T>
    T value() const;
};

using ParametersByNames = std::map<std::string, Parameter, std::less<>>;

/// A name that the map does not hold is added, without a value.
Parameter& getParameter(ParametersByNames& parameters, std::string_view name);

/// A named argument goes to the parameter of its name, any other to the parameter at its index in the list.
/// Arguments that fit no parameter are ignored.
void assignArgumentsToParameters(const documentModel::Arguments& arguments, ParametersByNames& parameters);

/// What is left of the arguments without the one for a unit's first parameter, whether that was named or stood first.
documentModel::Arguments argumentsBesides(std::string_view firstParameter, documentModel::Arguments arguments);

/// The first argument of the first configuration line named `key`; an empty one when there is none.
template <class Lines>
documentModel::Argument getFirstMetaArgumentForKey(std::string_view key, const Lines& lines) {
    for (const auto& line : lines) {
        if (line.name == key) {
            return line.args.empty() ? documentModel::Argument{} : line.args.front();
        }
    }
    return {};
}

class IHasParameter {
public:
    virtual ~IHasParameter() = default;
    virtual ParametersByNames& getParameters() = 0;
};

/// The base of everything that a document can hand arguments to.
class AConvertsArgumentsToParameter : public IHasParameter {
public:
    /// One row of a parameter table. The rows stand in the order of their positions.
    struct Declaration {
        std::string_view name;
        std::string_view defaultValue = {};
    };

    explicit AConvertsArgumentsToParameter(std::initializer_list<Declaration> table = {});

    ParametersByNames& getParameters() final { return parameters_; }

    /// Starts from the defaults, so that nothing is left of the arguments of an earlier call.
    virtual void setArguments(const documentModel::Arguments& arguments);

    template <class T>
    T parameterValue(std::string_view name) {
        return getParameter(parameters_, name).value<T>();
    }

protected:
    /// Adds a row to the parameter table.
    void declareParameter(const Declaration& row);

private:
    ParametersByNames parameters_;
};

} // namespace com
