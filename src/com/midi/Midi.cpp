/*
 * Collects tracks, trims them and freezes the result for writing. Tracks are added and changed
 * until seal sorts them, resolves overlapping notes and stores the file size; after that, the
 * methods here that change the model throw.
 */
#include "com/midi/Midi.h"

#include "com/Exception.h"
#include "com/midi/KeyTurns.h"

#include <stdexcept>

namespace com::midi {
namespace {

constexpr std::size_t maxTrackCount = 65535;

void requireOpen(bool sealed) {
    if (sealed) {
        throw std::runtime_error("midi file is sealed");
    }
}

} // namespace

void Midi::addTrack(std::shared_ptr<Track> track) {
    requireOpen(sealed_);
    if (trackList_.size() == maxTrackCount) {
        throw Exception("a midi file holds at most " + std::to_string(maxTrackCount) + " tracks");
    }
    track->events.midiConfig = &midiConfig;
    trackList_.push_back(std::move(track));
}

const Midi::Tracks& Midi::getTracks() {
    requireOpen(sealed_);
    return trackList_;
}

void Midi::extendTo(Ticks end) {
    requireOpen(sealed_);
    require(std::isfinite(end), "the end of a voice is not a finite number");
    end_ = std::max(end_, withoutRoundingError(end));
}

void Midi::crop(Ticks begin, Ticks end) {
    if (std::isnan(begin) || std::isnan(end)) {
        throw Exception("begin and end must be numbers");
    }
    for (const auto& track : getTracks()) {
        track->events.crop(begin, end);
    }
    // With end_ at 100, cropping 20 to 60 leaves 40; a range that begins after end_ leaves 0.
    end_ = std::max(std::min(end_, end) - begin, 0.0);
}

void Midi::seal(const DeviceConfigs& devices) {
    SilentEnds silentEnds;
    for (const auto& track : getTracks()) {
        silentEnds.push_back(track->events.endsOfSilentNotes());
        track->events.sort();
    }
    // Needs the sorted tracks, and drops and inserts events, so the size is measured afterwards.
    // The flag is set last: if measuring throws, the model stays unsealed.
    letKeysTakeTurns(trackList_, silentEnds, devices);
    fileSize_ = measureFile();
    sealed_ = true;
}

Ticks Midi::duration() const {
    Ticks latest = end_;
    for (const auto& track : trackList_) {
        if (!track->events.empty()) {
            // Looking at the last event alone relies on the track being in playing order.
            latest = std::max(latest, std::prev(track->events.end())->absPosition);
        }
    }
    return latest;
}

} // namespace com::midi
