#pragma once

#include "com/Argument.h"
#include "com/Ticks.h"
#include "documentModel/objects/Pitches.h"
#include "documentModel/objects/SourceInfo.h"

#include <set>
#include <string_view>

namespace documentModel {

/// The stringValue of a bar line that carries a repeat sign.
namespace repeatSign {
inline constexpr std::string_view begin = "__repeat_begin_";
inline constexpr std::string_view end = "__repeat_end_";
inline constexpr std::string_view beginAndEnd = "__repeat_begin_and_end_";
} // namespace repeatSign

/// The commands that the notation has a sign for.
namespace signCommand {
inline constexpr std::string_view graceNote = "addVorschlag";
inline constexpr std::string_view expression = "expression";
inline constexpr std::string_view expressionPlayedOnce = "expressionPlayedOnce";
} // namespace signCommand

struct Event;
using Events = std::vector<Event>;
using Tags = std::set<std::string>;

/// What a plain note or bar line does not have.
struct EventDetails {
    std::string stringValue; ///< The name of a chord or a command, or a bar line's repeat sign.
    Arguments metaArgs;
    Tags tags; ///< On a bar line: the number of its volta.
    Events eventGroup;
    com::Ticks tiedDuration = 0;      ///< What is left of the tie chain.
    com::Ticks totalTiedDuration = 0; ///< The length of the whole tie chain.
};

/// One item of a voice. The memory that these take decides how fast a long piece compiles, so it is kept small.
struct Event : ASheetObjectWithSourceInfo {
    enum Type : std::uint8_t {
        Unknown,
        Rest,
        Degree,
        TiedDegree,
        Note,
        TiedNote,
        Repeat, ///< "&"
        TiedRepeat,
        Chord,
        EOB,  ///< A bar line.
        Meta, ///< A command.
        PitchBend = 12,
        Group
    };

    /// The duration of an event for which none was written.
    static constexpr com::Ticks NoDuration = 0; // NOLINT(readability-identifier-naming)

    Type type = Unknown;
    /// A grace note is a command; this says whether its pitches were written as a Note, a Degree or a Repeat.
    Type graceType = Unknown;
    com::Ticks duration = NoDuration;
    Pitches pitches;
    com::CopyOnWrite<EventDetails> details;

    const std::string& stringValue() const { return details->stringValue; }
    const Arguments& metaArgs() const { return details->metaArgs; }
    const Tags& tags() const { return details->tags; }
    const Events& eventGroup() const { return details->eventGroup; }

    bool takesTime() const { return (type >= Rest && type <= Chord) || type == Group; }
    bool isCommand(std::string_view name) const { return type == Meta && stringValue() == name; }
    bool isGraceNote() const { return graceType != Unknown; }
    bool isDegree() const { return type == Degree || type == TiedDegree; }
    bool isTied() const { return type == TiedDegree || type == TiedNote; }
    /// For notes and degrees only.
    void setIsTied(bool tied);

    struct ChordElements {
        std::string_view options; ///< What follows the root in the event's text: "m7" of "F#m7".
        int root = 0;             ///< Semitones above c. Cb is -1, and B# is 12.
    };
    ChordElements chordElements() const;
    /// The name of the definition that this chord uses: "Xm7" for "F#m7".
    std::string chordDefName() const;
};

/// A command as an event without a place in any document.
Event makeMetaEvent(std::string_view name, Arguments arguments);

/// Events that share a duration: a tuplet.
struct Grouped : Event {
    Grouped() { type = Group; }
};

/// An event on its way to becoming sound, as modifications see and change it.
struct PerformedEvent : Event {
    double velocity = 0;       ///< From 0 to 1.
    com::Ticks offset = 0;     ///< From the voice's position.
    double pitchBendValue = 0; ///< From 0 to 1, where 0.5 is no bend.
};

using PerformedEvents = std::vector<PerformedEvent>;

/// The time that the events take one after the other.
com::Ticks totalDuration(const Events& events);

/// How many times longer a group's members are written than the group lasts: each sounds its duration divided by
/// this. 0 for a group that sounds nothing, as it has no duration or its members take no time.
double compressionOf(const Event& group);

} // namespace documentModel
