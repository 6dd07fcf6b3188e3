#pragma once

#include "conductor/selectors/ISelector.h"

namespace conductor {

// The registry's names for selectors and declarations begin with these.
inline constexpr const char* selectorPrefix = "conductor.sel.";
inline constexpr const char* declarationPrefix = "conductor.decl.";

/// The factories outlive every compilation, so they ask for the services of the current one whenever they are called.
void registerSelectorsAndDeclarations(Services (*getCurrentServices)());

} // namespace conductor
