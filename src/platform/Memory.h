#pragma once

// The first touch of a page costs more than all that the compiler then does with it.

#include <memory_resource>

namespace platform {

/// Has the allocator use freed memory again instead of handing it back to the system.
void keepFreedMemory();

/// Memory for many small blocks that will all be written. It asks the system for pages by the dozen, which costs half
/// as much as touching them one by one. For the main thread only.
std::pmr::memory_resource* bulkMemory();

} // namespace platform
