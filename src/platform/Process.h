#pragma once

#include <string>

namespace platform {

/// The folder of the running executable, without a trailing separator.
std::string getExecutablePath();

int getProcessId();

/// Has the allocator use freed memory again instead of handing it back to the system. The first touch of a page costs
/// more than all that the compiler then does with it.
void keepFreedMemory();

} // namespace platform
