#pragma once

#include "compiler/SheetEventRenderer.h"
#include "compiler/context/IContext.h"

namespace compiler {

/// Follows position, signature and tempo along a chord track, from a 4/4 bar at 0, and leaves no trace in the music.
class ChordTrackClock {
public:
    explicit ChordTrackClock(const ASheetEventRenderer& renderer);

    void pass(const documentModel::Event& event);
    const VoiceMetaData& now() const { return scratchContext_->getCurrentVoiceMetaData(); }

private:
    std::unique_ptr<IContext> scratchContext_;
    std::unique_ptr<ASheetEventRenderer> scratchRenderer_;
};

} // namespace compiler
