/*
 * Exercises integer and float types that keep a number XORed with a key beside that key. The tests
 * build values under chosen keys or the static one and check key, masked bits and plain value
 * separately, so a correct number under the wrong key still fails. Results of integer arithmetic
 * must come back under the static key, while Min, Max and Clamp must return one of their operands
 * with its own key. The random key test depends on reseeding the shared engine generator before
 * each key is drawn.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "economy/secured/SecuredFloat.h"
#include "economy/secured/SecuredInt.h"
#include "economy/secured/SecuredLong.h"
#include "platform/math/Random.h"

namespace {

using Vesk::SecuredFloat;
using Vesk::SecuredInt;
using Vesk::SecuredLong;

constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t LongMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t LongMin = std::numeric_limits<std::int64_t>::min();

TEST(SecuredIntTest, MasksWithItsKey) {
    const SecuredInt fresh = 1234;
    EXPECT_EQ(fresh.Key(), SecuredInt::StaticKey());
    EXPECT_EQ(fresh.Masked(), 1234 ^ SecuredInt::StaticKey());
    EXPECT_EQ(fresh.Value(), 1234);

    // The key comes first, then the plain value. Here -7 ^ 0x55 is stored as -84.
    const SecuredInt keyed(0x55, -7);
    EXPECT_EQ(keyed.Masked(), -7 ^ 0x55);
    EXPECT_EQ(static_cast<std::int32_t>(keyed), -7);

    SecuredInt rekeyed = keyed;
    // Rekeying has to unmask with the old key before masking with the new one; swapping the key
    // alone would change the value.
    rekeyed.ApplyNewKey(-991);
    EXPECT_EQ(rekeyed.Key(), -991);
    EXPECT_EQ(rekeyed.Value(), -7);
}

TEST(SecuredIntTest, SerialisedTextRoundTripsAndMalformedTextIsZero) {
    const SecuredInt original(123456, 789);
    const std::string text = original.ToSerializedString();
    // The text holds the key and the masked number, not the plain one: 789 under key 123456
    // becomes "123456@123221".
    EXPECT_EQ(text, "123456@" + std::to_string(789 ^ 123456));
    const SecuredInt back(text);
    EXPECT_EQ(back.Key(), 123456);
    EXPECT_EQ(back.Value(), 789);

    // Both halves may be negative. The second is taken as already masked, so the plain value here
    // is -9 ^ -5 = 12.
    const SecuredInt negative(std::string_view("-5@-9"));
    EXPECT_EQ(negative.Key(), -5);
    EXPECT_EQ(negative.Masked(), -9);

    // Covers missing halves, a second separator, fractions, inner spaces, doubled signs, hex and a
    // number too large for 32 bits.
    const char* malformed[] = {"", "@", "12", "12@", "@34", "12@x", "x@34", "12@3.5", "12@34@56",
                               "12@99999999999", "1 2@3", "12@--3", "0x10@3"};
    for (const char* bad : malformed) {
        const SecuredInt parsed{std::string_view(bad)};
        EXPECT_EQ(parsed.Value(), 0) << bad;
        EXPECT_EQ(parsed.Key(), SecuredInt::StaticKey()) << bad;
        // Zero masked with a key is the key itself, so the fallback equals a freshly made zero.
        EXPECT_EQ(parsed.Masked(), SecuredInt::StaticKey()) << bad;
    }
}

TEST(SecuredIntTest, ArithmeticWrapsAndDivisionByZeroIsZero) {
    struct Case {
        SecuredInt result;
        std::int32_t expected;
    };
    // Overflow wraps in two's complement: IntMax * 2 is 4294967294, which wraps to -2. IntMin / -1
    // does not fit either and stays IntMin. Quotients are cut toward zero, so -7 / 2 is -3.
    const Case cases[] = {
        {SecuredInt(IntMax) + 1, IntMin},
        {SecuredInt(IntMin) - 1, IntMax},
        {SecuredInt(IntMax) * 2, -2},
        {SecuredInt(IntMin) * -1, IntMin},
        {SecuredInt(IntMin) / -1, IntMin},
        {SecuredInt(7) / 0, 0},
        {SecuredInt(IntMin) / 0, 0},
        {SecuredInt(-7) / 2, -3},
        {SecuredInt(7) / -2, -3},
        {SecuredInt(40) - SecuredInt(2), 38},
        {3 * SecuredInt(5), 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.Value(), c.expected);
        EXPECT_EQ(c.result.Key(), SecuredInt::StaticKey());
    }

    SecuredInt level = IntMax;
    // Postfix increment returns the value from before the wrap, while level itself moves on to
    // IntMin.
    const SecuredInt before = level++;
    EXPECT_EQ(before.Value(), IntMax);
    EXPECT_EQ(level.Value(), IntMin);
    --level;
    EXPECT_EQ(level.Value(), IntMax);
    level /= 0;
    EXPECT_EQ(level.Value(), 0);

    // Wider or floating operands leave the secured arithmetic.
    static_assert(std::is_same_v<decltype(SecuredInt(2) + 1), SecuredInt>);
    static_assert(std::is_same_v<decltype(SecuredInt(2) * 1.5), double>);
    static_assert(std::is_same_v<decltype(SecuredInt(2) + std::int64_t{1}), std::int64_t>);
    EXPECT_EQ(SecuredInt(3) * 1.5, 4.5);
    // The 64-bit operand widens the sum, so it reaches 2147483648 instead of wrapping as in the
    // table above.
    EXPECT_EQ(SecuredInt(IntMax) + std::int64_t{1}, std::int64_t{IntMax} + 1);
}

TEST(SecuredIntTest, ComparisonsIgnoreKeys) {
    // The same 5 is stored as 4 under key 1 and as 7 under key 2, so comparing masked numbers
    // would call them unequal.
    const SecuredInt a(1, 5), b(2, 5), c(3, 6);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a < c && c > a && a <= b && a >= b && a != c);
    EXPECT_TRUE(a == 5 && 5 == a && a < 6u && -1 < a && a > 4.5 && a <= 5.0);
    EXPECT_FALSE(a < std::numeric_limits<double>::quiet_NaN());
    // Both < and >= are false for NaN, so >= cannot be written as the negation of <.
    EXPECT_FALSE(a >= std::numeric_limits<double>::quiet_NaN());
    // An unsigned comparison must not turn -1 into a huge number.
    EXPECT_TRUE(SecuredInt(-1) < 1u);
    // The hash comes from the plain value, so equal numbers under different keys hash alike.
    EXPECT_EQ(a.GetHashCode(), 5);
}

TEST(SecuredIntTest, MaxMinClampReturnAnOperandUnchanged) {
    const SecuredInt first(1, 5), second(2, 5), low(3, 1), high(4, 9);
    // On a tie Max returns the second operand and Min the first; only the keys show which one came
    // back.
    EXPECT_EQ(SecuredInt::Max(first, second).Key(), 2);
    EXPECT_EQ(SecuredInt::Min(first, second).Key(), 1);
    EXPECT_EQ(SecuredInt::Clamp(SecuredInt(10, 0), low, high).Key(), 3);
    EXPECT_EQ(SecuredInt::Clamp(SecuredInt(10, 20), low, high).Key(), 4);
    EXPECT_EQ(SecuredInt::Clamp(SecuredInt(10, 9), low, high).Key(), 10);
}

TEST(SecuredIntTest, Texts) {
    EXPECT_EQ(SecuredInt(-42).ToString(), "-42");
    EXPECT_EQ(SecuredInt(IntMin).ToString(), "-2147483648");
    EXPECT_EQ(SecuredInt(42).ToString("D5"), "00042");
    Engine::NumberFormatInfo info;
    info.groupSeparator = " ";
    info.negativeSign = "~";
    EXPECT_EQ(SecuredInt(-1234567).ToString("N0", info), "~1 234 567");
    EXPECT_EQ(SecuredInt(-3).ToString(info), "~3");
}

TEST(SecuredKeyTest, RandomKeysTakeOneByteFromEachDrawLeastSignificantFirst) {
    // Rebuilds the expected key from a separate generator with the same seed. Each draw is scaled
    // by 255 and cut to a byte, so 0.5 gives 127, and byte i is shifted up by 8 * i bits.
    const auto expected = [](int bytes) {
        Engine::RandomGenerator same(2024);
        std::uint64_t k = 0;
        for (int i = 0; i < bytes; ++i) k |= static_cast<std::uint64_t>(same.value() * 255.0f) << (8 * i);
        return k;
    };
    Engine::Random::InitState(2024);
    EXPECT_EQ(static_cast<std::uint64_t>(Vesk::SecuredDouble::RandomKey()), expected(8));
    Engine::Random::InitState(2024);
    // Compared as unsigned 32-bit numbers, because a key with its top bit set would otherwise be
    // sign-extended.
    EXPECT_EQ(static_cast<std::uint32_t>(SecuredInt::RandomKey()), static_cast<std::uint32_t>(expected(4)));
    Engine::Random::InitState(2024);
    EXPECT_EQ(static_cast<std::uint64_t>(SecuredLong::RandomKey()), expected(8));
}

TEST(SecuredLongTest, SixtyFourBitArithmeticWraps) {
    struct Case {
        SecuredLong result;
        std::int64_t expected;
    };
    const Case cases[] = {
        {SecuredLong(LongMax) + 1, LongMin},
        {SecuredLong(LongMin) - 1, LongMax},
        {SecuredLong(LongMax) * 2, -2},
        {SecuredLong(LongMin) / -1, LongMin},
        {SecuredLong(9) / 0, 0},
        {SecuredLong(-9) / 2, -4},
        {SecuredLong(SecuredInt(IntMax)) + 1, std::int64_t{IntMax} + 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.Value(), c.expected);
        EXPECT_EQ(c.result.Key(), SecuredLong::StaticKey());
    }
    SecuredLong taps = LongMax;
    ++taps;
    EXPECT_EQ(taps.Value(), LongMin);

    // FromStored takes the masked number, unlike the two-argument constructor: 0x0F0F ^ 77 is
    // 0x0F42, which unmasks to 77.
    const SecuredLong stored = SecuredLong::FromStored(0x0F0F, 0x0F0F ^ 77);
    EXPECT_EQ(stored.Value(), 77);
    EXPECT_TRUE(stored == SecuredLong(77));
    EXPECT_TRUE(stored < 78 && stored > SecuredLong(-1));
    EXPECT_EQ(SecuredLong::Max(SecuredLong(1, 3), SecuredLong(2, 3)).Key(), 2);
    // The high half is 1 and the low half 5; XORed together they give 4.
    EXPECT_EQ(SecuredLong(std::int64_t{1} << 32 | 5).GetHashCode(), 4);
    EXPECT_EQ(SecuredLong(LongMin).ToString(), "-9223372036854775808");
}

TEST(SecuredFloatTest, MasksTheLowHalfOfItsKeyAndComputesInFloat) {
    const std::int64_t key = 0x12345678ABCDEF01LL;
    const SecuredFloat value(key, 2.5f);
    // Only the low 32 bits of the key take part: 0x40200000 ^ 0xABCDEF01 is 0xEBEDEF01.
    EXPECT_EQ(value.MaskedBits(), std::bit_cast<std::uint32_t>(2.5f) ^ 0xABCDEF01u);
    EXPECT_EQ(value.Value(), 2.5f);
    EXPECT_EQ(SecuredFloat::StaticKey(), Vesk::SecuredDouble::DefaultKey);

    const SecuredFloat sum = SecuredFloat(0.1f) + SecuredFloat(0.2f);
    EXPECT_EQ(sum.Value(), 0.1f + 0.2f);
    static_assert(std::is_same_v<decltype(SecuredFloat(1.0f) * 2), SecuredFloat>);
    static_assert(std::is_same_v<decltype(SecuredFloat(1.0f) * 2.0), double>);

    struct Case {
        float in, round;
    };
    // Halves go to the even neighbour. The last two inputs catch rounding done by adding 0.5 in
    // float, which would turn 0.49999997 into 1 and 8388609 into 8388610.
    const Case cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-2.5f, -2}, {0.49999997f, 0}, {8388609.0f, 8388609.0f}};
    for (const auto& c : cases) EXPECT_EQ(SecuredFloat(c.in).Round().Value(), c.round) << c.in;

    EXPECT_EQ(SecuredFloat::Min(SecuredFloat(1, 4.0f), SecuredFloat(2, 4.0f)).Key(), 1);
    EXPECT_EQ(SecuredFloat::Max(SecuredFloat(1, 4.0f), SecuredFloat(2, 4.0f)).Key(), 2);
    // The text is the shortest one for the float, not the longer digits it shows once widened to
    // double.
    EXPECT_EQ(SecuredFloat(0.1f).ToString(), "0.1");
    EXPECT_EQ(SecuredFloat(3.0f).Pow(2.0f).Value(), 9.0f);
}

}  // namespace
