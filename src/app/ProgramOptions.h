/*
 * Defines the questions a program can ask about its command line, and a class that answers them
 * from a map filled by parse. Whether an option is set depends on the presence of its key, and the
 * getter of a value looks up the same key. Until parse has run, every option therefore counts as
 * unset. The keys are string literals in the getters and names in the table rows, and the two must
 * agree.
 */
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <variant>
#include <vector>

/// What the command line says. Ask whether an option is set before asking for its value.
class ICompilerProgramOptions {
public:
    virtual ~ICompilerProgramOptions() = default;

    virtual void printHelpText(std::ostream& out) const = 0;

    virtual bool isHelp() const = 0;
    virtual bool isVersion() const = 0;
    virtual bool isVerbose() const = 0;
    virtual bool isDebug() const = 0;
    virtual bool isNoMeta() const = 0;
    virtual bool isInputSet() const = 0;
    virtual std::string getInput() const = 0;
    virtual bool isOutputSet() const = 0;
    virtual std::string getOutput() const = 0;

    // Positions are in quarters.
    virtual bool isBeginSet() const = 0;
    virtual double getBegin() const = 0;
    virtual bool isEndSet() const = 0;
    virtual double getEnd() const = 0;

    virtual bool isJsonMode() const = 0;
    virtual bool isValidateMode() const = 0;
    virtual bool isDebugSymbolsMode() const = 0;
    // Derived from the three questions above and not virtual, so an implementation has to supply
    // only those.
    bool isAnyJsonMode() const { return isJsonMode() || isValidateMode() || isDebugSymbolsMode(); }
};

// The inheritance is virtual so that a class combining this one with another virtual heir of the
// interface still has a single interface base.
class CompilerProgramOptions : public virtual ICompilerProgramOptions {
public:
    CompilerProgramOptions();

    /// Throws a standard exception whose message is fit for the user.
    void parse(int argc, const char* const* argv);

    void printHelpText(std::ostream& out) const override;

    bool isHelp() const override { return has("help"); }
    bool isVersion() const override { return has("version"); }
    bool isVerbose() const override { return has("verbose"); }
    bool isDebug() const override { return has("debug"); }
    bool isNoMeta() const override { return has("nometa"); }
    bool isInputSet() const override { return has("input"); }
    std::string getInput() const override { return get<std::string>("input"); }
    bool isOutputSet() const override { return has("output"); }
    std::string getOutput() const override { return get<std::string>("output"); }
    bool isBeginSet() const override { return has("begin"); }
    double getBegin() const override { return get<double>("begin"); }
    bool isEndSet() const override { return has("end"); }
    double getEnd() const override { return get<double>("end"); }
    bool isJsonMode() const override { return isMode("json"); }
    bool isValidateMode() const override { return isMode("validate"); }
    bool isDebugSymbolsMode() const override { return isMode("debugSymbols"); }

    /// One row of a program's table of options.
    struct Option {
        // Decides the type held in values_: a Position becomes a double, a Text or a Flag a
        // string. The getter of an option must ask for the matching type.
        enum Kind { Flag, Text, Position };

        const char* name;
        Kind kind;
        const char* help;
    };

protected:
    // The rows that both programs have.
    static constexpr Option helpOption{"help", Option::Flag, "produce help message"};
    static constexpr Option inputOption{"input", Option::Text, "input file"};
    static constexpr Option versionOption{"version", Option::Flag, "prints the ostinova version"};
    static constexpr Option debugOption{"debug", Option::Flag, "prints debug informations to the output"};
    static constexpr Option beginOption{"begin", Option::Position, "start postition in quarter notes. E.g.: 1.2"};
    static constexpr Option endOption{"end", Option::Position, "end postition in quarter notes. E.g.: 1.2"};

    // For a derived program with its own table. An option whose row is left out is unknown to
    // parse, and the question whether it is set then answers false.
    explicit CompilerProgramOptions(std::vector<Option> table) : table_(std::move(table)) {}

    bool has(const std::string& name) const { return values_.contains(name); }
    template <class Value>
    Value get(const std::string& name) const {
        // There is no fallback value: at throws std::out_of_range for an option that was not
        // given, and std::get throws std::bad_variant_access if the stored type is not Value.
        return std::get<Value>(values_.at(name));
    }

private:
    // The presence check has to come first, because get throws when no mode was given. The
    // comparison is exact, so "json" matches and "JSON" does not.
    bool isMode(const char* mode) const { return has("mode") && get<std::string>("mode") == mode; }

    // Its order is the order of the rows in the help text.
    std::vector<Option> table_;
    std::map<std::string, std::variant<std::string, double>> values_;
};
