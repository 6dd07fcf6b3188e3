#include "app/player/MidiplayerClient.h"

#include "com/Lookup.h"

#include <iostream>
#include <utility>

namespace app {
namespace {

using com::Ticks;
using namespace com::midi;
using namespace std::chrono_literals;

constexpr auto timerPeriod = 1ms;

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
            throw std::runtime_error("output with id = " + config.deviceId + " not found");
        }
        deviceOutputs_[name] = {*output, Milliseconds(config.offset)};
    }
}

void MidiplayerClient::play(Ticks start) {
    seek(start);
    timer_.start(timerPeriod, [this] { onTimer(); });
}

void MidiplayerClient::seek(Ticks start) {
    const std::scoped_lock lock(mutex_);
    // Tempo and routing come first: without them nobody can say when an event is due.
    provider_.reset();
    for (std::size_t track = 0; track < provider_.getTrackCount(); ++track) {
        for (const Event& event : provider_.getEvents(track, start)) {
            handleMetaEvent(event, track);
        }
    }
    provider_.reset();
    elapsed_ = start * tickLength_;
    backend_.seek(elapsed_);
    if (start > 0) {
        tick(elapsed_ - tickLength_, [](const Event& event) { return !event.isNote(); });
    }
    clockMark_ = timer_.now();
    isPlaying_ = true;
}

void MidiplayerClient::stop() {
    timer_.stop();
}

void MidiplayerClient::panic() {
    const std::scoped_lock lock(mutex_);
    isPlaying_ = false;
    backend_.panic();
}

Ticks MidiplayerClient::getPosition() const {
    const std::scoped_lock lock(mutex_);
    return elapsed_ / tickLength_;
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
        tick(elapsed_, [](const Event&) { return true; });
    } catch (...) {
        std::cerr << __FILE__ " unexpected exception\n";
    }
}

void MidiplayerClient::tick(Milliseconds dueBy, bool (*isWanted)(const Event&)) {
    const Milliseconds tickLength = tickLength_;
    for (std::size_t track = 0; track < provider_.getTrackCount(); ++track) {
        for (const Event& event : provider_.getEvents(track, (dueBy - offsetOf(track)) / tickLength)) {
            if (isWanted(event)) {
                dispatch(event, track);
            }
        }
    }
    backend_.flush();
}

void MidiplayerClient::dispatch(const Event& event, std::size_t track) {
    if (event.eventType == EventType::MetaEvent) {
        handleMetaEvent(event, track);
    } else if (const Route* route = trackOutputs_[track]) {
        backend_.send(event, route->output, elapsed_);
    }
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
