/*
 * Splits one configuration line into sub-commands and runs them on a single instrument.
 * setArguments groups the arguments by keyword and creates a command for each group. execute then
 * looks up the instrument, binds it to each command and runs them in the fixed order of the
 * keyword table. The sub-commands below write straight into the bound instrument definition.
 */
#include "compiler/commands/InstrumentConfig.h"

#include "com/Ostinova.h"
#include "compiler/Instrument.h"
#include "compiler/context/IContext.h"
#include "diagnostics/Exception.h"
#include "documentModel/Dynamics.h"

namespace compiler {
namespace {

using documentModel::Arguments;

/// In the order in which they run, however they were written.
constexpr std::array<std::string_view, 5> subCommandNames = {"volume", "pan", "voicingStrategy", "mod",
                                                             "remapVelocity"};

// Stands for a mark that was not given, so that 0 stays usable as a velocity.
constexpr std::string_view noRemapValue = "NoRemapValueSet";

/// The arguments that follow each keyword, by the keyword's index. What stands before the first keyword is left out.
std::multimap<std::size_t, Arguments> groupArgumentsByKeyword(const Arguments& arguments) {
    // Sorted by keyword index, and equal keywords keep their written order. `piano mod a pan 30
    // volume 80` gives volume with 80, pan with 30, then mod with a; two mod groups run as
    // written.
    std::multimap<std::size_t, Arguments> groups;
    Arguments* group = nullptr;
    for (const auto& argument : arguments) {
        if (const auto* keyword = std::ranges::find(subCommandNames, argument.value);
            keyword != subCommandNames.end()) {
            // The pointer stays valid through later insertions, since a multimap does not move its
            // elements.
            group = &groups.emplace(keyword - subCommandNames.begin(), Arguments())->second;
        } else if (group) {
            group->push_back(argument);
        }
    }
    return groups;
}

} // namespace

void AddInstrumentConfig::setArguments(const Arguments& arguments) {
    ACommand::setArguments(arguments);
    const auto instrumentName = parameterValue<std::string>(arg::forInstrument);
    // The least is a name, a keyword and one value: `piano volume` has two arguments and throws,
    // `piano volume 80` passes.
    if (arguments.size() < 3) {
        throw Exception("not enough values for instrumentConf: " + instrumentName);
    }
    for (const auto& [index, group] : groupArgumentsByKeyword(arguments)) {
        const std::string_view keyword = subCommandNames[index];
        auto command = com::Ostinova::instance().createOrThrow<ACommand>(instrumentConfigCommandName(keyword));
        // The group leaves out the keyword, so the command sees its own values from the first
        // argument on.
        command->setArguments(group);
        subCommands_.emplace_back(keyword, std::move(command));
    }
}

void AddInstrumentConfig::execute(IContext& context) {
    const auto instrumentName = parameterValue<std::string>(arg::forInstrument);
    // Looked up only now, because setArguments has no context to ask.
    AInstrumentDef* instrument = context.getInstrumentDef(instrumentName);
    for (const auto& [keyword, command] : subCommands_) {
        if (instrument == nullptr) {
            throw Exception("instrument not found: " + instrumentName);
        }
        try {
            // Must precede execute, as getInstrument throws while nothing is bound. The cast to a
            // reference throws for a command that cannot take an instrument, and the handler below
            // adds the keyword to that error.
            dynamic_cast<ICanSpecifyInstrument&>(*command).setInstrument(*instrument);
            if (auto* user = dynamic_cast<AUsingAnEvent*>(command.get())) {
                // Lets a sub-command such as mod report the place of the whole configuration line.
                user->relatedEvent = relatedEvent;
            }
            command->execute(context);
        } catch (const std::exception& error) {
            // The first failure ends the line, but what earlier sub-commands have set stays set.
            throw Exception("failed to process: " + keyword + "\n" + error.what());
        }
    }
}

void InstrumentConfigSetVolume::execute(IContext&) {
    getInstrument().volume = clampPercent(parameterValue<double>(arg::to));
}

void InstrumentConfigSetPan::execute(IContext&) {
    getInstrument().pan = clampPercent(parameterValue<double>(arg::to));
}

InstrumentConfigVelocityRemap::InstrumentConfigVelocityRemap() {
    for (const std::string_view mark : documentModel::dynamicsMarks) {
        declareParameter({mark, noRemapValue});
    }
}

void InstrumentConfigVelocityRemap::execute(IContext&) {
    for (const auto& [mark, parameter] : getParameters()) {
        if (parameter.strValue == noRemapValue) {
            continue;
        }
        const auto percent = parameter.value<double>();
        // Clamping alters only values outside the range, so a difference means out of range.
        // Volume and pan are clamped quietly instead.
        if (percent != clampPercent(percent)) {
            throw Exception("invalid value for: " + mark + " (0..100)");
        }
        // The key is the number of the mark, not its name. Marks that were not given keep the
        // entry they had.
        getInstrument().velocityRemap[getExpressionValue(mark, 0)] = percent;
    }
}

} // namespace compiler
