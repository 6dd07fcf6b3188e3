/*
 * Runs shell commands with their signals reset, waits for them, and tells this process's number
 * and folder. runShellCommand builds a ShellAttributes, hands it to posix_spawn and collects the
 * child with waitpid.
 */
#include "platform/Process.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

/// How the shell starts: with no signal held back, and SIGPIPE and SIGXFSZ, which our writing ignores, at their
/// defaults.
class ShellAttributes {
public:
    // An ignored signal stays ignored in a program that is started, so the two must be named for a
    // reset. The flags on the last line make posix_spawn apply both sets; without them the sets
    // are stored and have no effect.
    ShellAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t ignoredForOurWriting;
        sigemptyset(&ignoredForOurWriting);
        sigaddset(&ignoredForOurWriting, SIGPIPE);
        sigaddset(&ignoredForOurWriting, SIGXFSZ);
        posix_spawnattr_setsigdefault(&attributes_, &ignoredForOurWriting);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ShellAttributes(const ShellAttributes&) = delete;
    ShellAttributes& operator=(const ShellAttributes&) = delete;
    ~ShellAttributes() { posix_spawnattr_destroy(&attributes_); }

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
};

} // namespace

// Without /proc the result is an empty string and not an exception.
std::string getExecutablePath() {
    std::error_code noProcFileSystem;
    return std::filesystem::read_symlink("/proc/self/exe", noProcFileSystem).parent_path();
}

int getProcessId() {
    return ::getpid();
}

int runShellCommand(const char* command) {
    const ShellAttributes attributes;
    // The shell changes none of them.
    const std::array arguments = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command),
                                  static_cast<char*>(nullptr)};
    pid_t child = 0;
    // posix_spawn returns its error and need not set errno, which the caller is to read.
    if (const int failure = posix_spawn(&child, "/bin/sh", nullptr, attributes.get(), arguments.data(), environ)) {
        errno = failure;
        return -1;
    }
    int status = 0;
    // A handled signal can interrupt the wait; giving up then would leave the child uncollected.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // Still encoded: on Linux an exit with 3 gives 768.
    return status;
}

} // namespace platform
