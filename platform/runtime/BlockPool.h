#pragma once
// BlockPool: per-size free lists of memory blocks for the objects that come and go every few
// frames (routine frames, tween cores, the shared state of walks). A freed block waits in the list
// of its size for the next object of that size, so a steady game stops asking the heap once the
// lists have grown to the largest number alive at once; a list never shrinks. An empty list grows
// by a slab of blocks (a 4 KiB page of small ones at first) that doubles what its size has, so
// that such growth stops early (in a sanitizer build each block is its own heap block). Sizes are
// rounded up to 16 bytes; blocks above kLargestPooled bytes come from and go to the heap directly.
// Blocks are aligned for any ordinary type (alignof(std::max_align_t)). Thread-safe.
#include <cstddef>
#include <new>
#include <type_traits>

namespace Engine {

class BlockPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargestPooled = 4096;

    static void* Allocate(std::size_t size);
    // `size` is the one given to Allocate.
    static void Free(void* block, std::size_t size) noexcept;
    // Blocks waiting in the free list that serves `size` (for tests and diagnostics).
    static std::size_t FreeBlocks(std::size_t size);
};

// A standard allocator over the pool (allocate_shared, containers of small nodes).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types are not pooled");
        return static_cast<T*>(BlockPool::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace Engine
