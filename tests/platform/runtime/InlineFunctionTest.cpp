#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/BlockPool.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include "platform/runtime/InlineFunction.h"

namespace RuntimeTests {
namespace {

using Engine::BlockPool;
using Engine::InlineFunction;
using Fn = InlineFunction<int(int)>;

int Twice(int x) { return 2 * x; }

TEST(InlineFunction, EmptySourcesMakeAnEmptyFunctionThatThrowsWhenCalled) {
    int (*nullPointer)(int) = nullptr;
    const std::function<int(int)> emptyStd;
    const std::array<Fn, 4> empties{Fn(), Fn(nullptr), Fn(nullPointer), Fn(emptyStd)};
    for (std::size_t i = 0; i < empties.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(empties[i]);
        EXPECT_TRUE(empties[i] == nullptr);
        EXPECT_THROW(empties[i](1), std::bad_function_call);
    }
    EXPECT_EQ(Fn(&Twice)(4), 8);
    EXPECT_EQ(Fn(std::function<int(int)>(&Twice))(5), 10);
}

TEST(InlineFunction, CapturesThatAreNotTriviallyCopyableStayInPlace) {
    auto shared = std::make_shared<int>(3);
    Fn pointerCapture([shared](int x) { return *shared + x; });
    Fn stringCapture([text = std::string("a text longer than the small string buffer")](int x) {
        return static_cast<int>(text.size()) + x;
    });
    Fn wrapped(std::function<int(int)>([shared](int x) { return *shared * x; }));
    // A const capture (as of a `const std::string&` parameter) is copied where others are moved.
    const std::string constText = "another text longer than the small string buffer";
    const auto& constRef = constText;
    Fn constCapture([constRef](int x) { return static_cast<int>(constRef.size()) + x; });
    for (const Fn* f : {&pointerCapture, &stringCapture, &wrapped, &constCapture}) EXPECT_TRUE(f->IsInline());
    EXPECT_EQ(pointerCapture(1), 4);
    EXPECT_EQ(stringCapture(0), 42);
    EXPECT_EQ(wrapped(2), 6);
    Fn movedConst = std::move(constCapture);
    EXPECT_FALSE(constCapture);
    EXPECT_EQ(movedConst(1), 49);
}

TEST(InlineFunction, ACallableTooBigForTheBufferLivesOnTheHeapAndBehavesTheSame) {
    std::array<int, 32> big{};
    big[31] = 7;
    auto counter = std::make_shared<int>(0);
    Fn f([big, counter](int x) { return big[31] + x + (*counter)++; });
    EXPECT_FALSE(f.IsInline());
    Fn copy = f;
    EXPECT_EQ(f(1), 8);
    EXPECT_EQ(copy(1), 9) << "both share the counter they captured";
    Fn moved = std::move(f);
    EXPECT_FALSE(f);
    EXPECT_EQ(moved(0), 9);
    EXPECT_EQ(counter.use_count(), 3);
}

TEST(InlineFunction, CopiesOwnTheirStateAndEveryCaptureIsReleasedOnce) {
    auto held = std::make_shared<int>(0);
    {
        InlineFunction<int()> counter([held, n = 0]() mutable { return ++n; });
        EXPECT_EQ(counter(), 1);
        InlineFunction<int()> copy = counter;
        EXPECT_EQ(copy(), 2) << "a copy starts from the state copied";
        EXPECT_EQ(counter(), 2);
        InlineFunction<int()> moved = std::move(counter);
        EXPECT_FALSE(counter);
        EXPECT_EQ(moved(), 3);
        EXPECT_EQ(held.use_count(), 3);
        copy = moved;  // assignment over a live callable releases the old one
        EXPECT_EQ(held.use_count(), 3);
        copy = nullptr;
        EXPECT_EQ(held.use_count(), 2);
        moved = InlineFunction<int()>([] { return 0; });
        EXPECT_EQ(held.use_count(), 1);
        copy = moved;
        EXPECT_EQ(copy(), 0);
    }
    EXPECT_EQ(held.use_count(), 1);
}

TEST(BlockPool, AFreedBlockServesTheNextRequestOfItsSizeOnly) {
    // A size no other code of this program uses, so the lists start empty.
    constexpr std::size_t kSize = 3000;
    void* a = BlockPool::Allocate(kSize);
    void* b = BlockPool::Allocate(kSize - 4);  // same 16-byte class
    EXPECT_NE(a, b);
    // Counted after the two are taken: a list that ran dry grew by a whole slab.
    const std::size_t before = BlockPool::FreeBlocks(kSize);
    BlockPool::Free(a, kSize);
    EXPECT_EQ(BlockPool::FreeBlocks(kSize), before + 1);
    void* other = BlockPool::Allocate(kSize + 64);
    EXPECT_NE(other, a) << "a bigger request does not take a smaller block";
    EXPECT_EQ(BlockPool::Allocate(kSize - 1), a) << "the freed block is handed out again";
    EXPECT_EQ(BlockPool::FreeBlocks(kSize), before);
    BlockPool::Free(a, kSize - 1);
    BlockPool::Free(b, kSize - 4);
    BlockPool::Free(other, kSize + 64);
    EXPECT_EQ(BlockPool::FreeBlocks(kSize), before + 2);

    void* large = BlockPool::Allocate(BlockPool::kLargestPooled + 1);
    BlockPool::Free(large, BlockPool::kLargestPooled + 1);
    EXPECT_EQ(BlockPool::FreeBlocks(BlockPool::kLargestPooled + 1), 0u) << "large blocks go back to the heap";
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(BlockPool, AListThatRunsDryGrowsBySlabsThatDoubleWhatItHas) {
    // Sizes no other code of this program uses, so the lists start empty.
    constexpr std::size_t kSize = 1000;
    ASSERT_EQ(BlockPool::FreeBlocks(kSize), 0u);
    std::vector<void*> held;
    const auto takeAll = [&held](std::size_t size) {
        held.push_back(BlockPool::Allocate(size));
        while (BlockPool::FreeBlocks(size) > 0) held.push_back(BlockPool::Allocate(size));
    };
    // Each slab holds as many blocks as were made before it (8 at first for blocks this large).
    for (const std::size_t slab : {8u, 8u, 16u, 32u}) {
        const std::size_t made = held.size();
        held.push_back(BlockPool::Allocate(kSize));
        EXPECT_EQ(BlockPool::FreeBlocks(kSize), slab - 1) << "after " << made << " blocks";
        while (BlockPool::FreeBlocks(kSize) > 0) held.push_back(BlockPool::Allocate(kSize));
    }
    EXPECT_EQ(held.size(), 64u);
    std::sort(held.begin(), held.end());
    EXPECT_EQ(std::adjacent_find(held.begin(), held.end()), held.end()) << "no block is handed out twice";
    for (std::size_t i = 1; i < held.size(); ++i) {
        const auto gap = static_cast<char*>(held[i]) - static_cast<char*>(held[i - 1]);
        EXPECT_GE(gap, 1008) << "blocks of one slab do not overlap";
    }
    for (void* block : held) BlockPool::Free(block, kSize);
    EXPECT_EQ(BlockPool::FreeBlocks(kSize), 64u);

    // A slab stays within 64 KiB: at 4000 bytes a block, 16 of them.
    constexpr std::size_t kLarge = 4000;
    ASSERT_EQ(BlockPool::FreeBlocks(kLarge), 0u);
    held.clear();
    takeAll(kLarge);
    takeAll(kLarge);
    takeAll(kLarge);
    EXPECT_EQ(held.size(), 8u + 8u + 16u);
    held.push_back(BlockPool::Allocate(kLarge));
    EXPECT_EQ(BlockPool::FreeBlocks(kLarge), 15u) << "the slab is capped, not doubled to 32";
    for (void* block : held) BlockPool::Free(block, kLarge);

    // Small blocks come a page at a time, whatever the list held before.
    constexpr std::size_t kSmall = 40;  // 48-byte blocks
    held.clear();
    while (BlockPool::FreeBlocks(kSmall) > 0) held.push_back(BlockPool::Allocate(kSmall));
    held.push_back(BlockPool::Allocate(kSmall));
    EXPECT_GE(BlockPool::FreeBlocks(kSmall), 4096u / 48u - 1u);
    for (void* block : held) BlockPool::Free(block, kSmall);
}
#endif

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer the free blocks are poisoned, and its leak checker follows no pointer
// kept in poisoned memory: the list's links must stay readable, or every waiting block behind the
// first reads as lost at exit.
// Out of line, so that no pointer to the blocks is left on the test's stack.
[[gnu::noinline]] void AllocateAndFreeBlocks(std::size_t size) {
    std::array<void*, 4> blocks{};
    for (void*& block : blocks) block = BlockPool::Allocate(size);
    for (void*& block : blocks) BlockPool::Free(std::exchange(block, nullptr), size);
}

TEST(BlockPool, WaitingBlocksAreNotReportedAsLeaks) {
    AllocateAndFreeBlocks(208);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}
#endif

TEST(BlockPool, SharedObjectsMadeThroughThePoolGiveTheirBlockBackWhenTheLastWeakHandleGoes) {
    struct Payload {
        std::array<char, 2900> bytes{};
    };
    const auto make = [] { return std::allocate_shared<Payload>(Engine::PoolAllocator<Payload>()); };
    auto first = make();
    std::weak_ptr<Payload> weak = first;
    const void* firstBlock = first.get();
    first.reset();
    EXPECT_TRUE(weak.expired());
    auto second = make();
    const void* secondBlock = second.get();
    EXPECT_NE(secondBlock, firstBlock) << "a weak handle still holds the first block";
    weak.reset();
    second.reset();
    auto third = make();
    auto fourth = make();
    EXPECT_EQ(static_cast<const void*>(third.get()), secondBlock);
    EXPECT_EQ(static_cast<const void*>(fourth.get()), firstBlock);
}

}  // namespace
}  // namespace RuntimeTests
