/*
 * Turns a document's text into a SheetDef with Spirit grammars whose actions call the steps of a
 * SheetBuilder. parseWith makes the builder, has Build wrap its steps as actions, and runs the
 * start rule; the sheet grows inside the builder, not in the rules' results. ConfigGrammar reads
 * the head alone, and SheetGrammar inherits it and adds tracks, voices and events. Actions run
 * while the text is read and are not undone when a rule backtracks, so an event is filled in as a
 * draft, which beginEvent replaces at the next attempt.
 */
#include "parser/SheetParser.h"

#include "parser/PitchGrammar.h"
#include "parser/SheetBuilder.h"

#include <boost/fusion/include/adapt_struct.hpp>

// Lets Spirit fill an Argument from the two parts of the argument rule. Fields are matched by
// order, so they must stand here as that rule reads them.
BOOST_FUSION_ADAPT_STRUCT(documentModel::Argument, name, value)

namespace parser {
namespace {

using namespace documentModel;
using qi::attr;
using qi::char_;
using qi::lit;
using B = SheetBuilder;

/// Ties the steps of a SheetBuilder into a grammar.
class Build {
public:
    // Keeps only the address, which the actions copy. Build may therefore be a temporary, while
    // the builder must outlive the grammar.
    explicit Build(SheetBuilder& builder) : builder_(&builder) {}

    /// An action that hands the step what its parser has read.
    template <auto Step, class Value = std::string>
    auto with() const {
        return [builder = builder_](const Value& value) { (builder->*Step)(value); };
    }

    /// An action that takes the step with fixed values.
    template <auto Step, class... Values>
    auto call(Values... values) const {
        // The values are stored in the action. A string_view among them remains a mere view, so
        // its characters must live as long as the grammar.
        return [builder = builder_, values...] { (builder->*Step)(values...); };
    }

    /// A parser that consumes nothing, and hands the step the position of the next character that is no blank.
    template <auto Step>
    auto here() const {
        // The step runs even if what follows does not match. beginEvent and beginConfigLine merely
        // replace a draft, but beginTrack adds to the sheet and so stands after its bracket.
        return currentPos(with<Step, Iterator>());
    }

private:
    SheetBuilder* builder_;
};

/// The head of a document: using lines, then configuration lines.
struct ConfigGrammar : PitchGrammarBase {
    explicit ConfigGrammar(const Build& b) {
        quotedString = '"' > quotedCharacters > '"';
        // Being a Rule and not a Lexeme, it lets blanks stand between the letters: "ab c" is read
        // as "abc".
        name = +char_(characters::letter);
        argumentName = '_' >> +char_(characters::letterOrDigit) >> '=';
        argumentValue = quotedString | +char_("a-zA-Z0-9.");
        // An argument without a name gets an empty one: _a=1 b gives "a" with "1", then an empty
        // name with "b".
        argument = (argumentName | attr(std::string())) >> argumentValue;
        arguments = +argument;

        usingLine = lit("using") > b.here<&B::placeUsing>() > quotedString[b.with<&B::addUsing>()] > ';';
        configLine = b.here<&B::beginConfigLine>() >> name[b.with<&B::nameConfigLine>()] >> ':' >>
                     arguments[b.with<&B::finishConfigLine, Arguments>()];
        head = *usingLine >> *(configLine > ';');
    }

    const Rule<>& start() const { return head; }

    Lexeme<std::string> quotedString, argumentValue;
    Rule<std::string> name, argumentName;
    Rule<Argument> argument;
    Rule<Arguments> arguments;
    Rule<> usingLine, configLine, head;
};

/// The head, then tracks.
struct SheetGrammar : ConfigGrammar {
    explicit SheetGrammar(const Build& b) : ConfigGrammar(b) {
        defineSounds(b);
        defineSigns(b);
        // A Spirit expression refers to its temporary parts, so one that is kept in an auto
        // variable needs qi::copy to outlast its statement.
        const auto event = qi::copy(b.here<&B::beginEvent>() >> (sound | barLine | rest | chord | dynamics | command));
        events = *(event[b.call<&B::finishEvent>()] | group);
        // The look-ahead keeps beginGroup from running where no bracket opens. After that each
        // part is expected, so an unclosed group is a syntax error, while a missing duration
        // becomes NoDuration.
        group = (&lit('(') >> b.here<&B::beginGroup>()) > '(' > events > ')' >
                (duration | attr(Event::NoDuration))[b.with<&B::finishGroup, com::Ticks>()];
        voice = '{' > b.here<&B::beginVoice>() > events > '}';
        track = '[' > b.here<&B::beginTrack>() > *(configLine >> ';') > +voice > ']';
        // Matches even an empty text, as it must: parseDocument ignores a plain mismatch of the
        // start rule, and reports leftover text through its expectation of the end.
        document = head >> *track;
    }

    const Rule<>& start() const { return document; }

    /// Notes, degrees, the repeat sign and rests: all that takes a duration.
    void defineSounds(const Build& b) {
        const auto is = [&](Event::Type type) { return b.call<&B::setType>(type); };
        const auto oneOrSeveral = [&](const Rule<PitchDef>& pitch) {
            const auto add = b.with<&B::addPitch, PitchDef>();
            return qi::copy(pitch[add] | ('<' >> +pitch[add] >> '>'));
        };
        // The end is marked with or without a duration, after blanks but before a suffix. In "r4
        // r2" the first rest ends at offset 3, where the second begins.
        const auto length = qi::copy(-duration[b.with<&B::setDuration, com::Ticks>()] >> b.here<&B::markEventEnd>());
        const auto suffix = qi::copy(lit('~')[b.call<&B::makeTied>()] | lit("->")[b.call<&B::makeGraceNote>()]);

        tag = +char_("a-zA-Z0-9,`':;?.!()[]<>+*/=$%&@\\^_|~-");
        tagBlock = '"' >> +tag >> '"' >> '@';
        const auto tags = qi::copy(&lit('"') >> tagBlock[b.with<&B::addTags, std::vector<std::string>>()]);
        const auto pitches =
            qi::copy(oneOrSeveral(pitchOrAlias)[is(Event::Note)] | oneOrSeveral(degreePitch)[is(Event::Degree)]);
        // Tags can only precede pitches, since the alternative for '&' starts over at the quote.
        sound = ((-tags >> pitches) | lit('&')[is(Event::Repeat)]) >> length >> -suffix;
        rest = lit('r')[is(Event::Rest)] >> length;
    }

    void defineSigns(const Build& b) {
        const auto end = b.here<&B::markEventEnd>();
        const auto isCommand = [&](std::string_view commandName) { return b.call<&B::makeCommand>(commandName); };

        chordName = char_("a-gA-G") >> *char_(characters::chordName);
        chord = chordName[b.with<&B::makeChord>()] >> end;

        volta = '^' >> +char_("0-9");
        const auto plainLine = qi::copy(lit('|')[b.call<&B::setType>(Event::EOB)] >> end);
        const auto repeatEnd = qi::copy(lit(':')[b.call<&B::makeRepeatEnd>()] >> end >> '|');
        // The number after '^' becomes a tag of the bar line: ":|^2" is a repeat end with the tag
        // "2".
        barLine = (plainLine | repeatEnd) >> -volta[b.with<&B::addTag>()] >> -lit(':')[b.call<&B::addRepeatBegin>()];

        dynamics =
            (lit('\\')[isCommand(signCommand::expression)] | lit('!')[isCommand(signCommand::expressionPlayedOnce)]) >>
            dynamicsMark[b.with<&B::setDynamics>()];
        command =
            '/' >> name[b.with<&B::makeCommand>()] >> ':' >> arguments[b.with<&B::setArguments, Arguments>()] >> '/';
    }

    DurationSymbols duration;
    ExpressionSymbols dynamicsMark;
    Lexeme<std::string> tag, chordName, volta;
    Rule<std::vector<std::string>> tagBlock;
    Rule<> sound, rest, chord, barLine, dynamics, command, group, events, voice, track, document;
};

template <class Grammar>
SheetDef parseWith(const SourceText& text) {
    SheetBuilder builder(text);
    // The grammar is a temporary that lives until this statement ends, which the reference from
    // start() relies on.
    parseDocument(text, Grammar(Build(builder)).start());
    return builder.takeSheet();
}

} // namespace

SheetDef SheetParser::parse(std::string text, SourceId sourceId) {
    return parseWith<SheetGrammar>({std::move(text), sourceId});
}

SheetDef ConfigParser::parse(std::string text, SourceId sourceId) {
    return parseWith<ConfigGrammar>({std::move(text), sourceId});
}

} // namespace parser
