#pragma once

// For FluidSynth.cpp alone.

#include <boost/dll/shared_library.hpp>
#include <fluidsynth.h>

namespace app {

/// The functions of FluidSynth, which is loaded at run time so that everything else works without it.
class FluidSynthLibrary {
    boost::dll::shared_library library_ = load();

public:
    /// Loads the library on first use, and throws an error that names it when that fails.
    static const FluidSynthLibrary& instance();

// A member of the function's own name and type.
#define OSTINOVA_BIND(name) decltype(::name)& name = library_.get<decltype(::name)>(#name) // NOLINT
    OSTINOVA_BIND(new_fluid_settings);
    OSTINOVA_BIND(new_fluid_synth);
    OSTINOVA_BIND(new_fluid_audio_driver);
    OSTINOVA_BIND(new_fluid_sequencer2);
    OSTINOVA_BIND(new_fluid_event);
    OSTINOVA_BIND(delete_fluid_settings);
    OSTINOVA_BIND(delete_fluid_synth);
    OSTINOVA_BIND(delete_fluid_audio_driver);
    OSTINOVA_BIND(delete_fluid_sequencer);
    OSTINOVA_BIND(delete_fluid_event);
    OSTINOVA_BIND(fluid_settings_setnum);
    OSTINOVA_BIND(fluid_synth_system_reset);
    OSTINOVA_BIND(fluid_synth_sfload);
    OSTINOVA_BIND(fluid_sequencer_set_time_scale);
    OSTINOVA_BIND(fluid_sequencer_register_fluidsynth);
    OSTINOVA_BIND(fluid_sequencer_unregister_client);
    OSTINOVA_BIND(fluid_sequencer_get_tick);
    OSTINOVA_BIND(fluid_sequencer_send_at);
    OSTINOVA_BIND(fluid_event_set_dest);
    OSTINOVA_BIND(fluid_event_noteon);
    OSTINOVA_BIND(fluid_event_noteoff);
    OSTINOVA_BIND(fluid_event_key_pressure);
    OSTINOVA_BIND(fluid_event_control_change);
    OSTINOVA_BIND(fluid_event_program_change);
    OSTINOVA_BIND(fluid_event_channel_pressure);
    OSTINOVA_BIND(fluid_event_pitch_bend);
    OSTINOVA_BIND(fluid_event_system_reset);
#undef OSTINOVA_BIND

private:
    FluidSynthLibrary();
    static boost::dll::shared_library load();
};

} // namespace app
