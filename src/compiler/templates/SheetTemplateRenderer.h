#pragma once

#include "compiler/templates/DegreeEventServer.h"
#include "compiler/templates/TemplateSegment.h"

#include <variant>

namespace compiler {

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
    void setTemplateTarget(const documentModel::Track& track, const documentModel::Voice& voice);

    using InstrumentOrTrack = std::variant<std::string, const documentModel::Track*>;
    using VoiceAndFillNumber = std::pair<const documentModel::Voice*, int>;

    ASheetEventRenderer& renderer_;
    std::map<InstrumentOrTrack, int> trackIds_;
    std::map<const documentModel::Voice*, int> voiceIds_;
    std::map<VoiceAndFillNumber, DegreeEventServer> cursors_; ///< Of the chord track at hand.
};

} // namespace compiler
