/*
 * Defines the pitch, alias and degree rules that other grammars inherit. Small actions fill in the
 * resulting PitchDef piece by piece, and pitchOrAlias combines the separate notations into one.
 */
#include "parser/PitchGrammar.h"

namespace parser {
namespace {

using documentModel::PitchDef;

/// An action that changes the pitch which its rule gives, according to what its parser has read.
template <class Value, class Change>
auto onPitch(Change change) {
    // The first of the rule's attributes is its own result. A rule with actions gets no automatic
    // result from `=`, so each part has to be set this way.
    return [change](const Value& value, auto& rule, bool&) { change(boost::fusion::at_c<0>(rule.attributes), value); };
}

} // namespace

PitchGrammarBase::PitchGrammarBase() {
    using qi::char_;
    using qi::lit;
    using qi::repeat;

    const auto setPitch = onPitch<int>([](PitchDef& def, int pitch) { def.pitch = static_cast<std::int16_t>(pitch); });
    const auto setOctave = onPitch<int>([](PitchDef& def, int marks) { def.octave = static_cast<std::int8_t>(marks); });
    const auto setForced = onPitch<bool>([](PitchDef& def, bool isForced) { def.forceDegree = isForced; });
    const auto setAlias =
        onPitch<std::string>([](PitchDef& def, const std::string& name) { def = documentModel::AliasPitchDef(name); });
    const auto setAll = onPitch<PitchDef>([](PitchDef& def, const PitchDef& read) { def = read; });

    // The line break pair comes first, since the second branch would take the '\r' by itself.
    quotedCharacters = +((lit("\r\n") >> qi::attr('\n')) | ~char_('"'));
    quotedAlias = '"' >> quotedCharacters >> '"';
    // Up to five marks of each kind become part of the alias's name.
    extendedPitch = char_("hijklmnopqsuvwxyz") >> repeat(0, 5)[char_('\'')] >> repeat(0, 5)[char_(',')];
    pitchName = pitchClass[setPitch] >> -octave[setOctave];
    pitchOrAlias = pitchName[setAll] | quotedAlias[setAlias] | extendedPitch[setAlias];
    degreePitch = qi::matches['!'][setForced] >> degreeCode[setPitch] >> -octave[setOctave];
}

} // namespace parser
