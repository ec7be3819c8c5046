/*
 * Pins down how float and integer ranges and a small comparison record behave at their edges. A
 * range keeps its two ends in the order given: Lerp, InverseLerp and ToString follow that order,
 * while Min, Max, Clamp and Rnd treat the pair as unordered. Tests that draw random values seed
 * the shared generator first, so each run sees the same sequence. The comparison tests feed
 * operator values through both the record and the static text lookup, including values outside the
 * named operators.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>

#include "foundation/math/NumericComparison.h"
#include "foundation/math/RangeFloat.h"
#include "foundation/math/RangeInteger.h"
#include "platform/math/Random.h"

using Tolvane::NumericComparison;
using Tolvane::NumericComparisonStatic;
using Tolvane::RangeFloat;
using Tolvane::RangeInteger;
using Type = NumericComparison::ComparisionType;

namespace {

TEST(RangeFloat, ReversedPairReadsUnorderedButInterpolatesDownwards) {
    const RangeFloat r(5.0f, 2.0f);
    EXPECT_EQ(r.Min(), 2.0f);
    EXPECT_EQ(r.Max(), 5.0f);
    EXPECT_EQ(r.Clamp(7.0f), 5.0f);
    EXPECT_EQ(r.Clamp(-1.0f), 2.0f);
    EXPECT_EQ(r.Lerp(0.0f), 5.0f);
    EXPECT_EQ(r.Lerp(1.0f), 2.0f);
    EXPECT_EQ(r.Lerp(3.0f), 2.0f);  // t is clamped
    // InverseLerp measures from the first end: (3.5 - 5) / (2 - 5) = 0.5, and the second end, 2,
    // gives 1.
    EXPECT_EQ(r.InverseLerp(2.0f), 1.0f);
    EXPECT_EQ(r.InverseLerp(3.5f), 0.5f);
    EXPECT_EQ(r.ToString(), "5.00 - 2.00");
    EXPECT_EQ(r.ToString(0), "5 - 2");
    Engine::Random::InitState(11);
    for (int i = 0; i < 200; ++i) {
        const float v = r.Rnd();
        EXPECT_GE(v, 2.0f);
        EXPECT_LE(v, 5.0f);
    }
}

TEST(RangeFloat, EqualEndsGiveThatValueAndZeroInverse) {
    const RangeFloat r(3.0f, 3.0f);
    Engine::Random::InitState(2);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.Rnd(), 3.0f);
    // With a width of zero the usual division has no answer, so 0 is expected for values below, at
    // and above the range.
    for (float x : {-10.0f, 3.0f, 99.0f}) EXPECT_EQ(r.InverseLerp(x), 0.0f);
}

TEST(RangeInteger, RndCoversBothEndsAndNothingElse) {
    Engine::Random::InitState(5);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(RangeInteger(5, 3).Rnd());
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(RangeInteger(4, 4).Rnd(), 4);
}

// Both ends can be drawn, so an exclusive upper bound of max + 1 would not fit in an int when max
// is INT_MAX.
TEST(RangeInteger, RndAtTheTopOfTheRangeDoesNotOverflow) {
    Engine::Random::InitState(9);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(RangeInteger(INT_MAX - 1, INT_MAX).Rnd());
    EXPECT_EQ(seen, (std::set<int>{INT_MAX - 1, INT_MAX}));
    EXPECT_EQ(RangeInteger(INT_MAX, INT_MAX).Rnd(), INT_MAX);
    bool negative = false;
    bool positive = false;
    // The full int range holds 2^32 values, more than an int can count. Seeing both signs shows
    // that the width did not wrap and confine the draws to one side.
    for (int i = 0; i < 64; ++i) {
        const int v = RangeInteger(INT_MIN, INT_MAX).Rnd();
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RangeInteger, LerpRoundsHalvesToEvenInsideTheRange) {
    struct Case {
        int a, b;
        float t, expected;
    };
    // 0..5 at 0.5 is 2.5, which goes to the even 2 from either direction. -4..4 at 0.75 is -4 + 6
    // = 2, and t outside 0..1 stops at an end.
    const Case cases[] = {
        {0, 5, 0.5f, 2.0f}, {5, 0, 0.5f, 2.0f}, {0, 5, 2.0f, 5.0f}, {0, 5, -1.0f, 0.0f},
        {0, 3, 0.5f, 2.0f},  // 1.5 goes to 2
        {-4, 4, 0.75f, 2.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RangeInteger(c.a, c.b).Lerp(c.t), c.expected) << c.a << ".." << c.b << " at " << c.t;
    }
}

TEST(RangeInteger, InverseLerpClampAndText) {
    const RangeInteger r(10, 0);
    EXPECT_EQ(r.InverseLerp(5.0f), 0.5f);
    // (-5 - 10) / (0 - 10) is 1.5, which is limited to 1.
    EXPECT_EQ(r.InverseLerp(-5.0f), 1.0f);
    EXPECT_EQ(RangeInteger(2, 2).InverseLerp(7.0f), 0.0f);
    EXPECT_EQ(r.Clamp(11.5f), 10.0f);
    // Clamp takes and returns a float, so a fraction inside an integer range survives.
    EXPECT_EQ(r.Clamp(2.5f), 2.5f);
    EXPECT_EQ(r.ToString(), "10 - 0");
    EXPECT_EQ(RangeInteger(-3, 7).ToString(), "-3 - 7");
}

TEST(NumericComparison, EachOperatorAndTheOddCases) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Type comp;
        float a, b;
        bool expected;
    };
    // NaN makes every ordered comparison and Equal false, and only NotEqual true. The value 6
    // names no operator and yields false even for equal operands.
    const Case cases[] = {
        {Type::GEqual, 3.0f, 3.0f, true},   {Type::GEqual, 2.999f, 3.0f, false}, {Type::Equal, 1.0f, 1.0f, true},
        {Type::NotEqual, 1.0f, 1.0f, false}, {Type::Greater, 3.0f, 3.0f, false}, {Type::Less, 2.0f, 3.0f, true},
        {Type::LEqual, 3.0f, 3.0f, true},    {Type::Equal, nan, nan, false},     {Type::NotEqual, nan, 1.0f, true},
        {Type::LEqual, nan, 1.0f, false},    {static_cast<Type>(6), 1.0f, 1.0f, false},
    };
    for (const auto& c : cases) {
        NumericComparison n;
        n.a = c.a;
        n.b = c.b;
        n.comp = c.comp;
        EXPECT_EQ(n.IsTrue(), c.expected) << static_cast<int>(c.comp) << " " << c.a << " " << c.b;
        EXPECT_EQ(n.Compare(), c.expected);
    }
}

TEST(NumericComparison, OperatorTexts) {
    // The array index is the numeric value of the operator, so reordering the enum breaks this
    // test. Values on either side of 0..5 share the fallback text.
    const char* expected[] = {"=", "!=", ">", ">=", "<", "<=", "_?_"};
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(NumericComparisonStatic::OperatorString(static_cast<Type>(i)), expected[i]);
    EXPECT_EQ(NumericComparisonStatic::OperatorString(static_cast<Type>(-1)), "_?_");
}

}  // namespace
