/*
 * Declares the step that plays a document into a context, driving a preprocessor and the renderers
 * for events and templates that it is given.
 */
#pragma once

#include "com/ILogger.h"
#include "documentModel/Document.h"

namespace compiler {

class ASheetEventRenderer;
class IContext;
class IPreprocessor;
class ISheetTemplateRenderer;

class ICompiler {
public:
    virtual ~ICompiler() = default;

    /// Leaves the document's music on the context. The document's tracks are used up on the way.
    virtual void compile(const documentModel::DocumentPtr& document) = 0;
};

class Compiler : public ICompiler {
public:
    Compiler(ASheetEventRenderer& eventRenderer, ISheetTemplateRenderer& templateRenderer, IPreprocessor& preprocessor,
             com::ILogger& logger);

    void compile(const documentModel::DocumentPtr& document) override;

private:
    // Runs before renderSheetTracks. Both empty a track's voices once it is rendered, hence the
    // non-const tracks.
    void renderChordTracks(std::vector<documentModel::Track>& tracks);
    void renderSheetTracks(std::vector<documentModel::Track>& tracks);
    void renderVoice(const documentModel::Voice& voice);

    // Taken from the event renderer, so both work on the same one. None of these objects is owned,
    // and all must outlive the compiler.
    IContext& context_;
    ASheetEventRenderer& eventRenderer_;
    ISheetTemplateRenderer& templateRenderer_;
    IPreprocessor& preprocessor_;
    com::ILogger& logger_;
};

} // namespace compiler
