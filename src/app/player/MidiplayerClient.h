#pragma once

#include "app/player/AMidiBackend.h"
#include "app/player/MidiProvider.h"
#include "com/DeviceConfig.h"

#include <bitset>
#include <mutex>
#include <optional>
#include <set>

namespace app {

/// Turns the passing of time into MIDI output: every millisecond it sends the due events to the output of each track's
/// device. One thread starts and stops it; any may read it or silence it.
class MidiplayerClient {
public:
    /// Plays the model up to the end, in ticks.
    MidiplayerClient(const com::midi::Midi& midi, com::Ticks end, AMidiBackend& backend, ITimer& timer);
    ~MidiplayerClient() { stop(); }

    /// Throws when a device names an output that the backend does not have.
    void setupDeviceOutputs(const com::DeviceConfigs& configs);
    /// Whether the MIDI ports that these devices name are there now. A synthesiser is made when its device plays. It
    /// asks the MIDI system without holding up the ticks.
    bool hasOutputsFor(const com::DeviceConfigs& configs);

    /// Where the playback was at the last tick, and the time of that tick.
    struct Moment {
        com::Ticks position = 0;
        Milliseconds time{};
    };

    /// Starts, or starts again. The settings in force at the position are sent at once; the notes before it are not.
    /// A bend that the pass before has left is taken back. The clock runs from the time given, which may have passed,
    /// or else from now: what has fallen due meanwhile is sent at once. With a time, the pass before has played up to
    /// the position, and the notes at it too.
    void play(com::Ticks start, std::optional<Milliseconds> since = {});
    /// Starts the next round of a loop, on the beat: its clock runs from the moment at which the pass came to its end,
    /// that long after the last tick (negative, since it has passed), as a resume's runs on. The notes at the start are
    /// struck and the settings in force sent; rounds that have gone by altogether meanwhile, as while the process was
    /// suspended, are left out. Stop the clock first, so that the last tick stays the one that the time is from.
    void comeRound(Milliseconds timeToEnd);
    /// When it returns, nothing more is sent.
    void stop();
    /// Sends nothing more until the next play, takes all bends back and switches all notes off.
    void panic();
    /// Throws when an output has gone away.
    void checkOutputs();

    com::Ticks getPosition() const;
    Moment getMoment() const;
    /// Negative once the position has been passed.
    Milliseconds getTimeUntil(com::Ticks position) const;
    /// Until the events at the end have been sent, also to the device that gets them latest. Negative afterwards.
    Milliseconds getRemainingTime() const;

private:
    struct Route {
        AMidiBackend::Output output;
        Milliseconds offset{};
    };

    struct DueEvent {
        const com::midi::Event* event;
        std::size_t track;
        Milliseconds time; ///< When it is to be sent.
    };

    void seek(com::Ticks start, std::optional<Milliseconds> since, bool isStartPlayed);
    void sendSettingsInForce(com::Ticks start, bool isStartPlayed);
    void centreBends();
    void onTimer();
    void tick();
    void dispatch(const com::midi::Event& event, std::size_t track, Milliseconds time);
    void send(const com::midi::Event& event, const Route& route, Milliseconds time);
    bool isHeard(const com::midi::Event& note, const Route& route);
    void handleMetaEvent(const com::midi::Event& event, std::size_t track);
    Milliseconds offsetOf(std::size_t track) const;

    AMidiBackend& backend_;
    ITimer& timer_;
    com::Ticks end_;

    mutable std::mutex mutex_; ///< Guards the backend and everything below.
    MidiProvider provider_;
    std::map<std::string, Route> deviceOutputs_;
    std::vector<const Route*> trackOutputs_; ///< Null for a track that has named no device, and so is silent.
    std::set<std::pair<const Route*, com::midi::Byte>> bentChannels_;
    /// By key and channel, as Event::keyAndChannel numbers them.
    using Keys = std::bitset<com::midi::Event::keyAndChannelCount>;
    /// Since the start of the pass, by the id of the output: devices that play on one output share its keys.
    std::map<std::string, Keys> struckKeys_;
    const com::midi::Event centredBend_ = com::midi::Event::makePitchBend(0, 0, com::midi::noBend);
    bool isPlaying_ = false;
    Milliseconds tickLength_;
    Milliseconds elapsed_{}; ///< The position, as the time that it takes to get there at the present tempo.
    Milliseconds clockMark_{};
    /// When the pass was at 0, if it has been there: it tells how long a round of a loop takes.
    std::optional<Milliseconds> roundBegan_;
    std::vector<DueEvent> due_; ///< Of the tick under way, kept for its memory.
};

} // namespace app
