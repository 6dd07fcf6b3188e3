/*
 * Plays the templates of each stretch of a chord track, voice by voice, each through a short-lived
 * TemplateWalk. What has to outlast a walk is kept here: the place in the pattern, the output
 * track and voice, and the instrument. Before a walk its voice is made the context's target, and
 * after it the voice's instrument is noted for the next turn.
 */
#include "compiler/templates/SheetTemplateRenderer.h"

#include "com/Lookup.h"
#include "com/Parameter.h"
#include "compiler/SheetEventRenderer.h"
#include "compiler/context/IContext.h"
#include "compiler/templates/TemplateWalk.h"
#include "diagnostics/Exception.h"

namespace compiler {

using namespace documentModel;

void SheetTemplateRenderer::render(const Track& chordTrack) {
    // Fill numbers start again with each chord track, so an old cursor could be taken for that of
    // a new fill. The output tracks and voices are kept and used again.
    cursors_.clear();
    std::set<const SheetTemplate*> activeBefore;
    for (const TemplateSegment& segment : collectTemplateSegments(chordTrack, renderer_)) {
        std::set<const SheetTemplate*> activeNow;
        for (const ActiveTemplate& active : segment.templates) {
            renderTemplate(segment, active, activeBefore.contains(active.sheetTemplate));
            activeNow.insert(active.sheetTemplate);
        }
        // Only the stretch just before counts: a template that sits out one stretch starts its
        // pattern anew when it returns.
        activeBefore = std::move(activeNow);
    }
}

void SheetTemplateRenderer::renderTemplate(const TemplateSegment& segment, const ActiveTemplate& active,
                                           bool wasActiveBefore) {
    for (const Track* track : active.sheetTemplate->tracks) {
        for (const Voice& voice : track->voices) {
            // An empty pattern has nothing to serve, and skipping it here also keeps it from
            // opening an output track.
            if (voice.events.empty()) {
                continue;
            }
            AInstrumentDef& trackInstrument = setTemplateTarget(*track, voice);
            const auto [cursor, isFirstTurn] = cursors_.try_emplace({&voice, active.fillNumber}, voice.events);
            TemplateWalk walk(renderer_, segment, active, cursor->second, trackInstrument);
            if (isFirstTurn || !wasActiveBefore) {
                walk.restart();
            }
            walk.play();
            voiceInstruments_[&voice] = &renderer_.getContext().getCurrentInstrumentDef();
        }
    }
}

AInstrumentDef& SheetTemplateRenderer::setTemplateTarget(const Track& track, const Voice& voice) {
    IContext& context = renderer_.getContext();
    const std::string instrument = com::getFirstMetaArgumentForKey("instrument", track.trackConfigs).value;
    // A track that names no instrument is keyed by its address, so it shares its output track with
    // no other template track.
    const auto [trackEntry, isNewTrack] =
        trackIds_.try_emplace(instrument.empty() ? InstrumentOrTrack(&track) : InstrumentOrTrack(instrument));
    if (isNewTrack) {
        trackEntry->second = blaming(track, [&] { return context.createTrack(); });
    }
    const auto [voiceEntry, isNewVoice] = voiceIds_.try_emplace(&voice);
    if (isNewVoice) {
        voiceEntry->second = context.createVoice();
    }
    context.setTarget(trackEntry->second, voiceEntry->second);
    // Runs once for each output track, so among template tracks that share one, the configuration
    // of the first applies. It needs the target set above, as it acts on the current track.
    if (isNewTrack) {
        renderer_.renderConfigEvents(track.trackConfigs);
        ownInstruments_[trackEntry->second] = &context.getCurrentInstrumentDef();
    }
    AInstrumentDef& trackInstrument = *ownInstruments_.at(trackEntry->second);
    // Points to the instrument that this voice had at the end of its last walk, or is null on its
    // first turn.
    AInstrumentDef* const* lastTurn = com::lookUp(voiceInstruments_, &voice);
    context.setTrackInstrument(lastTurn ? **lastTurn : trackInstrument);
    return trackInstrument;
}

} // namespace compiler
