#include "platform/Process.h"

#include <filesystem>

#include <malloc.h>
#include <unistd.h>

namespace platform {

std::string getExecutablePath() {
    std::error_code noProcFileSystem;
    return std::filesystem::read_symlink("/proc/self/exe", noProcFileSystem).parent_path();
}

int getProcessId() {
    return ::getpid();
}

void keepFreedMemory() {
#ifdef __GLIBC__
    constexpr int bytes = 32 << 20; // The most that it accepts.
    ::mallopt(M_MMAP_THRESHOLD, bytes);
    ::mallopt(M_TRIM_THRESHOLD, bytes);
#endif
}

} // namespace platform
