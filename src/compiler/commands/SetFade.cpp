#include "compiler/commands/SetFade.h"

#include "com/Lookup.h"
#include "compiler/context/IContext.h"
#include "diagnostics/Exception.h"

namespace compiler {
namespace {

using com::Ticks;

/// How much of the range a fade of some length has covered at a distance from its start.
using Curve = double (*)(double range, Ticks distance, Ticks length);

// The controller value is truncated, so even the order of the multiplications shows in the file.
Curve curveNamed(const std::string& name) {
    static const std::map<std::string, Curve> curves = {
        {"lin", [](double r, Ticks s, Ticks d) { return r * s / d; }},
        {"quad", [](double r, Ticks s, Ticks d) { return r * (s / d) * (s / d); }},
        {"cub", [](double r, Ticks s, Ticks d) { return r * (s / d) * (s / d) * (s / d); }},
        {"quart", [](double r, Ticks s, Ticks d) { return r * (s / d) * (s / d) * (s / d) * (s / d); }},
        {"quint", [](double r, Ticks s, Ticks d) { return r * (s / d) * (s / d) * (s / d) * (s / d) * (s / d); }},
        {"exp", [](double r, Ticks s, Ticks d) { return std::pow(2, (s / d - 1) * 10) * r; }},
    };
    const Curve* curve = com::lookUp(curves, name);
    if (curve == nullptr) {
        throw Exception("unsupported curve type: " + name);
    }
    return *curve;
}

} // namespace

void SetFade::execute(IContext& context) {
    const auto from = parameterValue<double>(arg::from);
    const auto to = parameterValue<double>(arg::to);
    const Ticks length = com::toTicks(parameterValue<double>(arg::duration));
    const Curve curve = curveNamed(parameterValue<std::string>(arg::curve));
    if (length > com::maxDeltaTime) {
        throw Exception("the fade is too long");
    }
    for (int step = 0; step * com::n128 <= length; ++step) {
        const Ticks distance = step * com::n128;
        context.setVolume(length == 0 ? to : curve(to - from, distance, length) + from, distance);
    }
}

} // namespace compiler
