/*
 * Checks small numeric helpers: wrapping and snapping of numbers, layout counts, grid index
 * conversion, stepping through enum values and sharing a count among items. Most tests walk a
 * local table of cases and print the inputs on failure, so a new case is usually one more row. The
 * helpers are called as static functions and the expected results are worked out by hand. The enum
 * test differs, because it must register the enum's members before asking for the next one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/math/MathUtils.h"
#include "platform/runtime/EnumInfo.h"

using Tolvane::MathUtils;
using ToIntType = Tolvane::MathExtensions::ToIntType;
using Engine::Vector2Int;

namespace {

// The values have gaps, so the successor cannot be found by adding 1; it has to come from the
// registered members.
enum class Season { Spring = 1, Summer = 5, Autumn = 7 };
enum class Unlisted { A, B };

// Repeat maps a value into 0..count-1 for negative values too. For -9 and 4 the C++ remainder is
// -1, and adding 4 gives 3. INT_MIN leaves remainder -2 for 7, hence 5. A zero or negative count
// gives 0 instead of dividing.
TEST(MathUtils, RepeatTable) {
    struct Case {
        int value, count, expected;
    };
    const Case cases[] = {{-1, 4, 3}, {9, 4, 1}, {5, 0, 0}, {4, 4, 0}, {-8, 4, 0}, {-9, 4, 3}, {3, -2, 0}, {INT_MIN, 7, 5}};
    for (const auto& c : cases) EXPECT_EQ(MathUtils::Repeat(c.value, c.count), c.expected) << c.value << " " << c.count;
}

// The value runs up to max and back down with period 2 * max: 4 with max 3 gives 6 - 4 = 2, and 7
// first wraps to 1. A max of zero or less gives 0.
TEST(MathUtils, PingPongTable) {
    struct Case {
        float value;
        int max;
        float expected;
    };
    const Case cases[] = {{0, 3, 0}, {1, 3, 1}, {3, 3, 3}, {4, 3, 2}, {6, 3, 0}, {7, 3, 1},
                          {-1, 3, 1}, {2.5f, 2, 1.5f}, {5, 0, 0}, {5, -3, 0}};
    for (const auto& c : cases) EXPECT_EQ(MathUtils::PingPong(c.value, c.max), c.expected) << c.value << " " << c.max;
}

TEST(MathUtils, StepSnapInverseLerpAndSmallHelpers) {
    // Three steps over 0..10 mean three stops, 0, 5 and 10, so two intervals of 5. The value 6 is
    // 1.2 intervals and rounds to 5, while 8 is 1.6 and rounds to 10. Values past the end, like
    // 99, stop at 10, and a single stop leaves no interval, which yields NaN.
    EXPECT_EQ(MathUtils::StepSnap(0, 10, 6, 3), 5.0f);
    EXPECT_EQ(MathUtils::StepSnap(0, 10, 8, 3), 10.0f);
    EXPECT_EQ(MathUtils::StepSnap(0, 10, 2.5f, 3), 0.0f);  // 0.5 of a step goes to the even step
    EXPECT_EQ(MathUtils::StepSnap(0, 10, 99, 5), 10.0f);
    EXPECT_TRUE(std::isnan(MathUtils::StepSnap(0, 10, 6, 1)));

    EXPECT_EQ(MathUtils::InverseLerpUnclamped(0, 10, 15), 1.5f);
    // A range of zero width divides by zero, so the sign of value minus start decides: 1/0 is
    // infinity, -1/0 minus infinity and 0/0 NaN.
    EXPECT_EQ(MathUtils::InverseLerpUnclamped(2, 2, 3), INFINITY);
    EXPECT_EQ(MathUtils::InverseLerpUnclamped(2, 2, 1), -INFINITY);
    EXPECT_TRUE(std::isnan(MathUtils::InverseLerpUnclamped(2, 2, 2)));

    // The second argument counts squarings and is not the exponent: 3 with 2 is 3 squared twice,
    // 81, and 2 with 5 is 2^32.
    EXPECT_EQ(MathUtils::PositiveIntPow(3, 0), 3);
    EXPECT_EQ(MathUtils::PositiveIntPow(3, 1), 9);
    EXPECT_EQ(MathUtils::PositiveIntPow(3, 2), 81);
    EXPECT_EQ(MathUtils::PositiveIntPow(2, 5), 0);  // 2^32 wraps to 0 in 32 bits

    EXPECT_EQ(MathUtils::GetNormalizedBellHeight(2, 0.5f), 2.0f);
    EXPECT_EQ(MathUtils::GetNormalizedBellHeight(2, 0.0f), 0.0f);
    EXPECT_EQ(MathUtils::GetNormalizedBellHeight(2, 1.0f), 0.0f);
}

// The default count is kept, and true returned, when its size lies within the bounds. Twelve items
// in 100 would be 8.3 wide, below 10, so the count drops to 100 / 10 = 10. One item would be 100
// wide, above 30, so it rises to 3.
TEST(MathUtils, LayoutCount) {
    struct Case {
        float space, minSize, maxSize;
        int defaultCount, count;
        float size;
        bool fitted;
    };
    const Case cases[] = {
        {100, 10, 30, 5, 5, 20, true},   {100, 10, 30, 12, 10, 10, false}, {100, 10, 30, 1, 3, 100.0f / 3, false},
        {100, 0, 30, 50, 1, 100, false},  // a zero size makes its bound 1: minCount 3 wins
        {100, 10, 0, 5, 5, 20, true},     // zero max size: minCount is 1
    };
    for (const auto& c : cases) {
        // Both outputs start at -1, a value no case expects, so an output left unwritten fails.
        int count = -1;
        float size = -1;
        EXPECT_EQ(MathUtils::CalculateIdealCount(c.space, c.minSize, c.maxSize, c.defaultCount, count, size), c.fitted)
            << c.minSize << ".." << c.maxSize << " default " << c.defaultCount;
        EXPECT_EQ(count, c.count);
        EXPECT_FLOAT_EQ(size, c.size);
    }
}

// The shape starts near square and is adjusted until width / height falls in the ratio range: for
// 10 elements and 2..3, 5x2 has ratio 2.5. A reversed range or a zero minimum gives 1x1.
TEST(MathUtils, GridShape) {
    struct Case {
        int elements;
        float minRatio, maxRatio;
        Vector2Int expected;
    };
    const Case cases[] = {
        {10, 1, 2, {4, 4}}, {1, 1, 2, {1, 1}}, {10, 2, 1, {1, 1}}, {10, 0, 2, {1, 1}},
        {10, 2, 3, {5, 2}},  // 4x4 -> 4x3 -> 5x3 -> 5x2
        {12, 0.5f, 0.5f, {3, 6}},
    };
    for (const auto& c : cases) {
        const Vector2Int shape = MathUtils::CalculateIdealCount(c.elements, c.minRatio, c.maxRatio);
        EXPECT_EQ(shape, c.expected) << c.elements << " " << c.minRatio << ".." << c.maxRatio << " got "
                                     << shape.ToString();
        // The 1x1 fallback holds fewer cells than the 10 elements asked for, so capacity is
        // checked for larger shapes alone.
        if (c.expected.x * c.expected.y > 1) {
            EXPECT_GE(shape.x * shape.y, c.elements);
        }
    }
}

TEST(MathUtils, IndexArithmeticAndScaling) {
    // The index splits into remainder and quotient: 7 in rows of 3 is x = 1, y = 2. Both truncate
    // towards zero, so -4 gives (-1, -1). A width of 0 throws before any division.
    EXPECT_EQ(MathUtils::IndexToCoords(7, 3), Vector2Int(1, 2));
    EXPECT_EQ(MathUtils::IndexToCoords(-4, 3), Vector2Int(-1, -1));
    EXPECT_THROW(MathUtils::IndexToCoords(1, 0), std::invalid_argument);
    EXPECT_EQ(MathUtils::CoordsToIndex(1, 2, 3), 7);
    EXPECT_EQ(MathUtils::CoordsToIndex(Vector2Int(2, 1), 4), 6);

    struct Case {
        float f;
        ToIntType type;
        int expected;
    };
    // Rounded sends halves to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. An unknown
    // type truncates, NaN becomes 0, and values beyond the int range stop at INT_MAX or INT_MIN.
    const Case cases[] = {
        {2.5f, ToIntType::Rounded, 2},  {3.5f, ToIntType::Rounded, 4},  {-2.5f, ToIntType::Rounded, -2},
        {-0.5f, ToIntType::Floored, -1}, {-0.5f, ToIntType::Ceiled, 0}, {-1.7f, static_cast<ToIntType>(9), -1},
        {NAN, ToIntType::Floored, 0},    {1e20f, ToIntType::Ceiled, INT_MAX}, {-INFINITY, ToIntType::Rounded, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(MathUtils::ToInt(c.f, c.type), c.expected) << c.f;

    EXPECT_EQ(MathUtils::ScaleCoords({3, 1}, {4, 4}, {4, 4}), Vector2Int(3, 1));
    // Each axis scales by new size over old: 3 * 2 / 4 = 1.5 and 1 * 2 / 4 = 0.5. The default
    // floors them to (1, 0), and Ceiled gives (2, 1).
    EXPECT_EQ(MathUtils::ScaleCoords({3, 1}, {4, 4}, {2, 2}), Vector2Int(1, 0));
    EXPECT_EQ(MathUtils::ScaleCoords({3, 1}, {4, 4}, {2, 2}, ToIntType::Ceiled), Vector2Int(2, 1));
    // Index 7 of a 4-wide grid is (3, 1); on a 2-wide grid it lands on (1, 0), index 1.
    EXPECT_EQ(MathUtils::ScaleIndex(7, {4, 4}, {2, 2}), 1);
    EXPECT_EQ(MathUtils::ScaleIndex(7, {4, 4}, {8, 8}), 8 * 2 + 6);
    EXPECT_EQ(MathUtils::ScaleIndex(7, {4, 4}, {4, 4}), 7);
}

TEST(MathUtils, NextEnumWrapsInValueOrder) {
    Engine::Enums::Register<Season>({{"Autumn", Season::Autumn}, {"Spring", Season::Spring}, {"Summer", Season::Summer}});
    EXPECT_EQ(MathUtils::GetNextEnum(Season::Spring), Season::Summer);
    EXPECT_EQ(MathUtils::GetNextEnum(Season::Summer), Season::Autumn);
    EXPECT_EQ(MathUtils::GetNextEnum(Season::Autumn), Season::Spring);
    // A value that is no registered member comes back unchanged, as do values of an unregistered
    // enum and a plain int.
    EXPECT_EQ(MathUtils::GetNextEnum(static_cast<Season>(3)), static_cast<Season>(3));
    EXPECT_EQ(MathUtils::GetNextEnum(Unlisted::A), Unlisted::A);
    EXPECT_EQ(MathUtils::GetNextEnum(42), 42);
}

// Units are dealt one at a time in item order, skipping items at their maximum. With 7 units and
// maxima 1, 5, 5 the first round gives 1 each and the other 4 go to b and c. When no item has
// room, the rest stays undealt.
TEST(MathUtils, OrderedDistributeTable) {
    const std::vector<std::string> items{"a", "b", "c"};
    struct Case {
        int count;
        std::vector<int> maxima;  // empty: no maximum function
        std::vector<int> expected;
    };
    const Case cases[] = {
        {7, {}, {3, 2, 2}},     {7, {1, 5, 5}, {1, 3, 3}}, {7, {1, 1, 1}, {1, 1, 1}}, {7, {0, 0, 0}, {0, 0, 0}},
        {0, {}, {0, 0, 0}},     {-3, {}, {0, 0, 0}},       {2, {}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        std::function<int(const std::string&)> maxOf;
        if (!c.maxima.empty()) {
            // The position found is always a valid index into maxima, because the lambda is called
            // with elements of items and each non-empty maxima has three entries.
            maxOf = [&c, &items](const std::string& item) {
                return c.maxima[static_cast<std::size_t>(std::find(items.begin(), items.end(), item) - items.begin())];
            };
        }
        const auto shares = MathUtils::OrderedDistribute(items, c.count, maxOf);
        std::vector<int> got;
        for (const auto& [item, share] : shares) got.push_back(share);
        EXPECT_EQ(got, c.expected) << "count " << c.count;
    }
    EXPECT_TRUE(MathUtils::OrderedDistribute(std::vector<int>{}, 5).Empty());
}

TEST(MathUtils, OrderedDistributeReadsLiveMaximaAndRefusesRepeats) {
    int calls = 0;
    const std::function<int(const int&)> counted = [&calls](const int&) {
        ++calls;
        return 10;
    };
    MathUtils::OrderedDistribute(std::vector<int>{1, 2}, 0, counted);
    EXPECT_EQ(calls, 0);
    // Three units over two items visit 1, 2 and 1 again, and the maximum is asked for afresh each
    // time.
    MathUtils::OrderedDistribute(std::vector<int>{1, 2}, 3, counted);
    EXPECT_EQ(calls, 3);  // one call per visit
    EXPECT_THROW(MathUtils::OrderedDistribute(std::vector<int>{1, 2, 1}, 3), std::invalid_argument);
}

}  // namespace
