#include "compiler/Preprocessor.h"

#include "compiler/ChordTrackClock.h"
#include "compiler/SheetNavigator.h"
#include "diagnostics/Exception.h"

namespace compiler {
namespace {

using com::Ticks;
using namespace documentModel;

// Groups have no position in the text, but their members have.
const Event& firstWrittenEvent(const Event& event) {
    return event.eventGroup().empty() ? event : firstWrittenEvent(event.eventGroup().front());
}

const Event& lastWrittenEvent(const Event& event) {
    return event.eventGroup().empty() ? event : lastWrittenEvent(event.eventGroup().back());
}

/// Only what takes time opens a bar: commands, dynamics and grace notes after the last bar line stand at its end. The
/// added bar line stands at the last event, for a warning to point at.
void closeLastBar(Events& events) {
    const auto afterLastBarLine = std::ranges::find(events.rbegin(), events.rend(), Event::EOB, &Event::type).base();
    if (std::ranges::any_of(afterLastBarLine, events.end(), &Event::takesTime)) {
        Event barLine;
        barLine.setSourceInfo(lastWrittenEvent(events.back()));
        barLine.type = Event::EOB;
        events.push_back(std::move(barLine));
    }
}

/// Fills in what events take over from those before them: the pitches of "&", and a missing duration.
class ShorthandExpander {
public:
    void expand(Events& events) {
        for (Event& event : events) {
            if (event.takesTime()) {
                expandTimed(event);
            } else if (event.graceType == Event::Repeat) {
                event.graceType = repeatPrevious(event);
            }
        }
    }

private:
    void expandTimed(Event& event) {
        if (event.type == Event::Group) {
            expand(event.details.edit().eventGroup);
        }
        if (event.type == Event::Repeat || event.type == Event::TiedRepeat) {
            const bool isTied = event.type == Event::TiedRepeat;
            event.type = repeatPrevious(event);
            event.setIsTied(isTied);
        } else if (event.type != Event::Rest) {
            previous_ = &event;
        }
        if (event.duration == Event::NoDuration) {
            event.duration = lastDuration_;
        }
        lastDuration_ = event.duration;
    }

    /// Gives the event the previous one's pitches, and says what they are.
    Event::Type repeatPrevious(Event& event) const {
        if (previous_ == nullptr) {
            throw Exception("no prevoius event for repeat symbol: '&'", event);
        }
        event.pitches = previous_->pitches;
        return previous_->isDegree() ? Event::Degree : Event::Note;
    }

    const Event* previous_ = nullptr;
    Ticks lastDuration_ = com::n4;
};

/// Leaves chords and rests to share a bar of the chord track: "&" becomes the chord before it, whatever lies between,
/// and a note, a degree or a group, which would take its share and sound nothing, is refused.
class ChordTrackExpander {
public:
    void expand(Event& event) {
        if (event.type == Event::Chord) {
            previousChord_ = &event;
        } else if (event.type == Event::Repeat || event.type == Event::TiedRepeat) {
            repeatPreviousChord(event);
        } else if (event.type != Event::Rest) {
            throw Exception("only chords, rests and commands belong in a chord track", firstWrittenEvent(event));
        }
    }

private:
    void repeatPreviousChord(Event& event) const {
        if (previousChord_ == nullptr) {
            throw Exception("no prevoius event for repeat symbol: '&'", event);
        }
        ASheetObjectWithSourceInfo place;
        place.setSourceInfo(event);
        event = *previousChord_;
        event.setSourceInfo(place);
    }

    const Event* previousChord_ = nullptr;
};

/// Whether the event's pitches begin with the tied ones, in any order.
bool continuesTie(const Event& event, const Event& tied) {
    return event.pitches.size() >= tied.pitches.size() &&
           std::is_permutation(tied.pitches.begin(), tied.pitches.end(), event.pitches.begin());
}

/// Tells every member of the chain how long the whole of it is, and how much of it is left.
void measureTieChain(Events::iterator first, Events::iterator end) {
    Ticks total = first->duration;
    std::vector<std::pair<Event*, Ticks>> membersWithRunningTotal = {{&*first, total}};
    for (auto event = std::next(first); event != end && membersWithRunningTotal.back().first->isTied(); ++event) {
        total += event->duration;
        if (continuesTie(*event, *first)) {
            membersWithRunningTotal.emplace_back(&*event, total);
        }
    }
    for (const auto& [member, runningTotal] : membersWithRunningTotal) {
        EventDetails& details = member->details.edit();
        details.totalTiedDuration = total;
        details.tiedDuration = total - (runningTotal - first->duration);
    }
}

void measureTieChains(Events& events) {
    for (auto event = events.begin(); event != events.end(); ++event) {
        if (event->isTied() && event->details->totalTiedDuration == 0) {
            measureTieChain(event, events.end());
        }
    }
}

} // namespace

void Preprocessor::preprocess(Document& document) {
    for (Track& track : document.sheetDef.tracks) {
        for (Voice& voice : track.voices) {
            navigator_.processNavigation(voice.events);
        }
        const TrackKind kind = getTrackKind(track);
        if (kind == TrackKind::Ordinary || kind == TrackKind::Template) {
            preprocessTrack(track);
        } else if (kind == TrackKind::Accomp) {
            preprocessChordTrack(track);
        }
    }
}

void Preprocessor::preprocessTrack(Track& track) {
    for (auto& [events] : track.voices) {
        if (std::ranges::none_of(events, &Event::takesTime)) {
            events.clear();
            continue;
        }
        closeLastBar(events);
        ShorthandExpander().expand(events);
        measureTieChains(events);
    }
}

void Preprocessor::preprocessChordTrack(Track& track) {
    Events& events = track.voices.front().events;
    ChordTrackClock clock(renderer_);
    ChordTrackExpander expander;
    std::vector<Event*> bar;
    const auto shareOutBar = [&] {
        for (Event* event : bar) {
            event->duration = clock.now().barLength() / static_cast<double>(bar.size());
        }
        bar.clear();
    };
    for (Event& event : events) {
        if (event.takesTime()) {
            expander.expand(event);
            bar.push_back(&event);
        } else if (event.type == Event::EOB) {
            shareOutBar();
        } else {
            clock.pass(event);
        }
    }
    if (!bar.empty()) {
        shareOutBar();
        closeLastBar(events);
    }
}

} // namespace compiler
