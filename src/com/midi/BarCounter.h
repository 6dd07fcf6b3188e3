#pragma once

#include "com/midi/Event.h"

namespace com::midi {

/// Counts the bars of a track by its time signatures. The voices of a track follow each other in its list, so time
/// starts again with each of them.
class BarCounter {
public:
    void changeSignature(const Event& event);
    /// In bars from 0: 1.5 is the middle of the second bar.
    double barsAt(Ticks position) const;

private:
    struct Change {
        Ticks position = 0;
        double bars = 0;
        Ticks barLength = n1;
    };

    std::vector<Change>::const_iterator firstChangeAfter(Ticks position) const;

    std::vector<Change> changes_{1};
};

} // namespace com::midi
