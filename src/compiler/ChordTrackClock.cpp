/*
 * Replays a chord track's timing on a second context: the constructor prepares it, and each pass
 * moves it on by one event, after which now shows the new state.
 */
#include "compiler/ChordTrackClock.h"

#include "diagnostics/Exception.h"

namespace compiler {

ChordTrackClock::ChordTrackClock(const ASheetEventRenderer& renderer)
    : scratchContext_(renderer.getContext().createNewContext()),
      scratchRenderer_(renderer.createNewRenderer(*scratchContext_)) {
    scratchContext_->setWarningHandler({}); // Rendering the track itself will warn.
    scratchContext_->setMasterTempo(renderer.getContext().getMasterTempo());
    scratchContext_->setChordTrackTarget();
}

void ChordTrackClock::pass(const documentModel::Event& event) {
    if (event.takesTime()) {
        scratchContext_->seek(event.duration);
    } else if (event.type == documentModel::Event::EOB) {
        scratchContext_->newBar();
    } else if (event.isCommand("signature") || event.isCommand("tempo")) {
        // Other commands are passed over.
        blaming(event, [&] { scratchRenderer_->handleMetaEvent(event); });
    }
}

} // namespace compiler
