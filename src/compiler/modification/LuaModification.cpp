/*
 * Hands the events of a note to a Lua script as tables and builds the new list from the tables it
 * returns. Going out, ticks become quarters and pitches are resolved to numbers; coming back,
 * quarters become ticks again. Returned events are built from scratch, so only the fields that are
 * read back survive the trip, and changes to the others, such as `trackId`, have no effect. The
 * declared parameters are read before the arguments are set, and both before a call can pass them
 * on.
 */
#include "compiler/modification/LuaModification.h"

#include "compiler/DefinitionsServer.h"
#include "compiler/context/IContext.h"
#include "diagnostics/Exception.h"
#include "lua/Tables.h"

namespace compiler {
namespace {

using com::toQuarters;
using com::toTicks;
using lua::finiteNumber;
using namespace documentModel;

// A tied note is also called "note", and the flag `isTied` carries the difference both ways. An
// event of any other type is shown as "unknown", and one that the script hands back under that
// name is dropped.
std::string_view typeName(const Event& event) {
    if (event.isDegree()) {
        return "degree";
    }
    if (event.type == Event::Note || event.type == Event::TiedNote) {
        return "note";
    }
    return event.type == Event::PitchBend ? "pitchBend" : "unknown";
}

/// An event as a script sees it. All its numbers are floats, and its times are in quarters.
class LuaEvent {
public:
    static void push(lua::Stack stack, const PerformedEvent& event, const IContext& context) {
        // Counts `pitchBendValue` too, though only bends set it.
        constexpr int fieldCount = 12;
        stack.pushTable(fieldCount);
        stack.setText("type", typeName(event));
        stack.pushSequence(event.pitches, [&](const PitchDef& pitch) { pushPitch(stack, pitch, context); });
        stack.store("pitches");
        stack.pushSequence(event.tags(), [&](const std::string& tag) { stack.pushText(tag); });
        stack.store("tags");
        stack.setNumber("offset", toQuarters(event.offset));
        stack.setNumber("velocity", event.velocity);
        stack.setNumber("duration", toQuarters(event.duration));
        stack.setFlag("isTied", event.isTied());
        stack.setNumber("totalTiedDuration", toQuarters(event.details->totalTiedDuration));
        stack.setNumber("tiedDuration", toQuarters(event.details->tiedDuration));
        stack.setNumber("trackId", context.getTrackId());
        stack.setNumber("voiceId", context.getVoiceId());
        if (event.type == Event::PitchBend) {
            stack.setNumber("pitchBendValue", event.pitchBendValue);
        }
    }

    /// Appends the event that the table on top describes, unless its type is unknown.
    static void pop(lua::Stack stack, PerformedEvents& events) {
        // Read first, since the type decides which fields the table must have. A table of unknown
        // type is skipped without a look at its other fields.
        const Event::Type type = readType(stack);
        if (type == Event::Unknown) {
            return;
        }
        PerformedEvent& event = events.emplace_back();
        event.type = type;
        event.offset = toTicks(finiteNumber(stack, "offset"));
        event.duration = toTicks(finiteNumber(stack, "duration"));
        if (type == Event::PitchBend) {
            event.pitchBendValue = finiteNumber(stack, "pitchBendValue");
        } else {
            readNote(stack, event);
        }
    }

private:
    static void pushPitch(lua::Stack stack, const PitchDef& pitch, const IContext& context) {
        const PitchDef resolved = context.getDefinitionsServer().resolvePitch(pitch);
        stack.pushTable(3);
        stack.setNumber("pitch", resolved.pitch);
        stack.setNumber("octave", resolved.octave);
        // From the pitch as written, while the numbers beside it are those of the resolved one.
        stack.setText("alias", pitch.alias.name());
    }

    static Event::Type readType(lua::Stack stack) {
        return stack.withField("type", [&] {
            // Without a text the name is empty, matches nothing below and so ends up as unknown.
            const std::string_view name = stack.text().value_or("");
            if (name == "note") {
                return Event::Note;
            }
            if (name == "degree") {
                return Event::Degree;
            }
            return name == "pitchBend" ? Event::PitchBend : Event::Unknown;
        });
    }

    static void readNote(lua::Stack stack, PerformedEvent& event) {
        event.velocity = finiteNumber(stack, "velocity");
        event.setIsTied(stack.flag("isTied"));
        const double totalTiedDuration = finiteNumber(stack, "totalTiedDuration");
        const double tiedDuration = finiteNumber(stack, "tiedDuration");
        // With both at 0 the details stay as the new event has them.
        if (totalTiedDuration != 0 || tiedDuration != 0) {
            event.details.edit().totalTiedDuration = toTicks(totalTiedDuration);
            event.details.edit().tiedDuration = toTicks(tiedDuration);
        }
        // Pitches are required for notes and degrees alike. The tags below are optional: the
        // result of that read is ignored, and values that are not strings are passed over.
        if (!stack.withField("pitches", [&] { return lua::readPitches(stack, event.pitches); })) {
            throw Exception("missing pitches");
        }
        stack.withField("tags", [&] {
            return stack.forEachValue([&] {
                if (stack.isString()) {
                    event.details.edit().tags.emplace(*stack.text());
                }
            });
        });
    }
};

void pushEvents(lua::Stack stack, const PerformedEvents& events, const IContext& context) {
    stack.pushSequence(events, [&](const PerformedEvent& event) { LuaEvent::push(stack, event, context); });
}

void popEvents(lua::Stack stack, PerformedEvents& events) {
    // The old events are in the script's tables by now, so the list can be reused for the result.
    // An empty table is a valid result and leaves no events, while anything that isn't a table is
    // an error.
    events.clear();
    if (!stack.forEachTable([&] { LuaEvent::pop(stack, events); })) {
        throw Exception("lua result is not a table");
    }
}

} // namespace

void LuaModification::setArguments(const Arguments& arguments) {
    // The base class matches the arguments against the parameters, so those that the script
    // declares have to be known first.
    readDeclaredParameters();
    AModification::setArguments(arguments);
}

void LuaModification::perform(IContext& context, PerformedEvents& events) {
    call(
        [&](lua::Stack stack) {
            // Lua passes arguments by position, so the order of these three pushes is the
            // parameter order of the script's `perform`.
            pushEvents(stack, events, context);
            pushParameters(stack);
            lua::pushTimeInfo(stack, context.getTimeInfo());
        },
        [&](lua::Stack stack) { popEvents(stack, events); });
}

} // namespace compiler
