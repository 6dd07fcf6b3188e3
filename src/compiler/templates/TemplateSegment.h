#pragma once

#include "compiler/DefinitionsServer.h"

namespace compiler {

class ASheetEventRenderer;

/// A template as one stretch of the chord track uses it.
struct ActiveTemplate {
    const SheetTemplate* sheetTemplate = nullptr;
    int fillNumber = 0;       ///< Tells the track's fill commands apart, from 1; 0 for a template that loops.
    bool isLastChance = true; ///< No later stretch can go on with this fill, so it is played to its end here.
    com::Ticks position = -1; ///< It is silent before this, where the fill that replaces it ends.
    const documentModel::Event* fillCommand = nullptr; ///< Of the chord track, for a fill.

    bool isFill() const { return fillNumber != 0; }
};

/// A stretch of the chord track with one set of templates and one tempo.
struct TemplateSegment {
    std::vector<ActiveTemplate> templates;
    std::vector<const documentModel::Event*> events;

    // The state of the chord track where the stretch starts.
    com::Ticks position = 0;
    com::Ticks barPosition = 0;
    double tempoFactor = 1;
    int signatureNumerator = 4;
    int signatureDenominator = 4;
};

/// Cuts the chord track at its commands "template", "fill" and "tempo". Stretches without events are left out.
std::vector<TemplateSegment> collectTemplateSegments(const documentModel::Track& chordTrack,
                                                     const ASheetEventRenderer& renderer);

} // namespace compiler
