#pragma once

#include <string>

namespace platform {

/// The folder of the running executable, without a trailing separator.
std::string getExecutablePath();

int getProcessId();

/// Runs a command of /bin/sh as std::system does, and answers as it does: the status that waitpid gives, or -1 with
/// errno set. Unlike std::system it does not ignore SIGINT and SIGQUIT meanwhile, so that Ctrl+C stops this process
/// as at any other moment. The command gets no signal held back, and those that our own writing ignores at their
/// defaults, as a command from a shell gets them.
int runShellCommand(const char* command);

} // namespace platform
