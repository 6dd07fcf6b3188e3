#include "app/player/MidiplayerClient.h"

#include "app/player/SettingsInForce.h"
#include "com/Lookup.h"

#include <cmath>
#include <iostream>
#include <utility>

namespace app {
namespace {

using com::Ticks;
using namespace com::midi;
using namespace std::chrono_literals;

constexpr auto timerPeriod = 1ms;

bool isCentre(const Event& bend) {
    return std::abs(bend.getPitchBendValue() - noBend) < 1.0 / maxPitchBend;
}

/// The device as the sheet names it, and where to look for the outputs that there are.
std::string describeMissingOutput(const std::string& name, const com::DeviceConfig& config) {
    const std::string wanted = config.type == com::DeviceConfig::Midi ? "the MIDI port " + config.deviceId
                                                                      : "a synthesiser for '" + config.deviceId + "'";
    return "the device '" + name + "' wants " + wanted + ", which is not there; scoreplayer --list shows the ports";
}

} // namespace

MidiplayerClient::MidiplayerClient(const Midi& midi, Ticks end, AMidiBackend& backend, ITimer& timer)
    : backend_(backend), timer_(timer), end_(end), provider_(midi, end), trackOutputs_(provider_.getTrackCount()),
      tickLength_(1min / com::toTicks(com::defaultBpm)) {}

void MidiplayerClient::setupDeviceOutputs(const com::DeviceConfigs& configs) {
    const std::scoped_lock lock(mutex_);
    const auto outputs = backend_.getOutputs();
    for (const auto& [name, config] : configs) {
        const auto output = std::ranges::find(outputs, config.deviceId, &AMidiBackend::Output::id);
        if (output == outputs.end()) {
            throw std::runtime_error(describeMissingOutput(name, config));
        }
        deviceOutputs_[name] = {*output, Milliseconds(config.offset)};
    }
}

bool MidiplayerClient::hasOutputsFor(const com::DeviceConfigs& configs) {
    const auto isPort = [](const auto& entry) { return entry.second.type == com::DeviceConfig::Midi; };
    if (std::ranges::none_of(configs, isPort)) {
        return true;
    }
    const auto outputs = backend_.lookForOutputs();
    return std::ranges::all_of(configs, [&](const auto& entry) {
        return !isPort(entry) ||
               std::ranges::find(outputs, entry.second.deviceId, &AMidiBackend::Output::id) != outputs.end();
    });
}

void MidiplayerClient::play(Ticks start, std::optional<Milliseconds> since) {
    seek(start, since, since.has_value());
    timer_.start(timerPeriod, [this] { onTimer(); });
}

void MidiplayerClient::comeRound(Milliseconds timeToEnd) {
    Milliseconds end{};
    {
        const std::scoped_lock lock(mutex_);
        end = clockMark_ + timeToEnd;
        if (roundBegan_ && *roundBegan_ < end) {
            const Milliseconds round = end - *roundBegan_;
            end += std::floor((timer_.now() - end) / round) * round;
        }
    }
    seek(0, end, false);
    timer_.start(timerPeriod, [this] { onTimer(); });
}

void MidiplayerClient::seek(Ticks start, std::optional<Milliseconds> since, bool isStartPlayed) {
    const std::scoped_lock lock(mutex_);
    centreBends();
    // Tempo and routing come first: without them nobody can say when an event is due.
    provider_.reset();
    for (std::size_t track = 0; track < provider_.getTrackCount(); ++track) {
        for (const Event& event : provider_.getEvents(track, start)) {
            handleMetaEvent(event, track);
        }
    }
    provider_.reset();
    struckKeys_.clear();
    elapsed_ = start * tickLength_;
    backend_.seek(elapsed_ + (since ? timer_.now() - *since : Milliseconds()));
    sendSettingsInForce(start, isStartPlayed);
    clockMark_ = since.value_or(timer_.now());
    roundBegan_ = start == 0 ? std::optional(clockMark_) : std::nullopt;
    isPlaying_ = true;
}

/// All that came before the start would be more than a port takes at once, and it would drop the newest.
void MidiplayerClient::sendSettingsInForce(Ticks start, bool isStartPlayed) {
    struct Setting {
        Event event;
        Ticks time;
        const Route* route;
    };
    std::map<std::string, std::vector<Setting>> settingsByOutput;
    for (std::size_t track = 0; track < provider_.getTrackCount(); ++track) {
        const Route* route = trackOutputs_[track];
        const Ticks trackStart = start > 0 ? start - offsetOf(track) / tickLength_ : 0;
        for (const Event& event : provider_.getEarlierEvents(track, isStartPlayed ? trackStart : trackStart - 1)) {
            if (route && !event.isNote() && event.eventType != EventType::MetaEvent) {
                settingsByOutput[route->output.id].push_back({event, provider_.timeOf(track, event), route});
            }
        }
    }
    for (auto& [id, settings] : settingsByOutput) {
        std::ranges::stable_sort(settings, {}, &Setting::time); // Tracks can share a channel.
        keepSettingsInForce(settings);
        for (const Setting& setting : settings) {
            send(setting.event, *setting.route, elapsed_);
        }
    }
    backend_.flush();
}

/// A copy, since a new event would take a number from the count that a compilation beside the playback is using.
void MidiplayerClient::centreBends() {
    for (const auto& [route, channel] : std::exchange(bentChannels_, {})) {
        Event centre = centredBend_;
        centre.channel = channel;
        send(centre, *route, elapsed_);
    }
    backend_.flush();
}

void MidiplayerClient::stop() {
    timer_.stop();
}

void MidiplayerClient::panic() {
    const std::scoped_lock lock(mutex_);
    isPlaying_ = false;
    centreBends();
    backend_.panic();
    struckKeys_.clear();
}

void MidiplayerClient::checkOutputs() {
    const std::scoped_lock lock(mutex_);
    backend_.checkOutputs();
}

Ticks MidiplayerClient::getPosition() const {
    const std::scoped_lock lock(mutex_);
    return elapsed_ / tickLength_;
}

MidiplayerClient::Moment MidiplayerClient::getMoment() const {
    const std::scoped_lock lock(mutex_);
    return {elapsed_ / tickLength_, clockMark_};
}

Milliseconds MidiplayerClient::getTimeUntil(Ticks position) const {
    const std::scoped_lock lock(mutex_);
    return position * tickLength_ - elapsed_;
}

Milliseconds MidiplayerClient::getRemainingTime() const {
    const std::scoped_lock lock(mutex_);
    Milliseconds longestDelay{};
    for (std::size_t track = 0; track < trackOutputs_.size(); ++track) {
        longestDelay = std::max(longestDelay, offsetOf(track));
    }
    return end_ * tickLength_ + longestDelay - elapsed_;
}

Milliseconds MidiplayerClient::offsetOf(std::size_t track) const {
    return trackOutputs_[track] ? trackOutputs_[track]->offset : Milliseconds();
}

void MidiplayerClient::onTimer() {
    const std::scoped_lock lock(mutex_);
    if (!isPlaying_) {
        return;
    }
    const Milliseconds now = timer_.now();
    elapsed_ += now - std::exchange(clockMark_, now);
    try {
        tick();
    } catch (...) {
        std::cerr << "[error] unexpected error while playing\n";
    }
}

/// A tick that comes late finds the events of several ticks due. They go out in the order of their times, and those
/// at one time track by track, as tracks that share a key have been sealed for.
void MidiplayerClient::tick() {
    // A tempo event on the way changes both.
    const Milliseconds dueBy = elapsed_;
    const Milliseconds tickLength = tickLength_;
    due_.clear();
    for (std::size_t track = 0; track < provider_.getTrackCount(); ++track) {
        for (const Event& event : provider_.getEvents(track, (dueBy - offsetOf(track)) / tickLength)) {
            due_.push_back({&event, track, event.absPosition * tickLength + offsetOf(track)});
        }
    }
    std::ranges::stable_sort(due_, {}, &DueEvent::time);
    for (const DueEvent& due : due_) {
        dispatch(*due.event, due.track, due.time);
    }
    backend_.flush();
}

void MidiplayerClient::dispatch(const Event& event, std::size_t track, Milliseconds time) {
    if (event.eventType == EventType::MetaEvent) {
        handleMetaEvent(event, track);
    } else if (const Route* route = trackOutputs_[track]) {
        send(event, *route, time);
    }
}

/// At the time that it is due, which a synthesiser can keep to although the tick comes late.
void MidiplayerClient::send(const Event& event, const Route& route, Milliseconds time) {
    if (event.isNote() && !isHeard(event, route)) {
        return;
    }
    backend_.send(event, route.output, time);
    if (event.eventType != EventType::PitchBend) {
        return;
    }
    if (isCentre(event)) {
        bentChannels_.erase({&route, event.getChannel()});
    } else {
        bentChannels_.insert({&route, event.getChannel()});
    }
}

/// Notes down the keys that the pass strikes and ends at each output. The end of a key that it has not struck, as that
/// of a note before the start, ends nothing: the tracks have been sealed so that each strike is ended after it, on its
/// output, whichever of the output's devices its track has named meanwhile.
bool MidiplayerClient::isHeard(const Event& note, const Route& route) {
    auto& struck = struckKeys_[route.output.id];
    if (note.eventType == EventType::NoteOn && note.parameter2 > 0) {
        struck.set(note.keyAndChannel());
        return true;
    }
    const bool wasStruck = struck.test(note.keyAndChannel());
    struck.reset(note.keyAndChannel());
    return wasStruck;
}

void MidiplayerClient::handleMetaEvent(const Event& event, std::size_t track) {
    if (event.metaEventType() == MetaEventType::Tempo) {
        const Ticks position = elapsed_ / tickLength_;
        tickLength_ = std::chrono::microseconds(Event::decodeMetaInt(event.metaData())) / com::n4;
        elapsed_ = position * tickLength_;
    } else if (event.metaEventType() == MetaEventType::CustomMetaEvent) {
        const auto [type, name] = Event::decodeCustomMetaData(event.metaData());
        if (const Route* route = com::lookUp(deviceOutputs_, name); route && type == CustomMetaData::SetDevice) {
            backend_.open(route->output);
            trackOutputs_[track] = route;
        }
    }
}

} // namespace app
