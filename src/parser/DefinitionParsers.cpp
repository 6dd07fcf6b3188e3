/*
 * Turns chord and pitchmap texts into lists of definitions. parseLines builds one grammar around
 * one draft, runs it over each line from the tokenizer, and moves the draft into the list. In both
 * grammars the parts after the name are expectations, so an error there throws and is turned into
 * an exception with a readable message.
 */
#include "parser/DefinitionParsers.h"

#include "diagnostics/Exception.h"
#include "parser/PitchGrammar.h"
#include "parser/SheetTokenizer.h"

#include <sstream>

namespace parser {
namespace {

using namespace documentModel;

struct ChordDefGrammar {
    explicit ChordDefGrammar(ChordDef& chord) {
        // The action reads tone when it runs, after the inner actions have filled it: `(II=2)`
        // inserts the value 2 as an adjunct, and `V=7` inserts 7 as a plain interval.
        const auto add = [&](bool isAdjunct) {
            return [this, &chord, isAdjunct] { chord.intervals.insert({tone.value, isAdjunct, tone.degree}); };
        };
        const auto degree = qi::copy(degreeCode[storeIn(tone.degree)] > '=' > qi::int_[storeIn(tone.value)]);
        name = qi::char_('X') >> *qi::char_(characters::chordName);
        intervals = +(('(' > degree > ')')[add(true)] | degree[add(false)]);
        start = name[storeIn(chord.name)] > ':' > intervals;
        // These names appear in the error message as what was expected.
        intervals.name("intervals");
        degreeCode.name("degree");
    }

    DegreeSymbols degreeCode;
    DegreeDef tone;
    Rule<std::string> name;
    Rule<> intervals, start;
};

struct PitchmapGrammar : PitchGrammarBase {
    explicit PitchmapGrammar(Pitchmap& entry) {
        start = quotedAlias[storeIn(entry.name)] > ':' > pitchName[storeIn(entry.pitch)];
        pitchName.name("pitch");
    }

    Rule<> start;
};

[[noreturn]] void onDefinitionParseError(const qi::expectation_failure<Iterator>& failure) {
    std::ostringstream message;
    // The quoted text runs from the point of failure to the end of the line.
    message << "an error occured around line: " << std::string_view(failure.first, failure.last)
            << " :: " << failure.what_;
    throw compiler::Exception(message.str());
}

template <class Grammar, class Definition>
std::vector<Definition> parseLines(std::string_view text) {
    std::vector<Definition> definitions;
    Definition draft;
    Grammar grammar(draft);
    for (const std::string_view line : ASheetTokenizer::tokenize(text)) {
        try {
            Iterator next = line.data();
            qi::phrase_parse(next, next + line.size(), grammar.start, Blanks());
        } catch (const qi::expectation_failure<Iterator>& failure) {
            onDefinitionParseError(failure);
        }
        // The grammar writes to this very draft, so it is emptied in place. Otherwise a chord
        // would also get the intervals of the lines before it.
        definitions.push_back(std::exchange(draft, {}));
    }
    return definitions;
}

} // namespace

std::vector<ChordDef> ChordDefParser::parse(std::string_view text) {
    return parseLines<ChordDefGrammar, ChordDef>(text);
}

std::vector<Pitchmap> PitchmapParser::parse(std::string_view text) {
    return parseLines<PitchmapGrammar, Pitchmap>(text);
}

} // namespace parser
