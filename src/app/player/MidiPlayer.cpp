#include "app/player/MidiPlayer.h"

#include "platform/Output.h"

namespace app {
namespace {

using com::logLine;
using com::Ticks;

constexpr Milliseconds cycleTime{70};
constexpr Milliseconds timeForLastTick{1.5};

} // namespace

void MidiPlayer::initBackends(const com::DeviceConfigs& devices) {
    logger().info(logLine("init rtmidi backend"));
    equipment_.ports.findPorts();
    backends_.addBackend(equipment_.ports);

    logger().info(logLine("init fluidsynth backend"));
    for (const auto& [name, device] : devices) {
        if (device.type == com::DeviceConfig::FluidSynth) {
            synths_.addSynth(device.deviceId);
        }
    }
    backends_.addBackend(synths_);
}

void MidiPlayer::listDevices() {
    initBackends({});
    for (const auto& output : backends_.getOutputs()) {
        platform::writeStandardOutput(output.id + ": " + output.name + '\n');
    }
}

Ticks MidiPlayer::getBegin() const {
    return options_.isBeginSet() ? com::toTicks(options_.getBegin()) : 0;
}

/// Cropping has left the controllers that lie beyond the end.
Ticks MidiPlayer::getDuration() const {
    const Ticks range = options_.isEndSet() ? com::toTicks(options_.getEnd()) - getBegin() : midi_.duration();
    // A note that the end has cut short may lie a hair beyond it, and must still get its note-off.
    return std::min(midi_.duration(), std::max(range, 0.0) + 1);
}

void MidiPlayer::write(const documentModel::Document&) {
    initBackends(com::getDeviceConfigs());
    logger().info(logLine("start playback"));
    logger().info(logLine("midi: ", midi_.byteSize(), " bytes"));
    logger().info(logLine("begin at tick: ", 0));
    client_.emplace(midi_, getDuration(), backends_, equipment_.timer);
    try {
        play();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void MidiPlayer::play() {
    client_->setupDeviceOutputs(com::getDeviceConfigs());
    // Both ways of stopping are ready before the first note sounds.
    equipment_.console.setSigtermHandler([this] { requestStop("SIGTERM"); });
    if (options_.isWin32SigintWorkaround()) {
        stopQueue_.emplace();
        logger().debug(logLine("using win32 sigterm ipc workaround"));
    }
    client_->play(com::toTicks(options_.getResumePosition()));
    options_.setResumePosition(0);

    std::ranges::for_each(visitors_, &IPlayerLoopVisitor::loopBegin);
    while (state_ == State::Playing) {
        runCycle();
    }
    std::ranges::for_each(visitors_, &IPlayerLoopVisitor::loopEnd);
}

void MidiPlayer::runCycle() {
    const Milliseconds tail = options_.isLoop() ? Milliseconds() : backends_.getTail();
    const auto timeToEnd = [&] { return client_->getRemainingTime() + tail; };

    Ticks position = client_->getPosition();
    // The last cycle is cut short, so that a loop comes round in time; but a loop of nothing must not spin.
    const Milliseconds shortestCycle = getDuration() > 1 ? timeForLastTick : cycleTime;
    sleepWhilePlaying(std::clamp(timeToEnd() + timeForLastTick, shortestCycle, cycleTime));
    pollStopQueue();

    if (state_ == State::Playing && timeToEnd() < Milliseconds()) {
        if (!options_.isLoop()) {
            stop();
            return;
        }
        position = client_->getPosition();
        client_->play(0);
    }
    for (const auto& visitor : visitors_) {
        visitor->visit(position + getBegin());
    }
}

Ticks MidiPlayer::stop() {
    client_->stop();
    State playing = State::Playing;
    state_.compare_exchange_strong(playing, State::Stopped);
    return client_->getPosition();
}

void MidiPlayer::finish() {
    client_->stop();
    client_->panic();
    // From here on a signal must keep away from the backends, but still prevent a next run step.
    equipment_.console.setSigtermHandler([this] { state_ = State::StopRequested; });
    backends_.tearDown();
    equipment_.console.setSigtermHandler({});
    if (stopQueue_ && stopQueue_->poll()) {
        state_ = State::StopRequested;
    }
    stopQueue_.reset();
}

void MidiPlayer::sleepWhilePlaying(Milliseconds time) {
    std::unique_lock lock(sleepMutex_);
    wakeUp_.wait_for(lock, time, [this] { return state_ != State::Playing; });
}

void MidiPlayer::pollStopQueue() {
    if (stopQueue_ && stopQueue_->poll()) {
        requestStop("win32 sigterm ipc workaround");
    }
}

void MidiPlayer::requestStop(const char* means) {
    client_->panic();
    logger().debug(logLine("stopped via ", means));
    const std::scoped_lock lock(sleepMutex_);
    state_ = State::StopRequested;
    wakeUp_.notify_one();
}

} // namespace app
