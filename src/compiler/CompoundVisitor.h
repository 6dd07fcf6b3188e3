/*
 * Lets two visitors listen where one is expected, by passing each call through tell to both. As
 * the pair is itself a visitor, pairs can be nested to reach three or more.
 */
#pragma once

#include "compiler/ICompilerVisitor.h"

namespace compiler {

/// Tells two visitors everything, the first one first.
class CompoundVisitor_N2 : public ICompilerVisitor {
public:
    // Keeps references only, so both visitors must outlive this object.
    CompoundVisitor_N2(ICompilerVisitor& first, ICompilerVisitor& second) : first_(first), second_(second) {}

    void beginCompile() override { tell(&ICompilerVisitor::beginCompile); }
    void endCompile() override { tell(&ICompilerVisitor::endCompile); }
    void visitConfigLines() override { tell(&ICompilerVisitor::visitConfigLines); }
    void visitSheetEvent(IContext& context, const documentModel::Event& event) override {
        tell(&ICompilerVisitor::visitSheetEvent, context, event);
    }
    void visitInstrument(const std::string& instrumentName, const std::string& sectionName) override {
        tell(&ICompilerVisitor::visitInstrument, instrumentName, sectionName);
    }
    void visitMidiEvent(IContext& context, const com::midi::Event& event) override {
        tell(&ICompilerVisitor::visitMidiEvent, context, event);
    }
    void beginRenderPitch(const documentModel::PitchDef& pitch) override {
        tell(&ICompilerVisitor::beginRenderPitch, pitch);
    }
    void endRenderPitch() override { tell(&ICompilerVisitor::endRenderPitch); }
    void visitChordTrack(IContext& context) override { tell(&ICompilerVisitor::visitChordTrack, context); }
    void beginTemplateEvent() override { tell(&ICompilerVisitor::beginTemplateEvent); }
    void visitChordRendering(const documentModel::Event& chordEvent, const documentModel::ChordDef& chordDef) override {
        tell(&ICompilerVisitor::visitChordRendering, chordEvent, chordDef);
    }
    void endTemplateEvent() override { tell(&ICompilerVisitor::endTemplateEvent); }

private:
    // Takes a pointer to an interface method, so the call still reaches each visitor's own
    // override. The values go on as plain references and are not forwarded, because the second
    // visitor needs them after the first. If the first throws, the second is not told.
    template <class Operation, class... Values>
    void tell(Operation operation, Values&... values) {
        (first_.*operation)(values...);
        (second_.*operation)(values...);
    }

    ICompilerVisitor& first_;
    ICompilerVisitor& second_;
};

} // namespace compiler
