#include "core/large_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Smaller blocks would hold too much memory that is never filled: a huge page is taken whole
// at its first byte.
constexpr size_t kHugeFrom = size_t{8} << 20;

size_t RoundUp(size_t bytes, size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

}  // namespace

void* AllocateLarge(size_t bytes)
{
    if (bytes < kHugeFrom) return ::operator new(bytes);
    // Mapped with a huge page to spare, then trimmed to a run of whole huge pages.
    const size_t size = RoundUp(bytes, kHugePage);
    void* mapped =
        ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (const size_t after = start + size + kHugePage - (aligned + size))
        ::munmap(reinterpret_cast<void*>(aligned + size), after);
    void* block = reinterpret_cast<void*>(aligned);
    // Only a wish: without huge pages the block works the same, page by page.
    (void)::madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void FreeLarge(void* block, size_t bytes) noexcept
{
    if (!block) return;
    if (bytes < kHugeFrom) {
        ::operator delete(block);
        return;
    }
    ::munmap(block, RoundUp(bytes, kHugePage));
}
