#pragma once

#include <cstddef>

// Memory for large buffers. A block of 8 MiB or more is mapped on its own, aligned to 2 MiB,
// and asks for huge pages, so that filling it costs one page fault per 2 MiB instead of one
// per 4 KiB page; smaller blocks come from operator new. Throws std::bad_alloc as new does.
void* AllocateLarge(size_t bytes);
// Frees a block of AllocateLarge; bytes as it was asked for.
void FreeLarge(void* block, size_t bytes) noexcept;

// An allocator for containers that may grow large (a vector of a million records).
template <typename T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&)
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T* block, size_t n) noexcept { FreeLarge(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const LargeAllocator<U>&) const
    {
        return true;
    }
};
