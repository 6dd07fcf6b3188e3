#pragma once

#include "documentModel/objects/Event.h"

namespace documentModel {

/// A line of the form `name: arguments;`. It runs as the command of that name.
struct ConfigLine : ASheetObjectWithSourceInfo {
    std::string name;
    Arguments args;
};

using DocumentConfig = ConfigLine;
using TrackConfig = ConfigLine;

struct Voice {
    Events events;
};

struct Track : ASheetObjectWithSourceInfo {
    std::vector<TrackConfig> trackConfigs;
    std::vector<Voice> voices;
};

/// What the line `type:` makes of a track.
enum class TrackKind {
    Ordinary, ///< No such line: it plays as written.
    Template, ///< "template": a pattern to be played over chords.
    Accomp,   ///< "accomp": the chords.
    Ignored   ///< Any other word.
};

TrackKind getTrackKind(const Track& track);

/// The length of the longest voice.
com::Ticks getTrackLength(const Track& track);
com::Ticks getMaxTrackLength(const std::vector<const Track*>& tracks);

} // namespace documentModel
