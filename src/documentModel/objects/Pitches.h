#pragma once

#include "com/CopyOnWrite.h"
#include "documentModel/objects/PitchDef.h"

#include <vector>

namespace documentModel {

/// The pitches of one event, in written order. A single pitch, which is what most events have, needs no allocation.
class Pitches {
public:
    Pitches() = default;
    explicit Pitches(PitchDef only) : single_(only) {}

    const PitchDef* begin() const { return several_ ? several_->data() : &single_; }
    const PitchDef* end() const { return begin() + size(); }
    bool empty() const { return single_.pitch == vacant; }
    std::size_t size() const { return several_ ? several_->size() : static_cast<std::size_t>(!empty()); }

    void push_back(PitchDef pitch) {
        if (empty()) {
            single_ = pitch;
            return;
        }
        auto& all = several_.edit();
        if (all.empty()) {
            all.reserve(usualChordSize);
            all.push_back(single_);
        }
        all.push_back(pitch);
    }

private:
    static constexpr std::int16_t vacant = -PitchDef::farthestPitch - 1;
    static constexpr std::size_t usualChordSize = 6;

    PitchDef single_{vacant};
    com::CopyOnWrite<std::vector<PitchDef>> several_;
};

} // namespace documentModel
