#pragma once

#include "app/DocumentWriter.h"
#include "app/player/BoostTimer.h"
#include "app/player/FluidSynthBackend.h"
#include "app/player/IPlayerLoopVisitor.h"
#include "app/player/MidiBackendContainer.h"
#include "app/player/MidiplayerClient.h"
#include "app/player/PlayerProgramOptions.h"
#include "app/player/RtMidiBackend.h"
#include "app/player/StopControl.h"

#include <condition_variable>
#include <optional>
#include <thread>

namespace app {

/// What all playbacks of the process share.
struct PlayerEquipment {
    PlayerEquipment() = default;
    PlayerEquipment(const PlayerEquipment&) = delete;
    PlayerEquipment& operator=(const PlayerEquipment&) = delete;
    /// An audio driver can block as it closes.
    ~PlayerEquipment() {
        const StopControl::Supervision supervision(stopControl);
        synths.releaseAll();
    }

    StopControl stopControl; // First, because it must be there before any other thread.
    BoostTimer timer;
    RtMidiBackend ports;
    FluidSynthBackend synths;
};

/// The document writer that plays. The timing is the playback client's; this runs the slow loop beside it, which
/// serves the visitors, checks the outputs, and loops or ends.
class MidiPlayer : public ADocumentWriter {
public:
    MidiPlayer(IPlayerProgramOptions& options, const com::midi::Midi& midi, com::ILogger& logger,
               PlayerEquipment& equipment)
        : ADocumentWriter(logger), options_(options), midi_(midi), equipment_(equipment) {}
    /// One that has not played leaves the requests to the playback that may go on beside it.
    ~MidiPlayer() override {
        if (client_) {
            equipment_.stopControl.setSigtermHandler({});
        }
    }

    void addLoopVisitor(std::unique_ptr<IPlayerLoopVisitor> visitor) { visitors_.push_back(std::move(visitor)); }

    /// Prints the id and name of every MIDI port.
    void listDevices();

    /// Opens the stop queue if the options ask for it. It then stays open until the process ends.
    void listenForPlayerstop();

    /// Returns when playback has ended. However it ends, all notes are off and the ports closed by then; a synthesiser
    /// first sounds what it has been given.
    void write(const documentModel::Document& document) override;

    /// For a loop visitor: ends the playback with this cycle, and returns the point up to which every output has been
    /// given its events, where the next version goes on: at the end, once the piece has come to it. A synthesiser still
    /// sounds them.
    PlaybackPoint stop();

    /// Runs a compilation while the playback goes on, with its loop and all visitors but the one that has asked. A
    /// request then switches all notes off and releases the outputs, and otherwise acts as it does during any
    /// compilation: a signal ends the process at once. So does a failure of the playback, once it has been reported.
    /// False when the compilation fails, or when a device that it defines has no output yet, which it would need to
    /// play. Otherwise the version compiled takes over the outputs when this playback ends.
    bool compileBeside(const std::function<bool()>& compile);

    /// Whether a note begins in the range.
    bool hasSomethingToPlay() const;

    /// Whether a signal or a stop message has come.
    bool wasStopRequested() const { return state_ == State::StopRequested; }

private:
    enum class State { Playing, Stopped, Ended, StopRequested };

    void initBackends(const com::DeviceConfigs& devices);
    com::Ticks getBegin() const;
    com::Ticks getRange() const;
    com::Ticks getDuration() const;
    Milliseconds getTimeToEnd() const;
    void play();
    void startAt(com::Ticks position, std::optional<Milliseconds> since);
    /// Returns the position for the visitors; none when the playback has ended, or has passed the end of the range.
    std::optional<com::Ticks> runCycle(const std::stop_token& compiled = {});
    void playOnBeside(const std::stop_token& compiled);
    void endBeside(const char* means);
    [[noreturn]] void failBeside(const std::exception_ptr& failure);
    void releaseOutputs();
    void visitAll(com::Ticks position);
    void stopAs(State state);
    void finish();
    void sleepWhilePlaying(Milliseconds time, const std::stop_token& compiled);
    void requestStop(const char* means);
    void askToStop(const char* means);

    IPlayerProgramOptions& options_;
    const com::midi::Midi& midi_;
    PlayerEquipment& equipment_;
    std::vector<std::unique_ptr<IPlayerLoopVisitor>> visitors_;
    const IPlayerLoopVisitor* visiting_ = nullptr; ///< By the main thread, which may be compiling within the visit.

    MidiBackendContainer backends_;
    std::optional<MidiplayerClient> client_;

    std::atomic<State> state_ = State::Playing;
    bool isHandedOver_ = false; ///< To the version that has been compiled beside.
    std::atomic<unsigned> besideCycles_ = 0;
    /// Held by the cycles beside a compilation, and by whoever then switches the outputs off and releases them.
    std::mutex besideMutex_;
    std::mutex sleepMutex_;
    std::condition_variable_any wakeUp_;
};

} // namespace app
