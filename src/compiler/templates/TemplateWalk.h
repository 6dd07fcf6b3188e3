#pragma once

#include "compiler/templates/DegreeEventServer.h"
#include "compiler/templates/TemplateSegment.h"

namespace compiler {

class AInstrumentDef;
class IContext;

/// The turn of one template voice in one stretch: plays its pattern over the chords, in the context's current voice.
class TemplateWalk {
public:
    TemplateWalk(ASheetEventRenderer& renderer, const TemplateSegment& segment, const ActiveTemplate& active,
                 DegreeEventServer& cursor, AInstrumentDef& trackInstrument);

    /// Goes back to the start of the pattern, whose commands will set up the voice's modifications and instrument
    /// anew.
    void restart();
    void play();

private:
    using Event = documentModel::Event;

    void enterSegment();
    void walkSegment();
    void finishFill();
    bool isFinishedFill() const { return active_.isFill() && cursor_.hasPlayedAll(); }

    void onChordTrackEvent(const Event& event);
    void renderTemplateBar();
    void fillWithPattern(const Event& chordOrRest);
    Event toPlayedEvent(const Event& chordOrRest, const Event& patternEvent);
    Event resolveTemplateEvent(const Event& chord, const Event& patternEvent);
    const documentModel::ChordDef& definitionOf(const Event& chord);
    void handleChordTrackMetaEvent(const Event& command);
    void handleTemplatePosition(const Event& command);

    ASheetEventRenderer& renderer_;
    IContext& context_;
    const TemplateSegment& segment_;
    const ActiveTemplate& active_;
    DegreeEventServer& cursor_;
    AInstrumentDef& trackInstrument_;   ///< The one that the track's configuration gives.
    std::vector<const Event*> pending_; ///< The chord track's events since its last bar line.
    std::string chordName_;
    const documentModel::ChordDef* chordDef_ = nullptr; ///< Of that chord, once a degree has needed it.
};

} // namespace compiler
