/*
 * Derives a track's kind from its configuration and its length from its voices; voices sound
 * together, so lengths are compared and not added up.
 */
#include "documentModel/objects/Track.h"

#include "com/Parameter.h"

namespace documentModel {

TrackKind getTrackKind(const Track& track) {
    const std::string type = com::getFirstMetaArgumentForKey("type", track.trackConfigs).value;
    // A `type` line with an empty value counts as no such line.
    if (type.empty()) {
        return TrackKind::Ordinary;
    }
    if (type == "template") {
        return TrackKind::Template;
    }
    return type == "accomp" ? TrackKind::Accomp : TrackKind::Ignored;
}

com::Ticks getTrackLength(const Track& track) {
    com::Ticks longest = 0;
    for (const Voice& voice : track.voices) {
        longest = std::max(longest, totalDuration(voice.events));
    }
    return longest;
}

// Gives 0 when there are no tracks.
com::Ticks getMaxTrackLength(const std::vector<const Track*>& tracks) {
    com::Ticks longest = 0;
    for (const Track* track : tracks) {
        longest = std::max(longest, getTrackLength(*track));
    }
    return longest;
}

} // namespace documentModel
