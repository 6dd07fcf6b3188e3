#include "app/ProgramOptions.h"

#include <boost/program_options.hpp>

namespace {

namespace po = boost::program_options;
using Option = CompilerProgramOptions::Option;

po::options_description describe(const std::vector<Option>& table) {
    constexpr unsigned lineLength = 80;
    constexpr unsigned minDescriptionLength = 40;
    po::options_description description("Allowed options", lineLength, minDescriptionLength);
    auto add = description.add_options();
    for (const auto& [name, kind, help] : table) {
        if (kind == Option::Text) {
            add(name, po::value<std::string>(), help);
        } else if (kind == Option::Number) {
            add(name, po::value<double>(), help);
        } else {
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
    positional.add(inputOption.name, -1);
    po::variables_map given;
    po::store(po::command_line_parser(argc, argv).options(description).positional(positional).run(), given);

    for (const auto& [name, value] : given) {
        if (const auto* number = boost::any_cast<double>(&value.value())) {
            values_[name] = *number;
        } else {
            const auto* text = boost::any_cast<std::string>(&value.value());
            values_[name] = text ? *text : "";
        }
    }
}

void CompilerProgramOptions::printHelpText(std::ostream& out) const {
    out << describe(table_);
}
