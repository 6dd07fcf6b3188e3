#include "app/player/MidiPlayer.h"

#include "platform/Output.h"

#include <algorithm>

namespace app {
namespace {

using com::logLine;
using com::Ticks;
using Supervision = StopControl::Supervision;

constexpr Milliseconds cycleTime{70};
constexpr Milliseconds timeForLastTick{1.5};

void warnOfNothingToPlay(com::ILogger& logger, const ICompilerProgramOptions& range) {
    if (range.isBeginSet() && range.isEndSet()) {
        logger.warning(logLine("nothing to play: no note begins between ", range.getBegin(), " and ", range.getEnd()));
    } else if (range.isBeginSet()) {
        logger.warning(logLine("nothing to play: no note begins at or after ", range.getBegin()));
    } else if (range.isEndSet()) {
        logger.warning(logLine("nothing to play: no note begins before ", range.getEnd()));
    } else {
        logger.warning(logLine("nothing to play: the piece has no notes"));
    }
}

} // namespace

void MidiPlayer::initBackends(const com::DeviceConfigs& devices) {
    std::set<std::string> ports;
    std::set<std::string> soundFonts;
    for (const auto& [name, device] : devices) {
        (device.type == com::DeviceConfig::FluidSynth ? soundFonts : ports).insert(device.deviceId);
    }
    logger().info(logLine("init rtmidi backend"));
    equipment_.ports.findPorts(ports);
    backends_.addBackend(equipment_.ports);

    logger().info(logLine("init fluidsynth backend"));
    equipment_.synths.useSoundFonts(soundFonts);
    backends_.addBackend(equipment_.synths);
}

void MidiPlayer::listDevices() {
    initBackends({});
    for (const auto& output : backends_.getOutputs()) {
        platform::writeStandardOutput(output.id + ": " + output.name + '\n');
    }
}

void MidiPlayer::listenForPlayerstop() {
    if (options_.isWin32SigintWorkaround()) {
        equipment_.stopControl.listenForMessages();
    }
}

Ticks MidiPlayer::getBegin() const {
    return options_.isBeginSet() ? com::toTicks(options_.getBegin()) : 0;
}

/// Infinite without an end.
Ticks MidiPlayer::getRange() const {
    return options_.isEndSet() ? com::toTicks(options_.getEnd()) - getBegin() : std::numeric_limits<Ticks>::infinity();
}

/// Cropping has left the controllers that lie beyond the end.
Ticks MidiPlayer::getDuration() const {
    // A note that the end has cut short may lie a hair beyond it, and must still get its note-off.
    return std::min(midi_.duration(), std::max(getRange(), 0.0) + 1);
}

Milliseconds MidiPlayer::getTimeToEnd() const {
    const Milliseconds toLastEvent = client_->getRemainingTime();
    if (!options_.isLoop()) {
        return toLastEvent + backends_.getTail();
    }
    return std::isfinite(getRange()) ? std::max(toLastEvent, client_->getTimeUntil(getRange())) : toLastEvent;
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
    // A piece that has gone into nothing has not been played, however it ended. After a save, the next run step looks
    // for the ports anew instead.
    if (state_ != State::Stopped) {
        backends_.checkOutputs();
    }
}

void MidiPlayer::play() {
    client_->setupDeviceOutputs(com::getDeviceConfigs());
    if (!hasSomethingToPlay()) { // Even so, every device must have its output.
        warnOfNothingToPlay(logger(), options_);
        return;
    }
    equipment_.stopControl.setSigtermHandler([this](const char* means) { requestStop(means); });
    if (options_.isWin32SigintWorkaround()) {
        logger().debug(logLine("using win32 sigterm ipc workaround"));
    }
    if (state_ == State::Playing) { // A stop message may have come during the compilation.
        const PlaybackPoint resume = options_.getResumePoint();
        startAt(com::toTicks(resume.quarters), resume.time);
    }
    options_.setResumePoint({});

    std::ranges::for_each(visitors_, &IPlayerLoopVisitor::loopBegin);
    while (state_ == State::Playing) {
        if (const auto position = runCycle()) {
            visitAll(*position);
        }
    }
    std::ranges::for_each(visitors_, &IPlayerLoopVisitor::loopEnd);
}

/// A visitor may compile, while the cycles beside hand the others later positions; this cycle's is then past for them.
void MidiPlayer::visitAll(Ticks position) {
    const unsigned cycles = besideCycles_;
    for (const auto& visitor : visitors_) {
        if (besideCycles_ != cycles) {
            return;
        }
        visiting_ = visitor.get();
        visitor->visit(position + getBegin());
    }
}

/// Cropping has kept only the notes that begin in the range, so without one nothing would sound there, and a loop
/// would send the settings over and over. A note-on without velocity is silent.
bool MidiPlayer::hasSomethingToPlay() const {
    return std::ranges::any_of(midi_.trackList(), [](const auto& track) {
        return std::ranges::any_of(track->events, [](const com::midi::Event& event) {
            return event.eventType == com::midi::EventType::NoteOn && event.parameter2 > 0;
        });
    });
}

bool MidiPlayer::compileBeside(const std::function<bool()>& compile) {
    equipment_.stopControl.setSigtermHandler([this](const char* means) { endBeside(means); },
                                             StopControl::AndThen::EndOnSignal);
    bool isCompiled = false;
    {
        const std::jthread cycles([this](const std::stop_token& compiled) { playOnBeside(compiled); });
        isCompiled = compile();
    }
    equipment_.stopControl.setSigtermHandler([this](const char* means) { requestStop(means); });
    const Supervision supervision(equipment_.stopControl);
    isHandedOver_ = isCompiled && client_->hasOutputsFor(com::getDeviceConfigs());
    return isHandedOver_;
}

/// Stops when the compilation has ended, or the playback; the main thread then goes on with the visitors after the one
/// that waits. A failure ends the process before the lock is let go, so that a request never finds the outputs half
/// released.
void MidiPlayer::playOnBeside(const std::stop_token& compiled) {
    const std::scoped_lock lock(besideMutex_);
    try {
        while (state_ == State::Playing && !compiled.stop_requested()) {
            if (const auto position = runCycle(compiled)) {
                ++besideCycles_;
                for (const auto& visitor : visitors_) {
                    if (visitor.get() != visiting_) {
                        visitor->visit(*position + getBegin());
                    }
                }
            }
        }
    } catch (...) {
        failBeside(std::current_exception());
    }
}

/// The outputs are left to the cycles beside the compilation until they have ended, since they may be releasing them
/// after a failure; the process then ends before this goes on. What is queued for a port is lost when the process
/// ends, so the ports are closed first, which sends it, and then the connections.
void MidiPlayer::endBeside(const char* means) {
    askToStop(means);
    const std::scoped_lock lock(besideMutex_);
    releaseOutputs();
}

/// The compilation cannot be cut short, so the process ends as at a signal, but as a failure. It holds the lock of the
/// cycles beside, and a signal meanwhile holds that of the requests while it waits for it, so this must not wait for
/// that.
void MidiPlayer::failBeside(const std::exception_ptr& failure) {
    releaseOutputs();
    onFailure(failure);
    equipment_.stopControl.endProcessAsFailed();
}

void MidiPlayer::releaseOutputs() {
    const Supervision supervision(equipment_.stopControl);
    client_->stop();
    client_->panic();
    backends_.tearDown();
    equipment_.ports.releaseAll();
}

void MidiPlayer::startAt(Ticks position, std::optional<Milliseconds> since) {
    const Supervision supervision(equipment_.stopControl);
    client_->play(position, since);
}

std::optional<Ticks> MidiPlayer::runCycle(const std::stop_token& compiled) {
    const Supervision supervision(equipment_.stopControl);
    client_->checkOutputs();
    const Ticks position = client_->getPosition();
    // The last cycle is cut short, so that a loop comes round in time; but a loop of nothing must not spin.
    const Milliseconds shortestCycle = getDuration() > 1 ? timeForLastTick : cycleTime;
    sleepWhilePlaying(std::clamp(getTimeToEnd() + timeForLastTick, shortestCycle, cycleTime), compiled);

    if (state_ == State::Playing && getTimeToEnd() < Milliseconds()) {
        if (!options_.isLoop()) {
            stopAs(State::Ended);
            return std::nullopt;
        }
        client_->stop(); // Its last tick, which has passed the end, stays the last.
        client_->comeRound(getTimeToEnd());
        return 0; // The turn, and not the end that it has just passed, which lies beyond the range.
    }
    // A note that the end has cut short sounds a hair beyond it, where the range has nothing more to show.
    return position < getRange() ? std::optional(position) : std::nullopt;
}

PlaybackPoint MidiPlayer::stop() {
    const Supervision supervision(equipment_.stopControl);
    stopAs(State::Stopped);
    if (state_ == State::Ended) { // Its clock has stopped there.
        return {com::toQuarters(getDuration())};
    }
    const auto [position, time] = client_->getMoment();
    return {com::toQuarters(position), time};
}

void MidiPlayer::stopAs(State state) {
    client_->stop();
    State playing = State::Playing;
    state_.compare_exchange_strong(playing, state);
}

void MidiPlayer::finish() {
    const Supervision supervision(equipment_.stopControl);
    client_->stop();
    client_->panic();
    // From here on a request must keep away from the backends, but still prevent a next run step.
    equipment_.stopControl.setSigtermHandler([this](const char*) { state_ = State::StopRequested; });
    if (isHandedOver_ && state_ != State::StopRequested) {
        backends_.handOver();
    } else {
        backends_.tearDown();
    }
    equipment_.stopControl.setSigtermHandler({});
}

void MidiPlayer::sleepWhilePlaying(Milliseconds time, const std::stop_token& compiled) {
    std::unique_lock lock(sleepMutex_);
    wakeUp_.wait_for(lock, compiled, time, [this] { return state_ != State::Playing; });
}

void MidiPlayer::requestStop(const char* means) {
    client_->panic();
    askToStop(means);
}

void MidiPlayer::askToStop(const char* means) {
    logger().debug(logLine("stopped via ", means));
    const std::scoped_lock lock(sleepMutex_);
    state_ = State::StopRequested;
    wakeUp_.notify_one();
}

} // namespace app
