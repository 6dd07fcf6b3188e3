/*
 * Walks through sheet events and turns them into calls on the context. Groups are taken apart
 * recursively, meta events run as commands, and notes pass through the spielanweisung, the voice's
 * modifications and the instrument, which calls back into this renderer for the pitches and bends
 * that remain. The renderer also remembers the event at hand, so that warnings from the context
 * can be logged with its place. Events, group members and modifications all count towards one
 * limit.
 */
#include "compiler/SheetEventRenderer.h"

#include "com/Ostinova.h"
#include "compiler/ICompilerVisitor.h"
#include "compiler/Instrument.h"
#include "compiler/Limits.h"
#include "compiler/commands/ACommand.h"
#include "compiler/context/IContext.h"
#include "compiler/modification/AModification.h"
#include "diagnostics/EventLogger.h"
#include "diagnostics/Exception.h"

namespace compiler {

using namespace documentModel;

void SheetEventRenderer::renderConfigEvents(const std::vector<ConfigLine>& lines) {
    context_.getCompilerVisitor().visitConfigLines();
    // Warnings during a config line should point at that line, and afterwards again at the event
    // that was current before.
    const ASheetObjectWithSourceInfo before = currentSource_;
    for (const ConfigLine& line : lines) {
        currentSource_.setSourceInfo(line);
        blaming(line, [&] { handleMetaEvent(makeMetaEvent(line.name, line.args)); });
    }
    currentSource_ = before;
}

SheetEventRenderer::SheetEventRenderer(IContext& context, IEventLogger& logger) : context_(context), logger_(logger) {
    // The handler captures this renderer, so the destructor has to remove it, or the context would
    // call an object that is gone. The context must therefore outlive the renderer.
    context_.setWarningHandler([this](const std::string& message) { onWarning(message); });
}

SheetEventRenderer::~SheetEventRenderer() {
    context_.setWarningHandler({});
}

std::unique_ptr<ASheetEventRenderer> SheetEventRenderer::createNewRenderer(IContext& context) const {
    return std::make_unique<SheetEventRenderer>(context, logger_);
}

void SheetEventRenderer::onWarning(const std::string& message) {
    logger_.warn(com::logLine(message), currentSource_);
}

void SheetEventRenderer::countStep() {
    // Counts first and then checks, so step 16777216 still passes and the next one throws.
    checkEventCount(++stepCount_);
}

void SheetEventRenderer::renderEvent(const Event& event) {
    // Counting inside blaming ties the error to the event that crossed the limit.
    blaming(event, [this] { countStep(); });
    context_.getCompilerVisitor().visitSheetEvent(context_, event);
    currentSource_.setSourceInfo(event);
    if (event.type == Event::Group) {
        renderGroup(event); // A group has no position of its own; an error points at the member.
    } else {
        blaming(event, [&] { renderSingleEvent(event); });
    }
}

void SheetEventRenderer::renderSingleEvent(const Event& event) {
    switch (event.type) {
    case Event::Note:
    case Event::TiedNote:
        return renderNoteEvent(event);
    case Event::Rest:
        return context_.renderRest(event.duration);
    case Event::Chord:
        // A chord makes no sound here and only moves the position on by its duration.
        return context_.seek(event.duration);
    case Event::EOB:
        return context_.newBar();
    case Event::Meta:
        return handleMetaEvent(event);
    default:
        return; // Degrees sound only once a template has made notes of them.
    }
}

void SheetEventRenderer::renderGroup(const Event& group) {
    const double compression = compressionOf(group);
    // Guards the division below. Such a group renders nothing and takes no time.
    if (compression == 0) {
        return;
    }
    // Each member is a copy, because its duration changes while the document keeps the written
    // one. With a compression of 1.5, a duration of 96 becomes 64.
    for (Event member : group.eventGroup()) {
        member.duration /= compression;
        renderEvent(member);
    }
}

void SheetEventRenderer::handleMetaEvent(const Event& event) {
    const std::string& name = event.stringValue();
    try {
        const auto command = com::Ostinova::instance().create<ACommand>(name);
        if (!command) {
            // Thrown inside the try, so this message too gets the "failed to process" prefix.
            throw Exception("command not found: " + name);
        }
        if (auto* user = dynamic_cast<AUsingAnEvent*>(command.get())) {
            // Set before the arguments and the execution, so that both can already use the event.
            user->relatedEvent = &event;
        }
        command->setArguments(event.metaArgs());
        command->execute(context_);
    } catch (const std::exception& error) {
        throw Exception("failed to process \"" + name + "\", \n" + error.what());
    } catch (...) {
        throw Exception("failed to process \"" + name + "\"");
    }
}

void SheetEventRenderer::renderNoteEvent(const Event& event) {
    try {
        performNote(event);
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& error) {
        throw Exception(error.what()); // Only this kind shows the note at which a script, or its result, has failed.
    }
}

void SheetEventRenderer::performNote(const Event& event) {
    VoiceMetaData& voice = context_.getCurrentVoiceMetaData();
    const int standingExpression = voice.expression;
    // Reading the one-time expression also resets it, so the next note does not get it. The
    // standing one was saved first and is put back after rendering.
    context_.setExpression(std::exchange(voice.expressionPlayedOnce, 0));

    noteEvents_.clear();
    // The velocity is asked for only now, with this note's expression already set.
    noteEvents_.push_back({event, context_.getVelocity()});
    if (const auto instruction = context_.getCurrentSpielanweisung()) {
        instruction->perform(context_, noteEvents_);
    }
    // The order matters, as each step works on the result of the one before: spielanweisung,
    // standing modifications, one-time ones, and finally the instrument's own.
    performModifications(voice.modifications.inOrder(), noteEvents_);
    performModifications(voice.modificationsOnce, noteEvents_);
    context_.getCurrentInstrumentDef().renderEvents(*this, noteEvents_, {});

    voice.modificationsOnce.clear();
    voice.expression = standingExpression;
    // The voice moves on by the written duration, whatever the modifications did to the performed
    // events.
    context_.seek(event.duration);
}

void SheetEventRenderer::performModifications(const Modifications& modifications, PerformedEvents& events) {
    for (const auto& modification : modifications) {
        // Counted one by one, so that many modifications on few notes also reach the limit.
        countStep();
        modification->perform(context_, events);
    }
}

void SheetEventRenderer::renderEventPitches(const PerformedEvent& event) {
    VoiceMetaData& voice = context_.getCurrentVoiceMetaData();
    // Seeking back would not do: after a huge offset, the digits of the position would be gone.
    const auto before = std::pair(voice.position, voice.barPosition);
    context_.seek(event.offset);
    for (const PitchDef& pitch : event.pitches) {
        context_.renderPitch(pitch, event.duration, event.velocity, event.isTied());
    }
    // Every offset counts from the start of the note. With the note at 192, offsets of 24 and 48
    // give 216 and 240; without this step the second would land on 264.
    std::tie(voice.position, voice.barPosition) = before;
}

void SheetEventRenderer::renderPitchBendEvent(const PerformedEvent& event) {
    // The position is passed along with the bend, so the voice itself need not move.
    context_.renderPitchBend(event.pitchBendValue, context_.getCurrentPosition() + event.offset);
}

} // namespace compiler
