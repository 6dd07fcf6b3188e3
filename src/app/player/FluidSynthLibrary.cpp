#include "app/player/FluidSynthLibrary.h"

#include "platform/Process.h"

#include <filesystem>

namespace app {
namespace {

/// The copy beside the executable, or else the bare name for the system's loader. The search paths have no say: a
/// sheet from a stranger must not bring its own library along.
std::filesystem::path libraryPath() {
    const std::filesystem::path name = "libfluidsynth.so.3";
    const auto besideExecutable = platform::getExecutablePath() / name;
    return exists(besideExecutable) ? besideExecutable : name;
}

} // namespace

boost::dll::shared_library FluidSynthLibrary::load() {
    namespace mode = boost::dll::load_mode;
    // It stays mapped for good, since it leaves threads behind and hangs when it is loaded a second time.
    return boost::dll::shared_library(libraryPath(),
                                      mode::search_system_folders | static_cast<mode::type>(RTLD_NODELETE));
}

FluidSynthLibrary::FluidSynthLibrary() {
    // Its warnings come from its own threads, at any time, about things that a musician can do nothing about.
    if (const char* const setLogFunction = "fluid_set_log_function"; library_.has(setLogFunction)) {
        library_.get<decltype(fluid_set_log_function)>(setLogFunction)(FLUID_WARN, nullptr, nullptr);
    }
}

const FluidSynthLibrary& FluidSynthLibrary::instance() {
    try {
        static const FluidSynthLibrary library;
        return library;
    } catch (const std::exception& error) {
        throw std::runtime_error("loading library \"" + libraryPath().string() + "\" failed: \n" + error.what());
    }
}

} // namespace app
