#include "platform/runtime/BlockPool.h"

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
};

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
    {
        std::lock_guard lock(lists.mutex);
        if (FreeBlock* block = lists.heads[cls]) {
            IDLE_POOL_UNPOISON(block, BytesOf(cls));
            lists.heads[cls] = block->next;
            --lists.counts[cls];
            return block;
        }
    }
    return ::operator new(BytesOf(cls));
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
