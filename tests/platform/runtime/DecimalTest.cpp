/*
 * These tests pin how a Decimal is built from doubles, floats, integers and raw words, and what
 * multiplying, comparing and converting it back give. Conversion is driven by a table of inputs,
 * each with the text and scale expected; the other tests loop over small local tables or check
 * single values. Most results are checked as text, since the text shows the scale as well as the
 * value. The tests share no mutable state, so they can run in any order.
 */
#include "platform/runtime/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::Decimal;
using Bits = std::array<std::int32_t, 4>;

// The sign is bit 31 of the fourth word, which makes that word the smallest int32 when the scale
// is 0.
constexpr std::int32_t kNegative = static_cast<std::int32_t>(0x80000000u);
// The scale sits from bit 16 upward in the fourth word, so Scale(1) is 65536.
constexpr std::int32_t Scale(int s) { return s << 16; }

struct FromDoubleCase {
    double input;
    std::string text;
    int scale;
};

class DecimalFromDouble : public ::testing::TestWithParam<FromDoubleCase> {};

// Text and scale are checked together because trailing zeros must go: 0.1 + 0.2 is
// 0.30000000000000004, fifteen digits give 0.300000000000000, and the result is 0.3 with scale 1,
// not 15.
TEST_P(DecimalFromDouble, RoundsToFifteenSignificantDigits) {
    const auto& c = GetParam();
    Decimal d(c.input);
    EXPECT_EQ(d.ToString(), c.text) << c.input;
    EXPECT_EQ(d.Scale(), c.scale) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecimalFromDouble,
    ::testing::Values(FromDoubleCase{0.1, "0.1", 1}, FromDoubleCase{0.1 + 0.2, "0.3", 1},
                      FromDoubleCase{1e-28, "0.0000000000000000000000000001", 28},
                      FromDoubleCase{6e-29, "0.0000000000000000000000000001", 28},  // rounds up at the 28th place
                      FromDoubleCase{1e-29, "0", 0},
                      FromDoubleCase{1.5e-27, "0.0000000000000000000000000015", 28},
                      FromDoubleCase{123456789.123456789, "123456789.123457", 6},
                      FromDoubleCase{-2.5, "-2.5", 1}, FromDoubleCase{100.0, "100", 0},
                      FromDoubleCase{1.0 / 3.0, "0.333333333333333", 15},
                      FromDoubleCase{-2.0 / 3.0, "-0.666666666666667", 15},
                      FromDoubleCase{999999999999999.9, "1000000000000000", 0},  // the carry adds a digit
                      FromDoubleCase{1e20, "100000000000000000000", 0},
                      FromDoubleCase{123456789012345678.0, "123456789012346000", 0},
                      FromDoubleCase{7.9e28, "79000000000000000000000000000", 0},
                      FromDoubleCase{-0.0, "0", 0}, FromDoubleCase{0.0, "0", 0}));

// A float cannot hold 16777217 and stores 16777216; seven digits of that are 1677722, and a zero
// fills the last place.
TEST(Decimal, FromFloatKeepsSevenSignificantDigits) {
    EXPECT_EQ(Decimal(0.3f).ToString(), "0.3");
    EXPECT_EQ(Decimal(16777217.0f).ToString(), "16777220");
    EXPECT_EQ(Decimal(-1.1f).ToString(), "-1.1");
    // The same value as a double keeps its float error visible.
    EXPECT_EQ(Decimal(static_cast<double>(0.3f)).ToString(), "0.300000011920929");
}

TEST(Decimal, OutOfRangeDoublesThrow) {
    // The last value is the double -2^96, one past the largest magnitude 2^96 - 1. Its
    // fifteen-digit rounding would fit, so the range has to be checked on the input too.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), 8e28, -7.9228162514264338e28}) {
        EXPECT_THROW(Decimal{bad}, std::overflow_error) << bad;
    }
    // Just below the limit, the fifteen-digit rounding itself may reach it.
    EXPECT_THROW(Decimal(7.922816251426436e28), std::overflow_error);
    // One step higher in the fifteenth digit, 7.92281625142644e28, would exceed
    // 79228162514264337593543950335.
    EXPECT_EQ(Decimal(7.92281625142643e28).ToString(), "79228162514264300000000000000");
}

struct BitsCase {
    Decimal value;
    Bits bits;
};

// The words run low, middle, high, flags. The smallest long long shows kNegative twice for
// different reasons: its magnitude 2^63 sets the top bit of the middle word, and its sign sets the
// top bit of the flags.
TEST(Decimal, BitsLayout) {
    std::vector<BitsCase> cases = {
        {Decimal(0), {0, 0, 0, 0}},
        {Decimal(-1), {1, 0, 0, kNegative}},
        {Decimal(0.1), {1, 0, 0, Scale(1)}},
        {Decimal(-2.5), {25, 0, 0, kNegative | Scale(1)}},
        {Decimal(1e-28), {1, 0, 0, Scale(28)}},
        {Decimal(0xFFFFFFFFFFFFFFFFull), {-1, -1, 0, 0}},
        {Decimal(1e28), {268435456, 1042612833, 542101086, 0}},
        {Decimal(std::numeric_limits<long long>::min()), {0, kNegative, 0, kNegative}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.GetBits(), c.bits) << c.value.ToString();
        EXPECT_EQ(Decimal::FromBits(c.bits).GetBits(), c.bits);
        EXPECT_EQ(Decimal::FromBits(c.bits), c.value);
    }
}

TEST(Decimal, FromBitsRefusesMalformedFlags) {
    // A scale may be at most 28, and bits outside the scale and sign fields must be zero; the last
    // three values each set one such bit.
    for (std::int32_t flags : {Scale(29), Scale(255), 1, 0x00008000, 0x40000000}) {
        EXPECT_THROW(Decimal::FromBits(1, 0, 0, flags), std::invalid_argument) << flags;
    }
    Decimal largest = Decimal::FromBits(-1, -1, -1, 0);
    EXPECT_EQ(largest.ToString(), "79228162514264337593543950335");
    EXPECT_EQ(Decimal::FromBits(12345, 0, 0, Scale(7)).ToString(), "0.0012345");
}

struct ProductCase {
    Decimal a;
    Decimal b;
    std::string text;
};

// Scales add up, so 1.5 * 2 is 30 at scale 1, "3.0". Digits are dropped when the scale would pass
// 28 or the number would not fit 96 bits: 2.5 * 1e-28 is 25 at scale 29, a tie that goes to the
// even 2.
TEST(Decimal, MultiplyKeepsScaleAndRoundsHalfToEven) {
    Decimal max = Decimal::FromBits(-1, -1, -1, 0);
    Decimal tiny(1e-28);
    std::vector<ProductCase> cases = {
        {Decimal(1.5), Decimal(2), "3.0"},
        {Decimal(0.1), Decimal(0.1), "0.01"},
        {Decimal(-1.25), Decimal(4), "-5.00"},
        {Decimal(-1.5), Decimal(-1.5), "2.25"},
        {Decimal(0.5), tiny, "0.0000000000000000000000000000"},   // 0.5e-28: halves go to even (0)
        {Decimal(1.5), tiny, "0.0000000000000000000000000002"},
        {Decimal(2.5), tiny, "0.0000000000000000000000000002"},
        {Decimal(3.5), tiny, "0.0000000000000000000000000004"},
        {Decimal(-0.5), tiny, "0.0000000000000000000000000000"},  // a zero result is not negative
        {max, Decimal(0.5), "39614081257132168796771975168"},   // ...167.5 rounds to even
        {max, Decimal(1), "79228162514264337593543950335"},
        {Decimal(1e14), Decimal(1e14), "10000000000000000000000000000"},
    };
    for (const auto& c : cases) {
        Decimal product = c.a * c.b;
        EXPECT_EQ(product.ToString(), c.text) << c.a.ToString() << " * " << c.b.ToString();
        EXPECT_FALSE(product.IsNegative() && product.IsZero());
    }
    // Both products already have scale 0, so there are no decimals left to drop and the overflow
    // must be reported.
    EXPECT_THROW(max * Decimal(2), std::overflow_error);
    EXPECT_THROW(Decimal(1e15) * Decimal(1e15), std::overflow_error);
}

// Equality ignores the scale, 150 at scale 2 being 15 at scale 1, while the text keeps it. A zero
// with the sign bit set still equals 0 and prints without a minus.
TEST(Decimal, ComparesByValue) {
    Decimal oneFifty = Decimal::FromBits(150, 0, 0, Scale(2));
    EXPECT_EQ(oneFifty, Decimal(1.5));
    EXPECT_EQ(oneFifty.ToString(), "1.50");
    EXPECT_LT(Decimal(-1), Decimal(0.5));
    EXPECT_LT(Decimal(-2), Decimal(-1.5));
    EXPECT_GT(Decimal(1e-28), Decimal(0));
    EXPECT_LT(Decimal(0.999999999999999), Decimal(1));
    EXPECT_EQ(Decimal::FromBits(0, 0, 0, kNegative), Decimal(0));
    EXPECT_EQ(Decimal::FromBits(0, 0, 0, kNegative).ToString(), "0");
}

TEST(Decimal, ToDoubleIsTheNearestDouble) {
    for (double v : {0.1, -2.5, 123456789.123457, 1e-28, 0.333333333333333, 7.9e28}) {
        EXPECT_EQ(Decimal(v).ToDouble(), v) << v;
    }
    // The nearest double to the largest Decimal is 2^96, which the constructor refuses, so this
    // value does not survive a round trip.
    EXPECT_EQ(Decimal::FromBits(-1, -1, -1, 0).ToDouble(), 79228162514264337593543950335.0);
    EXPECT_EQ(Decimal::FromBits(1, 0, 0, Scale(3) | kNegative).ToDouble(), -0.001);
}

}  // namespace
