#pragma once

#include "com/IRegisterable.h"
#include "compiler/DefinitionsServer.h"
#include "compiler/EventInformation.h"
#include "conductor/SelectedEvent.h"

namespace conductor {

using ArgumentValue = documentModel::ConductionSelector::ArgumentValue;
using ArgumentValues = std::vector<ArgumentValue>;

/// A test that a conduction rule puts to a note.
class ISelector : public com::IRegisterable {
public:
    virtual bool isMatch(const ArgumentValues& arguments, const SelectedEvent& note) const = 0;
};

/// What selectors may ask about the compilation.
struct Services {
    const compiler::IEventInformationServer& eventInformation;
    const compiler::IDefinitionsServer& definitions;
};

/// A selector that takes a note as soon as one of its arguments does.
class ASelectorBase : public ISelector {
public:
    explicit ASelectorBase(Services services) : services_(services) {}

    bool isMatch(const ArgumentValues& arguments, const SelectedEvent& note) const override {
        return std::ranges::any_of(arguments, [&](const ArgumentValue& argument) { return matches(argument, note); });
    }

protected:
    virtual bool matches(const ArgumentValue& argument, const SelectedEvent& note) const = 0;

    const Services& services() const { return services_; }
    /// Null for a note that no written event has made.
    const compiler::EventInformation* originOf(const SelectedEvent& note) const {
        return services_.eventInformation.getEventInformation(*note.noteOn);
    }

private:
    Services services_;
};

class All : public ISelector {
public:
    explicit All(Services) {}
    bool isMatch(const ArgumentValues&, const SelectedEvent&) const override { return true; }
};

} // namespace conductor
