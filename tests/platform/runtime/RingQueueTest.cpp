// The ring queue that stages keep their lines in: order across the ring's wrap and growth, slots
// released at once, erasing in place, and a ring that stops growing at its busiest.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/runtime/RingQueue.h"

namespace RuntimeTests {
namespace {

using Engine::RingQueue;

std::vector<int> Contents(const RingQueue<int>& queue) {
    std::vector<int> out;
    for (int v : queue) out.push_back(v);
    return out;
}

// The lengths rise and fall, so growth meets a head that has already moved. Length 3 pushes 0 to 2
// and pops down to one element; length 7 then fills to 2..8. Values count up without gaps, so the
// queue should hold exactly expected to next - 1 after every round.
TEST(RingQueue, KeepsFirstInFirstOutAcrossTheWrapAndWhileGrowing) {
    RingQueue<int> queue;
    int next = 0;
    int expected = 0;
    // Lines of changing length: the head walks round the ring, and it grows while wrapped.
    for (int length : {3, 7, 2, 12, 5, 30, 1, 9}) {
        while (static_cast<int>(queue.size()) < length) queue.push_back(next++);
        // The floor of 1 keeps an element in the queue at length 1, where length / 2 is 0, so
        // back() has something to return below.
        while (static_cast<int>(queue.size()) > std::max(1, length / 2)) {
            ASSERT_EQ(queue.front(), expected);
            queue.pop_front();
            ++expected;
        }
        ASSERT_FALSE(queue.empty());
        EXPECT_EQ(queue.back(), next - 1);
        std::vector<int> wanted;
        for (int v = expected; v < next; ++v) wanted.push_back(v);
        EXPECT_EQ(Contents(queue), wanted);
        for (std::size_t i = 0; i < wanted.size(); ++i) EXPECT_EQ(queue[i], wanted[i]);
    }
    // An index equal to size() is one past the last element and must throw, even where the ring
    // has a spare slot there.
    EXPECT_THROW(queue[queue.size()], std::out_of_range);
    queue.clear();
    EXPECT_TRUE(queue.empty());
    queue.emplace_back(41);
    EXPECT_EQ(queue.front(), 41);
}

// Reference counts show what the slots still hold: a count above the local pointer's own one means
// a slot kept a copy.
TEST(RingQueue, APoppedErasedOrClearedElementIsReleasedAtOnce) {
    RingQueue<std::shared_ptr<int>> queue;
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    auto c = std::make_shared<int>(3);
    queue.push_back(a);
    queue.push_back(b);
    queue.push_back(c);
    queue.push_back(a);
    // One local pointer plus two slots, the first and the last.
    EXPECT_EQ(a.use_count(), 3);
    queue.pop_front();
    EXPECT_EQ(a.use_count(), 2);

    // Capturing b by reference adds no owner, so the count of 1 below proves the erased slot let
    // go.
    EXPECT_EQ(queue.EraseIf([&b](const std::shared_ptr<int>& p) { return p == b; }), 1u);
    EXPECT_EQ(b.use_count(), 1);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.front(), c) << "the rest keep their order";
    EXPECT_EQ(queue.back(), a);

    queue.clear();
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(c.use_count(), 1);
}

TEST(RingQueue, ErasingFromAWrappedRingKeepsTheOrderOfTheRest) {
    RingQueue<int> queue;
    for (int v = 0; v < 8; ++v) queue.push_back(v);
    for (int i = 0; i < 5; ++i) queue.pop_front();
    for (int v = 8; v < 12; ++v) queue.push_back(v);  // 5..11, wrapped in a ring of 8
    ASSERT_EQ(queue.capacity(), 8u);
    // Takes 6, 8 and 10, which lie on both sides of the wrap.
    EXPECT_EQ(queue.EraseIf([](int v) { return v % 2 == 0; }), 3u);
    EXPECT_EQ(Contents(queue), (std::vector<int>{5, 7, 9, 11}));
    queue.push_back(12);
    EXPECT_EQ(Contents(queue), (std::vector<int>{5, 7, 9, 11, 12}));
    EXPECT_EQ(queue.EraseIf([](int) { return true; }), 5u);
    EXPECT_TRUE(queue.empty());
}

// The size peaks at six, between the push and the pop, which fits in 8 slots. The last five rounds
// stay queued, so the front is 9995.
TEST(RingQueue, ALineThatComesAndGoesForeverStopsGrowingAtItsLongest) {
    RingQueue<int> queue;
    for (int round = 0; round < 10000; ++round) {
        queue.push_back(round);
        if (queue.size() > 5) queue.pop_front();
    }
    EXPECT_EQ(queue.capacity(), 8u);
    EXPECT_EQ(queue.front(), 9995);
}

}  // namespace
}  // namespace RuntimeTests
