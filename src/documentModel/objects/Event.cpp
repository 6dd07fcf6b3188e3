/*
 * Reads chord names and measures the time that events take. chordDefName builds on chordElements,
 * which splits the text into root and options, and compressionOf builds on totalDuration.
 */
#include "documentModel/objects/Event.h"

#include "com/Exception.h"

#include <stdexcept>

namespace documentModel {
namespace {

char lowerCase(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

} // namespace

void Event::setIsTied(bool tied) {
    if (isDegree()) {
        type = tied ? TiedDegree : Degree;
    } else if (type == Note || type == TiedNote) {
        type = tied ? TiedNote : Note;
    } else {
        throw std::runtime_error("set isTied property failed: event is not a note nor a degree type");
    }
}

Event::ChordElements Event::chordElements() const {
    const std::string_view name = stringValue();
    if (name.empty()) {
        throw com::Exception("empty chord");
    }
    constexpr std::string_view lettersBySemitone = "c d ef g a b";
    // A letter's position is its semitone above c: "e" is at 4 and "f" at 5. The spaces fill the
    // semitones between, which is why a name that starts with a space is found here and must be
    // refused separately.
    const auto letter = lettersBySemitone.find(lowerCase(name[0]));
    if (letter == std::string_view::npos || name[0] == ' ') {
        throw com::Exception("ivalid chord: " + stringValue());
    }
    const int root = static_cast<int>(letter);
    // "Bb7" gives root 11 - 1 = 10 and options "7". The options are a view into the event's own
    // text and must not outlive it.
    switch (name.size() > 1 ? lowerCase(name[1]) : ' ') {
    case '#':
        return {name.substr(2), root + 1};
    case 'b':
        return {name.substr(2), root - 1};
    default:
        return {name.substr(1), root};
    }
}

std::string Event::chordDefName() const {
    const ChordElements elements = chordElements();
    // chordElements has already thrown for an empty name or one that starts with no chord letter,
    // so the first character can be compared here.
    if (lowerCase(stringValue()[0]) == stringValue()[0]) {
        throw com::Exception("lowercase chords are not allowed: " + stringValue());
    }
    return std::string("X").append(elements.options);
}

Event makeMetaEvent(std::string_view name, Arguments arguments) {
    Event event;
    event.type = Event::Meta;
    event.details.edit() = {std::string(name), std::move(arguments)};
    return event;
}

com::Ticks totalDuration(const Events& events) {
    com::Ticks total = 0;
    for (const Event& event : events) {
        total += event.takesTime() ? event.duration : 0;
    }
    return total;
}

// Three members of 1 in a group of 2 give 1.5. A nested group counts with its own duration, not
// with that of its members.
double compressionOf(const Event& group) {
    const com::Ticks writtenLength = totalDuration(group.eventGroup());
    return group.duration == 0 || writtenLength == 0 ? 0 : writtenLength / group.duration;
}

} // namespace documentModel
