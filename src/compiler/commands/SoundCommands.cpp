/*
 * Reads the arguments of sound commands and passes them to the context, turning a dynamics word
 * into its rank and a tempo word into a multiple of the master tempo on the way.
 */
#include "compiler/commands/SoundCommands.h"

#include "com/Lookup.h"
#include "compiler/context/IContext.h"
#include "documentModel/Dynamics.h"

namespace compiler {

int getExpressionValue(std::string_view mark, int defaultValue) {
    const auto& marks = documentModel::dynamicsMarks;
    const auto* found = std::ranges::find(marks, mark);
    // Ranks start at 1, so a default of 0 cannot clash with a mark: the third mark in the list
    // gives 3.
    return found == marks.end() ? defaultValue : static_cast<int>(found - marks.begin()) + 1;
}

void SetVolume::execute(IContext& context) {
    context.setVolume(parameterValue<double>(arg::to), 0);
}

void SetPan::execute(IContext& context) {
    context.setPan(parameterValue<double>(arg::to));
}

void SetExpression::execute(IContext& context) {
    context.setExpression(readExpression());
}

void SetExpressionPlayedOnce::execute(IContext& context) {
    context.setExpressionPlayedOnce(readExpression());
}

void SetTempo::execute(IContext& context) {
    static const std::map<std::string, double> relativeTempos = {{"half", 0.5}, {"normal", 1}, {"double", 2}};
    const double* factor = com::lookUp(relativeTempos, parameterValue<std::string>(arg::bpm));
    // With a master tempo of 90, "half" gives 45; other text is read as a number.
    context.setTempo(factor ? context.getMasterTempo() * *factor : parameterValue<double>(arg::bpm));
}

void SetSignature::execute(IContext& context) {
    const int upper = parameterValue<int>(arg::upper);
    context.setSignature(upper, parameterValue<int>(arg::lower));
}

} // namespace compiler
