#pragma once

#include "compiler/templates/DegreeEventServer.h"
#include "compiler/templates/TemplateSegment.h"

#include <variant>

namespace compiler {

class AInstrumentDef;

class ISheetTemplateRenderer {
public:
    virtual ~ISheetTemplateRenderer() = default;

    /// Plays the templates that the chord track selects, by default the document's first, over its chords.
    virtual void render(const documentModel::Track& chordTrack) = 0;
};

/// Template tracks with the same instrument share one track of the output, and every template voice has its own voice.
class SheetTemplateRenderer : public ISheetTemplateRenderer {
public:
    explicit SheetTemplateRenderer(ASheetEventRenderer& renderer) : renderer_(renderer) {}

    void render(const documentModel::Track& chordTrack) override;

private:
    void renderTemplate(const TemplateSegment& segment, const ActiveTemplate& active, bool wasActiveBefore);
    /// Selects the voice, on the instrument that its last turn left it. Template voices take turns on a track, and an
    /// instrument that one changes to is its own. Returns the instrument that the track's configuration gives.
    AInstrumentDef& setTemplateTarget(const documentModel::Track& track, const documentModel::Voice& voice);

    using InstrumentOrTrack = std::variant<std::string, const documentModel::Track*>;
    using VoiceAndFillNumber = std::pair<const documentModel::Voice*, int>;

    ASheetEventRenderer& renderer_;
    std::map<InstrumentOrTrack, int> trackIds_;
    std::map<const documentModel::Voice*, int> voiceIds_;
    std::map<int, AInstrumentDef*> ownInstruments_; ///< Of each track, as its configuration leaves it.
    std::map<const documentModel::Voice*, AInstrumentDef*> voiceInstruments_; ///< As each voice's last turn left it.
    std::map<VoiceAndFillNumber, DegreeEventServer> cursors_;                 ///< Of the chord track at hand.
};

} // namespace compiler
