/*
 * Replaces the global operator new and delete of the program it is linked into, so that each
 * allocation made through them raises one process-wide counter. Benchmarks read the counter with
 * HeapAllocations and can pass a difference of two readings to SteadyFrameAllocations for a
 * message. Direct calls to malloc are not counted.
 */
#include "bench/CountingAllocator.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_allocations{0};

void* Allocate(std::size_t size) {
    // Relaxed order is enough: the count orders no other memory. A request that then fails is
    // counted too.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for exhausted memory, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // With alignment 16, a size of 20 becomes (20 + 15) / 16 * 16 = 32, and a size of 0 becomes
    // 16.
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

long long BenchSupport::HeapAllocations() { return g_allocations.load(std::memory_order_relaxed); }

std::string BenchSupport::SteadyFrameAllocations(long long allocations, long long frames, const char* what) {
    // An empty string means that there is nothing to report.
    if (allocations <= 0) return {};
    return std::to_string(allocations) + " heap allocations in " + std::to_string(frames) + " steady frames (" + what +
           "): a frame after warm-up should allocate nothing";
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// Memory from malloc and from aligned_alloc is both released by free, so every form of delete can
// ignore the size and alignment it is given.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
