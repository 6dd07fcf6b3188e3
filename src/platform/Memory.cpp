/*
 * Tunes memory for a program that allocates much and frees little: keepFreedMemory adjusts glibc's
 * allocator, and bulkMemory offers a pool whose chunks come from PopulatedMemory with their pages
 * already mapped.
 */
#include "platform/Memory.h"

#include <cstdint>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

/// Ordinary memory whose pages are already there.
class PopulatedMemory : public std::pmr::memory_resource {
    void* do_allocate(std::size_t size, std::size_t alignment) override {
        auto* block = static_cast<char*>(std::pmr::new_delete_resource()->allocate(size, alignment));
#ifdef MADV_POPULATE_WRITE
        // madvise wants a page boundary, so the range starts earlier and grows by as much: a block
        // 16 bytes into its page is advised from 16 bytes before.
        const std::size_t intoPage = reinterpret_cast<std::uintptr_t>(block) % ::getpagesize();
        ::madvise(block - intoPage, intoPage + size, MADV_POPULATE_WRITE); // A kernel that can't loses only the gain.
#endif
        return block;
    }

    void do_deallocate(void* block, std::size_t size, std::size_t alignment) override {
        std::pmr::new_delete_resource()->deallocate(block, size, alignment);
    }

    bool do_is_equal(const memory_resource& other) const noexcept override {
        return this == &other;
    }
};

} // namespace

void keepFreedMemory() {
#ifdef __GLIBC__
    constexpr int bytes = 32 << 20; // The most that it accepts.
    ::mallopt(M_MMAP_THRESHOLD, bytes);
    ::mallopt(M_TRIM_THRESHOLD, bytes);
#endif
}

std::pmr::memory_resource* bulkMemory() {
    // Declared before the pool, and so destroyed after it, because the pool returns its chunks
    // here.
    static PopulatedMemory pages;
    static std::pmr::unsynchronized_pool_resource pool(
        {.max_blocks_per_chunk = 128, .largest_required_pool_block = 512}, &pages);
    return &pool;
}

} // namespace platform
