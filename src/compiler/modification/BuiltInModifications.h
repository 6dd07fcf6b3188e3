#pragma once

#include "compiler/modification/AModification.h"

namespace compiler {

/// Plays the pitches of each event that holds several one after the other, upwards, within that event's time. The
/// other events stay as they are.
class Arpeggio : public ASpielanweisung {
public:
    void perform(IContext& context, documentModel::PerformedEvents& events) override;
};

/// A grace note. It falls on the beat, and takes its time from the main note: half of it, if it would take all.
class Vorschlag : public ASpielanweisung {
public:
    static constexpr com::Ticks defaultDuration = com::n64;

    documentModel::Event vorschlagEvent;

    void perform(IContext& context, documentModel::PerformedEvents& events) override;
};

/// Bends the pitch over the length of the note: from the centre to a value, or from a value back to it. Values run from
/// 0 to 100, and 50 is the centre.
class Bend : public AModification {
public:
    static constexpr com::Ticks pitchBendStep = com::n64;

    Bend();
    void perform(IContext& context, documentModel::PerformedEvents& events) override;

private:
    struct Course {
        double start;
        double end;
    };

    Course readParameters();
};

} // namespace compiler
