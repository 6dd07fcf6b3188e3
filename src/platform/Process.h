#pragma once

#include <string>

namespace platform {

/// The folder of the running executable, without a trailing separator.
std::string getExecutablePath();

int getProcessId();

} // namespace platform
