/*
 * Turns the command line into the map of values that the getters of CompilerProgramOptions read.
 * One table of options drives both the parsing and the help text, since describe translates it for
 * Boost.Program_options in either case. parse lets the library check each argument, then compares
 * the end with the begin, and fills the map last, so a rejected command line leaves the map as it
 * was. Positions pass through their own type, which keeps the user's spelling for error messages.
 */
#include "app/ProgramOptions.h"

#include <boost/lexical_cast.hpp>
#include <boost/program_options.hpp>

#include <cmath>

namespace {

namespace po = boost::program_options;
using Option = CompilerProgramOptions::Option;

/// A position in the piece, counted in quarters from its start, and as the user wrote it.
struct Quarters {
    double value;
    std::string text;
};

/// The library adds the name of the option.
class NotAPosition : public po::error_with_option_name {
public:
    explicit NotAPosition(const std::string& text)
        : po::error_with_option_name("the argument ('%value%') for option '%canonical_option%' is invalid: a position "
                                     "is a finite number of quarters, 0 or more") {
        // Fills the placeholder in the message above, so that the user sees the argument as typed.
        set_substitute("value", text);
    }
};

/// Found by the library for every option of this type.
void validate(boost::any& result, const std::vector<std::string>& texts, Quarters*, int) {
    // Throws if the option already has a value: "--begin 1 --begin 2" is an error, and neither
    // wins.
    po::validators::check_first_occurrence(result);
    const std::string& text = po::validators::get_single_string(texts);
    double quarters = 0;
    // The whole text must convert: "1.5" gives 1.5, while "1.5x" and "3/4" fail. The words "nan"
    // and "inf" do convert, which is why the finiteness check below is needed.
    if (!boost::conversion::try_lexical_convert(text, quarters)) {
        throw po::invalid_option_value(text);
    }
    // Before the start the piece would only be moved later, and a cut at infinity is no cut.
    if (!std::isfinite(quarters) || quarters < 0) {
        throw NotAPosition(text);
    }
    result = Quarters{quarters, text};
}

/// A range that ends where it begins, or before, would hold nothing.
void requireEndAfterBegin(const po::variables_map& given) {
    if (!given.contains("end")) {
        return;
    }
    const auto& end = given["end"].as<Quarters>();
    // Without a begin the range starts at 0, so "--end 0" is refused because 0 <= 0, just as
    // "--begin 4 --end 4" is.
    const Quarters begin = given.contains("begin") ? given["begin"].as<Quarters>() : Quarters{0, "0"};
    if (end.value <= begin.value) {
        const std::string why = "the end must lie after the begin, which is " + begin.text;
        throw po::error("the argument ('" + end.text + "') for option '--end' is invalid: " + why);
    }
}

po::options_description describe(const std::vector<Option>& table) {
    constexpr unsigned lineLength = 80;
    constexpr unsigned minDescriptionLength = 40;
    po::options_description description("Allowed options", lineLength, minDescriptionLength);
    auto add = description.add_options();
    for (const auto& [name, kind, help] : table) {
        // The kind fixes the type that the library stores. The casts to Quarters in
        // requireEndAfterBegin and parse rely on this choice.
        if (kind == Option::Text) {
            add(name, po::value<std::string>(), help);
        } else if (kind == Option::Position) {
            add(name, po::value<Quarters>(), help);
        } else {
            // An option added without a value type takes no argument.
            add(name, help);
        }
    }
    return description;
}

} // namespace

CompilerProgramOptions::CompilerProgramOptions()
    : table_{
          helpOption,
          inputOption,
          {"output", Option::Text, "output file"},
          {"mode", Option::Text,
           "mode: normal | json | validate | debugSymbols; in JSON mode the input and output will be implemented using "
           "JSON strings. The input JSON has to be Base64 encoded. Validate mode checks for errors and returns the "
           "validation result as json object."},
          {"nometa", Option::Flag, "dosen't render midi meta events like track name or tempo"},
          versionOption,
          {"verbose", Option::Flag, "prints further informations to the output"},
          debugOption,
          beginOption,
          endOption,
      } {}

void CompilerProgramOptions::parse(int argc, const char* const* argv) {
    const po::options_description description = describe(table_);
    po::positional_options_description positional;
    // The -1 lets any number of bare arguments stand for the input, so "--input" can be left out.
    // A second one still fails, as a repeated option.
    positional.add(inputOption.name, -1);
    po::variables_map given;
    po::store(po::command_line_parser(argc, argv).options(description).positional(positional).run(), given);
    requireEndAfterBegin(given);

    for (const auto& [name, value] : given) {
        // A position is kept as a plain number, and its spelling is dropped because the messages
        // that quote it have been dealt with by now. Flags land in the other branch, where only
        // the presence of their key matters.
        if (const auto* position = boost::any_cast<Quarters>(&value.value())) {
            values_[name] = position->value;
        } else {
            const auto* text = boost::any_cast<std::string>(&value.value());
            values_[name] = text ? *text : "";
        }
    }
}

void CompilerProgramOptions::printHelpText(std::ostream& out) const {
    out << describe(table_);
}
