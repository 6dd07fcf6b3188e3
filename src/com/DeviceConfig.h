#pragma once

#include <map>
#include <string>

namespace com {

/// An output that a sheet has named with the command "device".
struct DeviceConfig {
    enum Type { Midi = 1, FluidSynth };

    std::string name;
    int offset = 0; ///< Milliseconds by which the player delays the device's events.
    Type type = Midi;
    std::string deviceId; ///< The port as written, or the resolved path of the SoundFont.
};

using DeviceConfigs = std::map<std::string, DeviceConfig>;

/// The devices of the sheet being compiled, by name. Each compilation begins with an empty table.
DeviceConfigs& getDeviceConfigs();

DeviceConfig makeMidiDeviceConfig(std::string name, std::string port, int offset);
DeviceConfig makeFluidSynthDeviceConfig(std::string name, std::string soundFontPath, int offset);

/// Replaces an earlier device of the same name.
void setDeviceConfig(DeviceConfigs& configs, const DeviceConfig& config);

/// Null when no device has the name.
const DeviceConfig* findDeviceConfig(const DeviceConfigs& configs, const std::string& name);

} // namespace com
