#pragma once

#include "compiler/context/VoiceMetaData.h"
#include "documentModel/objects/Track.h"

#include <memory>

namespace compiler {

class IContext;
class IEventLogger;

/// Turns sheet events into calls on a context.
class ASheetEventRenderer {
public:
    virtual ~ASheetEventRenderer() = default;

    virtual IContext& getContext() const = 0;
    /// A renderer of the same kind for another context.
    virtual std::unique_ptr<ASheetEventRenderer> createNewRenderer(IContext& context) const = 0;

    /// Renders the event in the current voice. Warnings and errors point at it.
    virtual void renderEvent(const documentModel::Event& event) = 0;
    /// Runs the command that the event names.
    virtual void handleMetaEvent(const documentModel::Event& event) = 0;
    /// Runs each line as a command. Their warnings point at the line, their errors nowhere.
    virtual void renderConfigEvents(const std::vector<documentModel::ConfigLine>& lines) = 0;

    /// Counts work towards the limit of events, since jumps and loops can ask for ages of it without making a sound.
    virtual void countStep() = 0;

    // For instruments. None of them moves the voice.
    virtual void performModifications(const Modifications& modifications, documentModel::PerformedEvents& events) = 0;
    virtual void renderEventPitches(const documentModel::PerformedEvent& event) = 0;
    virtual void renderPitchBendEvent(const documentModel::PerformedEvent& event) = 0;
};

class SheetEventRenderer final : public ASheetEventRenderer {
public:
    /// Takes the context's warnings for as long as it lives.
    SheetEventRenderer(IContext& context, IEventLogger& logger);
    SheetEventRenderer(const SheetEventRenderer&) = delete;
    SheetEventRenderer& operator=(const SheetEventRenderer&) = delete;
    ~SheetEventRenderer() override;

    IContext& getContext() const override { return context_; }
    std::unique_ptr<ASheetEventRenderer> createNewRenderer(IContext& context) const override;
    void renderEvent(const documentModel::Event& event) override;
    void handleMetaEvent(const documentModel::Event& event) override;
    void renderConfigEvents(const std::vector<documentModel::ConfigLine>& lines) override;
    void countStep() override;
    void performModifications(const Modifications& modifications, documentModel::PerformedEvents& events) override;
    void renderEventPitches(const documentModel::PerformedEvent& event) override;
    void renderPitchBendEvent(const documentModel::PerformedEvent& event) override;

private:
    void renderSingleEvent(const documentModel::Event& event);
    void renderGroup(const documentModel::Event& group);
    void renderNoteEvent(const documentModel::Event& event);
    void performNote(const documentModel::Event& event);
    void onWarning(const std::string& message);

    IContext& context_;
    IEventLogger& logger_;
    std::size_t stepCount_ = 0;
    documentModel::ASheetObjectWithSourceInfo currentSource_;
    documentModel::PerformedEvents noteEvents_; ///< A member, so that its room serves every note.
};

} // namespace compiler
