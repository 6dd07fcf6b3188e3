#include "app/player/FluidSynth.h"

#include "app/player/FluidSynthLibrary.h"
#include "com/Exception.h"
#include "platform/StreamDiversion.h"

#include <utility>

namespace app {
namespace {

using com::midi::Event;
using com::midi::EventType;

template <class Object>
using Handle = std::unique_ptr<Object, std::function<void(Object*)>>;

template <class Object, class Destroy>
Handle<Object> own(Object* object, const Destroy& destroy, const char* failure = "error initializing fluidsynth") {
    if (object == nullptr) {
        throw std::runtime_error(failure);
    }
    return {object, destroy};
}

/// Any value for a file that cannot be read, since its SoundFont then fails to load.
std::filesystem::file_time_type versionOf(const std::string& path) {
    std::error_code error;
    return std::filesystem::last_write_time(path, error);
}

} // namespace

/// The library's objects.
class FluidSynth::Engine {
public:
    explicit Engine(const std::string& soundFontPath) {
        settings_ = own(fluid_.new_fluid_settings(), fluid_.delete_fluid_settings);
        fluid_.fluid_settings_setnum(settings_.get(), "synth.gain", 1.0);
        synth_ = own(fluid_.new_fluid_synth(settings_.get()), fluid_.delete_fluid_synth);
        // Its reverb starts from whatever the memory held, which the driver would play as noise at full scale.
        fluid_.fluid_synth_system_reset(synth_.get());
        // Made before the driver starts its thread, which orders it for ThreadSanitizer too: GLib hides its locks.
        createSequencer();
        driver_ = own(fluid_.new_fluid_audio_driver(settings_.get(), synth_.get()), fluid_.delete_fluid_audio_driver,
                      "fluidsynth could not open an audio driver");
        if (fluid_.fluid_synth_sfload(synth_.get(), soundFontPath.c_str(), 1) == FLUID_FAILED) {
            throw std::runtime_error("Loading the SoundFont " + soundFontPath + "  failed!");
        }
    }

    Milliseconds now() const { return Milliseconds(fluid_.fluid_sequencer_get_tick(sequencer_.get())); }

    bool send(const Event& event, std::int64_t time) const {
        return send(time, [&](fluid_event_t* target) { toFluidEvent(event, target); });
    }

    /// Silences every voice and takes back every setting, reverb and chorus included.
    bool sendReset(std::int64_t time) const { return send(time, fluid_.fluid_event_system_reset); }

private:
    template <class Fill>
    bool send(std::int64_t time, const Fill& fill) const {
        const auto fluidEvent = own(fluid_.new_fluid_event(), fluid_.delete_fluid_event);
        fill(fluidEvent.get());
        fluid_.fluid_event_set_dest(fluidEvent.get(), synthId_);
        const int isAbsolute = 1;
        return fluid_.fluid_sequencer_send_at(sequencer_.get(), fluidEvent.get(), time, isAbsolute) != FLUID_FAILED;
    }

    void createSequencer() {
        const int usesSystemTimer = 0; // The samples played are its clock.
        sequencer_ = own(fluid_.new_fluid_sequencer2(usesSystemTimer), [this](fluid_sequencer_t* sequencer) {
            fluid_.fluid_sequencer_unregister_client(sequencer, synthId_);
            fluid_.delete_fluid_sequencer(sequencer);
        });
        fluid_.fluid_sequencer_set_time_scale(sequencer_.get(), std::milli::den);
        synthId_ = fluid_.fluid_sequencer_register_fluidsynth(sequencer_.get(), synth_.get());
        if (synthId_ == FLUID_FAILED) {
            throw std::runtime_error("error initializing fluidsynth sequencer");
        }
    }

    void toFluidEvent(const Event& event, fluid_event_t* target) const {
        const int channel = event.getChannel();
        switch (event.eventType) {
        case EventType::NoteOff:
            return fluid_.fluid_event_noteoff(target, channel, event.parameter1);
        case EventType::NoteOn:
            return fluid_.fluid_event_noteon(target, channel, event.parameter1, event.parameter2);
        case EventType::KeyPressure:
            return fluid_.fluid_event_key_pressure(target, channel, event.parameter1, event.parameter2);
        case EventType::Controller:
            return fluid_.fluid_event_control_change(target, channel, event.parameter1, event.parameter2);
        case EventType::ProgramChange:
            return fluid_.fluid_event_program_change(target, channel, event.parameter1);
        case EventType::ChannelAftertouch:
            return fluid_.fluid_event_channel_pressure(target, channel, event.parameter1);
        case EventType::PitchBend:
            return fluid_.fluid_event_pitch_bend(
                target, channel, static_cast<int>(std::lround(event.getPitchBendValue() * com::midi::maxPitchBend)));
        default:
            throw com::Exception("fluidsynth: midi event type not implemented");
        }
    }

    const FluidSynthLibrary& fluid_ = FluidSynthLibrary::instance();
    fluid_seq_id_t synthId_ = FLUID_FAILED;
    // Each of these uses those above it, and so is destroyed before them.
    Handle<fluid_settings_t> settings_;
    Handle<fluid_synth_t> synth_;
    Handle<fluid_sequencer_t> sequencer_;
    Handle<fluid_audio_driver_t> driver_;
};

FluidSynth::FluidSynth(const std::string& soundFontPath)
    // Taken first, so that a change while it loads counts as a change.
    : soundFontPath_(soundFontPath), soundFontVersion_(versionOf(soundFontPath)) {
    const platform::StreamDiversion quiet(stderr);
    engine_ = std::make_unique<Engine>(soundFontPath);
}

FluidSynth::~FluidSynth() = default;

bool FluidSynth::isUpToDate() const {
    return versionOf(soundFontPath_) == soundFontVersion_;
}

void FluidSynth::seek(Milliseconds elapsed) {
    timeOffset_ = engine_->now() - elapsed;
}

void FluidSynth::checkOutput() {
    // Counted rather than timed, so that it makes no difference when the whole process is suspended.
    constexpr int mostChecksAtStandstill = 50;
    const Milliseconds clock = engine_->now();
    checksAtStandstill_ = std::exchange(checkedClock_, clock) == clock ? checksAtStandstill_ + 1 : 0;
    if (checksAtStandstill_ > mostChecksAtStandstill) {
        throw std::runtime_error("the audio output of fluidsynth has gone away");
    }
}

void FluidSynth::sendAt(const Event& event, Milliseconds elapsed) {
    schedule_.add(event, static_cast<std::int64_t>((elapsed + timeOffset_ + lead).count()));
}

void FluidSynth::flush() {
    for (const auto& [event, time] : schedule_.take()) {
        if (!engine_->send(event, time)) {
            const Milliseconds elapsed = Milliseconds(time) - timeOffset_ - lead;
            throw std::runtime_error(
                "sending fluid synth sequence event failed at time: " + std::to_string(elapsed.count()) + "ms");
        }
    }
}

void FluidSynth::startAfresh() {
    flush();
    // Where the playback stands now on the sequencer's clock. What sounds until then is heard to that point.
    const auto present = static_cast<std::int64_t>((engine_->now() + lead).count());
    if (!engine_->sendReset(schedule_.makeRoomForReset(present))) {
        throw std::runtime_error("resetting fluid synth failed");
    }
}

} // namespace app
