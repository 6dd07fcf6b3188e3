#pragma once

#include "com/IRegisterable.h"
#include "conductor/SelectedEvent.h"
#include "documentModel/objects/ConductionSheetDef.h"

namespace conductor {

/// A change that a conduction rule makes to the notes it has taken.
class IDeclaration : public com::IRegisterable {
public:
    using Data = documentModel::ConductionRule::Declaration;

    virtual void setDeclarationData(const Data& data) = 0;
    virtual const Data& getDeclarationData() const = 0;

    /// On one note, declarations are performed by ascending priority.
    virtual void setPriority(double priority) = 0;
    virtual double getPriority() const = 0;

    virtual void perform(const SelectedEvent& note) const = 0;
};

} // namespace conductor
