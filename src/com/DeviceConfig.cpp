/*
 * Builds the entries for a sheet's named outputs and keeps them in one map that lives as long as
 * the process. A MIDI entry and a FluidSynth entry differ only in type and in what deviceId holds.
 */
#include "com/DeviceConfig.h"

#include "com/Lookup.h"

#include <utility>

namespace com {

DeviceConfigs& getDeviceConfigs() {
    static DeviceConfigs configs;
    return configs;
}

DeviceConfig makeMidiDeviceConfig(std::string name, std::string port, int offset) {
    return {std::move(name), offset, DeviceConfig::Midi, std::move(port)};
}

DeviceConfig makeFluidSynthDeviceConfig(std::string name, std::string soundFontPath, int offset) {
    return {std::move(name), offset, DeviceConfig::FluidSynth, std::move(soundFontPath)};
}

void setDeviceConfig(DeviceConfigs& configs, const DeviceConfig& config) {
    // The key is the entry's own name, so the two stay equal.
    configs.insert_or_assign(config.name, config);
}

const DeviceConfig* findDeviceConfig(const DeviceConfigs& configs, const std::string& name) {
    return lookUp(configs, name);
}

} // namespace com
