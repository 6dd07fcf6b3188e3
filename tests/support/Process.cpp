/*
 * Runs programs for the tests and keeps their output and exit status. Output goes directly to two
 * files in a temporary folder, so it can be read while the process runs and no full pipe can block
 * it. Both polling and waiting go through collectStatus, which stores the status once.
 */
#include "support/Process.h"

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

Process::Process(const Command& command, const std::string& workingDirectory) {
    std::vector<char*> arguments;
    for (const auto& word : command) {
        arguments.push_back(const_cast<char*>(word.c_str()));
    }
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Opened without O_CREAT, so the file must exist: output_ creates both before this
    // constructor's body runs.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (output_ / "out").c_str(), O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (output_ / "err").c_str(), O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    // Returns the error number itself instead of setting errno.
    const int failure = posix_spawnp(&id_, arguments.front(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        throw std::system_error(failure, std::generic_category(), "could not start " + command.front());
    }
}

Process::~Process() {
    if (isRunning()) {
        signal(SIGTERM);
        // Blocks until the process has ended, so no zombie is left and its output folder is
        // removed only afterwards.
        collectStatus(0);
    }
}

void Process::signal(int number) const {
    ::kill(id_, number);
}

bool Process::isRunning() {
    collectStatus(WNOHANG);
    return !status_;
}

Outcome Process::wait() {
    collectStatus(0);
    return {status_.value(), out(), err()};
}

void Process::collectStatus(int waitOptions) {
    int status = 0;
    // A process can be reaped only once, so a stored status is kept and later calls do not wait
    // again. With WNOHANG, waitpid returns 0 for a running process and nothing is stored.
    if (!status_ && ::waitpid(id_, &status, waitOptions) == id_) {
        // Death by SIGTERM, signal 15, gives 143, as in a shell.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
}

std::string midicsv(const std::string& path) {
    const Outcome listing = run({"midicsv", path});
    if (listing.status != 0 || !listing.err.empty()) {
        throw std::runtime_error("midicsv: " + listing.err);
    }
    return listing.out;
}

} // namespace test
