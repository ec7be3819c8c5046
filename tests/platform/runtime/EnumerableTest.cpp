/*
 * A sequence here is a factory that makes a fresh enumerator for each pass, and the tests check
 * that passes are independent, that values are copied in, and that a cursor only moves forward.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>
#include <vector>

#include "platform/runtime/Enumerable.h"

using Engine::Enumerable;
using Engine::Enumerator;

namespace {

static_assert(std::ranges::input_range<Enumerable<int>>);

TEST(Enumerable, EveryPassCallsTheFactoryAfresh) {
    int passes = 0;
    // The counter next lives inside the factory, so each pass starts at 0 again; passes counts the
    // factory calls.
    Enumerable<int> counting([&passes] {
        ++passes;
        int next = 0;
        return Enumerator<int>([next]() mutable -> std::optional<int> {
            if (next >= 3) return std::nullopt;
            return next++;
        });
    });
    EXPECT_EQ(counting.ToVector(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(counting.ToVector(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(passes, 2);
}

TEST(Enumerable, FromRangeCopiesTheValues) {
    std::vector<int> source{4, 5};
    const auto sequence = Enumerable<int>::FromRange(source);
    source.push_back(6);
    source[0] = 9;
    EXPECT_EQ(sequence.ToVector(), (std::vector<int>{4, 5}));
    // Counting with a standard algorithm shows that the sequence also works through its iterators.
    EXPECT_EQ(std::ranges::count(sequence, 5), 1);
}

TEST(Enumerable, DefaultIsEmptyAndAFinishedEnumeratorStaysFinished) {
    EXPECT_TRUE(Enumerable<int>().ToVector().empty());

    int calls = 0;
    Enumerator<int> once([&calls]() -> std::optional<int> {
        ++calls;
        if (calls == 1) return 7;
        return std::nullopt;
    });
    // There is no current value before the first MoveNext, nor after the end.
    EXPECT_THROW(once.Current(), std::logic_error);
    ASSERT_TRUE(once.MoveNext());
    EXPECT_EQ(once.Current(), 7);
    EXPECT_FALSE(once.MoveNext());
    EXPECT_FALSE(once.MoveNext());
    // The second failed MoveNext must not ask the generator again, so the count stays at 2.
    EXPECT_EQ(calls, 2);
    EXPECT_THROW(once.Current(), std::logic_error);
}

TEST(Enumerable, AResetIsRefusedAndLeavesTheCursorWhereItWas) {
    auto counting = Enumerable<int>::FromRange(std::vector<int>{1, 2, 3});
    auto cursor = counting.GetEnumerator();
    ASSERT_TRUE(cursor.MoveNext());
    ASSERT_TRUE(cursor.MoveNext());
    // A refused Reset leaves the cursor on 2, and the next step still gives 3.
    EXPECT_THROW(cursor.Reset(), std::logic_error);
    EXPECT_EQ(cursor.Current(), 2);
    ASSERT_TRUE(cursor.MoveNext());
    EXPECT_EQ(cursor.Current(), 3);
}

}  // namespace
