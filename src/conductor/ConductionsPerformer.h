#pragma once

#include "com/midi/Midi.h"
#include "compiler/EventInformation.h"
#include "documentModel/Document.h"

namespace conductor {

class IConductionsPerformer {
public:
    virtual ~IConductionsPerformer() = default;

    /// Applies the document's conduction rules to the compiled, still unsealed music. All rules select before any of
    /// them changes a note. On each note the follow-up declarations then come first, and otherwise written order holds.
    virtual void perform() = 0;
};

class ConductionsPerformer : public IConductionsPerformer {
public:
    ConductionsPerformer(com::midi::Midi& midi, const documentModel::Document& document,
                         const compiler::IEventInformationServer& eventInformation)
        : midi_(midi), document_(document), eventInformation_(eventInformation) {}

    void perform() override;

private:
    com::midi::Midi& midi_;
    const documentModel::Document& document_;
    const compiler::IEventInformationServer& eventInformation_;
};

} // namespace conductor
