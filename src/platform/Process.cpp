#include "platform/Process.h"

#include <filesystem>

#include <unistd.h>

namespace platform {

std::string getExecutablePath() {
    std::error_code noProcFileSystem;
    return std::filesystem::read_symlink("/proc/self/exe", noProcFileSystem).parent_path();
}

int getProcessId() {
    return ::getpid();
}

} // namespace platform
