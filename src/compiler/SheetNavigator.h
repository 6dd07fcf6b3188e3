#pragma once

#include "documentModel/objects/Event.h"

namespace compiler {

class ISheetNavigator {
public:
    virtual ~ISheetNavigator() = default;

    /// Follows the voice's repeats, voltas and jumps, and leaves its events in playing order.
    virtual void processNavigation(documentModel::Events& events) = 0;
};

class SheetNavigator : public ISheetNavigator {
public:
    void processNavigation(documentModel::Events& events) override;

private:
    std::size_t unrolledEventCount_ = 0; ///< Over all voices.
};

} // namespace compiler
