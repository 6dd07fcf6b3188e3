#pragma once

#include "com/IRegisterable.h"
#include "com/Parameter.h"
#include "documentModel/objects/Event.h"

namespace compiler {

class IContext;

/// Rewrites the events of one note before they sound. The first modification gets a list of just that note.
class AModification : public com::IRegisterable, public com::AConvertsArgumentsToParameter {
public:
    using AConvertsArgumentsToParameter::AConvertsArgumentsToParameter;

    virtual void perform(IContext& context, documentModel::PerformedEvents& events) = 0;
};

/// A modification that is meant as a performance instruction, though any other may serve as one.
class ASpielanweisung : public AModification {};

/// Registers the modifications that are built in.
void registerModifications();

} // namespace compiler
