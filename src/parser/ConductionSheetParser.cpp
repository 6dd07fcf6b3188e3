/*
 * Parses a conduction sheet with Boost Spirit rules whose actions fill one shared draft from the
 * inside out: arguments go into a selector, selectors into a set, sets and declarations into a
 * rule, and rules into the sheet. The actions write through references to the draft and the sheet,
 * so the grammar has to stay in place while it parses. It serves for a single document, since
 * parse moves the sheet out.
 */
#include "parser/ConductionSheetParser.h"

#include "parser/PitchGrammar.h"

#include <boost/fusion/include/adapt_struct.hpp>

// Lets Spirit put the two integers of a fraction into the fields in this order: `3/4` gives
// nominator 3 and denominator 4.
BOOST_FUSION_ADAPT_STRUCT(documentModel::FractionValue, nominator, denominator)

namespace parser {
namespace {

using namespace documentModel;
using qi::attr;
using qi::char_;
using qi::lit;
using Declaration = ConductionRule::Declaration;
using ArgumentValue = ConductionSelector::ArgumentValue;

/// Selector names that take the same kind of arguments.
struct Keywords : qi::symbols<char, std::string> {
    // Each name maps to itself, so a match hands the selector's name to the action.
    Keywords(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            add(name, name);
        }
    }
};

/// Each rule fills a draft, and moves it on when it has matched. A rule that fails halfway always ends in a syntax
/// error, so nothing is ever taken back.
class ConductionSheetGrammar : PitchGrammarBase {
public:
    explicit ConductionSheetGrammar(const SourceText& text) : text_(text) {
        defineArguments();
        defineSelector();
        defineDeclaration();
        // Selectors in a row form one set, and commas separate sets: `onBeat(1) channel(2), all()`
        // gives two sets, the first with two selectors. Here and below, qi::copy is needed because
        // an expression kept in an auto variable would otherwise refer to temporaries that are
        // gone.
        const auto set =
            qi::copy((+selector_[moveTo(draft_.set, draft_.selector)])[moveTo(draft_.rule.selectors, draft_.set)]);
        // The closing brace is an expectation: if anything else follows the declarations, parsing
        // stops with an error at that point, instead of the rule failing and the repetition in
        // document_ ending before it.
        rule_ = (currentPos(placeOf(draft_.rule)) >> set % ',' >> '{' >>
                 *declaration_[moveTo(draft_.rule.declarations, draft_.declaration)]) > '}';
        const auto markBegin = [this](Iterator position) {
            sheet_.sourcePositionBegin = text_.getCurrentPos(position);
        };
        document_ = currentPos(markBegin) >> *rule_[moveTo(sheet_.rules, draft_.rule)];
    }

    ConductionSheetDef parse() && {
        parseDocument(text_, document_);
        return std::move(sheet_);
    }

private:
    std::function<void(Iterator)> placeOf(ASheetObjectWithSourceInfo& object) const {
        // The assignment goes through the base class, so it changes only the source place and
        // leaves the rest of the draft alone.
        return [this, &object](Iterator position) { object = text_.placeOf(position); };
    }

    /// Reads a number into the field.
    Rule<> numberInto(double& field) const {
        const auto divide = [&field](const FractionValue& fraction) { field = fraction.toNumber(); };
        // The fraction has to come first, because realNumber would accept the 3 of `3/4` and leave
        // the rest unread. When no slash follows, the parser goes back and reads the number anew.
        return fraction_[divide] | realNumber[storeIn(field)];
    }

    void defineArguments() {
        ArgumentValue& argument = draft_.argument;
        const auto storeText = storeIn(argument.stringValue);
        const auto storeDegree = [&argument](int code) { argument.pitch = PitchDef::of(code, 0); };

        fraction_ = qi::int_ >> '/' >> qi::int_;
        number_ = numberInto(argument.numberValue);
        pitch_ = pitchOrAlias[storeIn(argument.pitch)];
        degree_ = degreeCode[storeDegree];
        // lexeme stops the skipping of blanks inside a word, so `withTag(a b)` gives two
        // arguments. Without it the repetition would run on over the blank and join them.
        word_ = qi::as_string[qi::lexeme[+char_(characters::letterOrDigit)]][storeText];
        chordWord_ = qi::as_string[qi::lexeme[+char_(characters::chordName)]][storeText];
        // attr reads no text and only supplies a value: `@intro` stores "intro" and sets the
        // context to Cue, whereas a plain number leaves the context untouched.
        position_ = number_ | ('@' >> qi::as_string[+char_(characters::letterOrDigit)][storeText] >>
                               attr(ArgumentValue::Cue)[storeIn(argument.context)]);
    }

    void defineSelector() {
        const auto named = [this](const Keywords& keywords) {
            return qi::copy(keywords[storeIn(draft_.selector.name)] >> '(');
        };
        // Runs after each argument, so the next one can use the same draft.
        const auto keep = moveTo(draft_.selector.arguments, draft_.argument);
        const auto withOne = [&](const Keywords& keywords, const Rule<>& argument) {
            return qi::copy(named(keywords) >> argument[keep]);
        };
        const auto withAny = [&](const Keywords& keywords, const Rule<>& argument) {
            return qi::copy(named(keywords) >> +argument[keep]);
        };
        // Each name stands in a single list, so no more than one branch gets past the opening
        // parenthesis. The list also decides how many arguments fit: `onBeat(1 2)` is accepted,
        // but `fromBeat(1 2)` fails at the 2.
        const auto nameAndArguments =
            qi::copy(named(ofNothing_) | withOne(ofPosition_, position_) | withOne(ofNumber_, number_) |
                     withOne(ofPitch_, pitch_) | withAny(ofNumbers_, number_) | withAny(ofPitches_, pitch_) |
                     withAny(ofDegrees_, degree_) | withAny(ofWords_, word_) | withAny(ofChordWords_, chordWord_));
        selector_ = currentPos(placeOf(draft_.selector)) >> nameAndArguments >> ')';
    }

    void defineDeclaration() {
        Declaration& declaration = draft_.declaration;
        // The longer signs must precede the plain '=', which would otherwise match the start of
        // `=&+5` and leave value_ to fail at the '&'. lit is needed because `'=' >> '&'` on two
        // plain characters would be an integer shift.
        operation_ = ("+=" >> attr(Declaration::Add)) | ("-=" >> attr(Declaration::Subtract)) |
                     (lit('=') >> '&' >> '+' >> attr(Declaration::FollowUpAdd)) |
                     (lit('=') >> '&' >> '-' >> attr(Declaration::FollowUpSubtract)) | ('=' >> attr(Declaration::Set));
        value_ = numberInto(declaration.value);
        // For `volume += 20%;` this stores the name, Add, 20 and Percent in turn. Without the
        // percent sign the unit keeps the value it has in the draft.
        declaration_ = currentPos(placeOf(declaration)) >>
                       qi::as_string[+char_(characters::letter)][storeIn(declaration.name)] >>
                       operation_[storeIn(declaration.operation)] >> value_ >>
                       -('%' >> attr(Declaration::Percent)[storeIn(declaration.unit)]) >> ';';
    }

    const Keywords ofNothing_{"all"};
    const Keywords ofPosition_{"fromPosition", "toPosition"};
    const Keywords ofNumber_{"fromBeat", "toBeat", "fromBar", "toBar"};
    const Keywords ofNumbers_{"onBeat", "notOnBeat", "onBar", "nthBar", "channel", "octave"};
    const Keywords ofPitch_{"fromPitch", "toPitch"};
    const Keywords ofPitches_{"pitch"};
    const Keywords ofDegrees_{"degree"};
    const Keywords ofWords_{"instrument", "expression", "withTag"};
    const Keywords ofChordWords_{"chord"};

    Rule<FractionValue> fraction_;
    Rule<Declaration::OperationType> operation_;
    Rule<> number_, pitch_, degree_, word_, chordWord_, position_, selector_, value_, declaration_, rule_, document_;

    struct {
        ArgumentValue argument;
        ConductionSelector selector;
        ConductionRule::SelectorSet set;
        Declaration declaration;
        ConductionRule rule;
    } draft_;
    const SourceText& text_;
    ConductionSheetDef sheet_;
};

} // namespace

ConductionSheetDef ConductionSheetParser::parse(std::string text, SourceId sourceId) {
    // The grammar keeps only a reference to the SourceText, which is a temporary that lives until
    // this whole expression, parse included, has ended.
    return ConductionSheetGrammar(SourceText(std::move(text), sourceId)).parse();
}

} // namespace parser
