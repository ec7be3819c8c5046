#include "platform/runtime/BlockPool.h"

#include <algorithm>
#include <array>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define IDLE_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define IDLE_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define IDLE_POOL_POISON(p, n) ((void)(p), (void)(n))
#define IDLE_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine {

namespace {

constexpr std::size_t kClasses = BlockPool::kLargestPooled / BlockPool::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> counts{};
    std::array<std::size_t, kClasses> made{};  // blocks ever made for the class
};

// An empty list takes a slab as large as every block made for its class so far (at least
// kFirstSlab blocks and kSmallestSlab bytes, at most kLargestSlab bytes): the number of live objects of a size creeps up
// to a new peak now and then long after the game settled, and each such peak would otherwise be
// a heap call in a steady frame. Doubling makes those calls rare and then stop.
// Under the address sanitizer every block is its own heap block, so that it still sees a write
// past the end of one.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kFirstSlab = 1;
constexpr std::size_t kSmallestSlab = 0;
constexpr std::size_t kLargestSlab = 0;
#else
constexpr std::size_t kFirstSlab = 8;
constexpr std::size_t kSmallestSlab = 4 * 1024;
constexpr std::size_t kLargestSlab = 64 * 1024;
#endif

// Never destroyed: frames and cores are still freed while static objects are torn down.
Lists& TheLists() {
    static Lists* lists = new Lists();
    return *lists;
}

std::size_t ClassOf(std::size_t size) { return (size == 0 ? 0 : (size - 1) / BlockPool::kGranule); }
std::size_t BytesOf(std::size_t cls) { return (cls + 1) * BlockPool::kGranule; }

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (size > kLargestPooled) return ::operator new(size);
    const std::size_t cls = ClassOf(size);
    Lists& lists = TheLists();
    std::lock_guard lock(lists.mutex);
    if (FreeBlock* block = lists.heads[cls]) {
        IDLE_POOL_UNPOISON(block, BytesOf(cls));
        lists.heads[cls] = block->next;
        --lists.counts[cls];
        return block;
    }
    const std::size_t bytes = BytesOf(cls);
    const std::size_t wanted = std::max({kFirstSlab, kSmallestSlab / bytes, lists.made[cls]});
    const std::size_t blocks = std::max<std::size_t>(1, std::min(wanted, kLargestSlab / bytes));
    // Slabs are never given back, as no block is: the lists keep them reachable.
    char* slab = static_cast<char*>(::operator new(blocks * bytes));
    lists.made[cls] += blocks;
    for (std::size_t i = blocks - 1; i >= 1; --i) {
        auto* node = reinterpret_cast<FreeBlock*>(slab + i * bytes);
        node->next = lists.heads[cls];
        lists.heads[cls] = node;
        ++lists.counts[cls];
        IDLE_POOL_POISON(slab + i * bytes + sizeof(FreeBlock), bytes - sizeof(FreeBlock));
    }
    return slab;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = ClassOf(size);
    Lists& lists = TheLists();
    std::lock_guard lock(lists.mutex);
    auto* node = static_cast<FreeBlock*>(block);
    node->next = lists.heads[cls];
    lists.heads[cls] = node;
    ++lists.counts[cls];
    // All but the link: the leak checker follows no pointer kept in poisoned memory, so a
    // poisoned link would report every block behind the first as lost.
    IDLE_POOL_POISON(static_cast<char*>(block) + sizeof(FreeBlock), BytesOf(cls) - sizeof(FreeBlock));
}

std::size_t BlockPool::FreeBlocks(std::size_t size) {
    if (size > kLargestPooled) return 0;
    Lists& lists = TheLists();
    std::lock_guard lock(lists.mutex);
    return lists.counts[ClassOf(size)];
}

}  // namespace Engine
