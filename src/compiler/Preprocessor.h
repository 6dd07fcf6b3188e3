#pragma once

#include "documentModel/Document.h"

namespace compiler {

class ASheetEventRenderer;
class ISheetNavigator;

/// Spells out what the notation leaves implicit, so that the renderers see complete events in playing order.
class IPreprocessor {
public:
    virtual ~IPreprocessor() = default;

    /// Unrolls every voice, then treats each track according to its kind.
    virtual void preprocess(documentModel::Document& document) = 0;
    /// Closes the last bar, fills in "&" and missing durations, and measures tie chains. A voice in which nothing takes
    /// time is emptied.
    virtual void preprocessTrack(documentModel::Track& track) = 0;
    /// Shares each bar of the first voice evenly among its chords and rests, "&" being the chord before it.
    virtual void preprocessChordTrack(documentModel::Track& track) = 0;
};

class Preprocessor : public IPreprocessor {
public:
    Preprocessor(ASheetEventRenderer& renderer, ISheetNavigator& navigator)
        : renderer_(renderer), navigator_(navigator) {}

    void preprocess(documentModel::Document& document) override;
    void preprocessTrack(documentModel::Track& track) override;
    void preprocessChordTrack(documentModel::Track& track) override;

private:
    ASheetEventRenderer& renderer_;
    ISheetNavigator& navigator_;
};

} // namespace compiler
