/*
 * Checks a double that is stored XOR-masked with a key: masking, arithmetic, rounding, comparison,
 * conversion, hashing and text. Values carry their own key, while results of arithmetic are masked
 * with the current static key, so tests often compare keys to see whether a new value was made or
 * an operand passed through. The text tests follow a value through the choice of a unit, the
 * division by its power of ten and the number pattern. The static key, the unit style and the
 * current number format are process-wide, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "economy/secured/SecuredDouble.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberFormatInfo.h"

namespace {

using Vesk::SecuredDouble;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The raw bit pattern, so that masks can be worked out in integers and values compared bit for
// bit.
std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Process-wide state (static key, unit style, device format) is put back after each test.
class SecuredDoubleTest : public ::testing::Test {
protected:
    // Without this reset a test that changes the key, the style or the separators would alter the
    // results of tests run after it.
    void TearDown() override {
        SecuredDouble::SetNewKey(SecuredDouble::DefaultKey);
        SecuredDouble::SetUnit(2);
        Engine::NumberFormatInfo::SetCurrent(Engine::NumberFormatInfo::Invariant());
    }
};

TEST_F(SecuredDoubleTest, HoldsTheValueOnlyMaskedWithItsKey) {
    const SecuredDouble fresh = 1234.5;
    EXPECT_EQ(fresh.Key(), SecuredDouble::StaticKey());
    EXPECT_EQ(fresh.MaskedBits(), Bits(1234.5) ^ static_cast<std::uint64_t>(SecuredDouble::StaticKey()));
    EXPECT_NE(fresh.MaskedBits(), Bits(1234.5));
    EXPECT_EQ(fresh.Value(), 1234.5);

    const SecuredDouble keyed(77, -3.25);
    EXPECT_EQ(keyed.Key(), 77);
    EXPECT_EQ(keyed.MaskedBits(), Bits(-3.25) ^ 77u);
    EXPECT_EQ(static_cast<double>(keyed), -3.25);
}

TEST_F(SecuredDoubleTest, StoredPairIsReadWithItsOwnKey) {
    const std::int64_t k1 = 0x0123456789ABCDEFLL;
    const std::int64_t k2 = -0x1111222233334444LL;
    // The pair is masked by hand here, as it would come from storage: FromStored takes the bits as
    // already masked and does not mask them again.
    const SecuredDouble stored = SecuredDouble::FromStored(k1, Bits(512.75) ^ static_cast<std::uint64_t>(k1));

    // Changes the key for values made from now on; existing ones keep theirs and stay readable.
    SecuredDouble::SetNewKey(k2);
    EXPECT_EQ(stored.Value(), 512.75);
    EXPECT_EQ(stored.Key(), k1);

    // Adding zero keeps the number but makes a new value, which is how it moves to the new static
    // key.
    const SecuredDouble moved = stored + 0.0;
    EXPECT_EQ(moved.Value(), 512.75);
    EXPECT_EQ(moved.Key(), k2);

    // A masked pattern that reads as NaN when taken as a double still carries the value.
    const std::uint64_t nanPattern = 0x7FF8000000000001ULL;
    // XOR undoes itself: with the key chosen as pattern ^ Bits(2.0), the masked bits equal the NaN
    // pattern and unmasking gives 2.0 back.
    const std::int64_t k3 = static_cast<std::int64_t>(nanPattern ^ Bits(2.0));
    const SecuredDouble odd = SecuredDouble::FromStored(k3, nanPattern);
    EXPECT_TRUE(std::isnan(odd.Masked()));
    EXPECT_EQ(odd.Value(), 2.0);
}

TEST_F(SecuredDoubleTest, KeyChangesKeepValues) {
    SecuredDouble value(5, 42.0);
    // Masks the same number again in place; only the key and the masked bits change.
    value.ApplyNewKey(991);
    EXPECT_EQ(value.Key(), 991);
    EXPECT_EQ(value.Value(), 42.0);

    // Zero is not accepted as a key and selects the default one. XOR with zero would leave the
    // value's bits unmasked.
    SecuredDouble::SetNewKey(0);
    EXPECT_EQ(SecuredDouble::StaticKey(), SecuredDouble::DefaultKey);
    SecuredDouble::SetNewKey(12345);
    EXPECT_EQ(SecuredDouble(1.0).Key(), 12345);
}

TEST_F(SecuredDoubleTest, RoundsHalfToEvenExactlyForEveryDouble) {
    struct Case {
        double in;
        double out;
    };
    // Ties go to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up. The
    // large odd integers have no fraction left and must come back unchanged, as must the
    // infinities.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {-2.5001, -3},
        {0.49999999999999994, 0},  // floor(v + 0.5) would give 1
        {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: adding 0.5 would round to even
        {9007199254740991.0, 9007199254740991.0},  // 2^53 - 1
        {-4503599627370497.0, -4503599627370497.0},
        {1e300, 1e300},
        {Inf, Inf},
        {-Inf, -Inf},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecuredDouble(c.in).Round().Value(), c.out) << c.in;
    }
    EXPECT_TRUE(std::isnan(SecuredDouble(NaN).Round().Value()));
    // Rounding makes a new value, so the result has the static key and not the operand's 7.
    EXPECT_EQ(SecuredDouble(7, 2.5).Round().Key(), SecuredDouble::StaticKey());
}

TEST_F(SecuredDoubleTest, FloorAndCeiling) {
    struct Case {
        double in, floor, ceil;
    };
    // Negative input shows the direction: the floor of -2.5 is -3, its ceiling -2. The ceiling of
    // -0.1 is compared with ==, which treats -0.0 and 0.0 as equal.
    const Case cases[] = {{2.5, 2, 3}, {-2.5, -3, -2}, {4, 4, 4}, {-0.1, -1, -0.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(SecuredDouble(c.in).Floor().Value(), c.floor) << c.in;
        EXPECT_EQ(SecuredDouble(c.in).Ceiling().Value(), c.ceil) << c.in;
        EXPECT_EQ(SecuredDouble(c.in).Ceil().Value(), c.ceil) << c.in;
    }
}

TEST_F(SecuredDoubleTest, ArithmeticIsPlainDoubleMaskedAnew) {
    const SecuredDouble a(3, 0.1);
    const SecuredDouble b(-9, 0.2);
    // Expected values are written as the same double operations, because 0.1 + 0.2 is not exactly
    // 0.3 and the comparison allows no tolerance. Division by zero and overflow follow IEEE rules
    // and give infinities, not errors.
    const struct {
        SecuredDouble result;
        double expected;
    } cases[] = {
        {a + b, 0.1 + 0.2},
        {a - b, 0.1 - 0.2},
        {a * b, 0.1 * 0.2},
        {a / b, 0.1 / 0.2},
        {SecuredDouble(1.0) / 0.0, Inf},
        {SecuredDouble(-1.0) / 0.0, -Inf},
        {SecuredDouble(1e308) * 10, Inf},
        {2 + a, 2.1},
        {a * 3, 0.1 * 3},
        {10.0 / b, 10.0 / 0.2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.Value(), c.expected);
        EXPECT_EQ(c.result.Key(), SecuredDouble::StaticKey());
    }
    EXPECT_TRUE(std::isnan((SecuredDouble(0.0) / 0.0).Value()));

    // Traced: 100 - 30.5 = 69.5, times 2 = 139, plus 1 = 140, halved = 70.
    SecuredDouble gold = 100;
    gold -= 30.5;
    gold *= 2;
    gold += SecuredDouble(1);
    gold /= 2;
    EXPECT_EQ(gold.Value(), 70.0);
    // Mixing in an int or a float on either side must still give the masked type and not fall back
    // to a plain double.
    static_assert(std::is_same_v<decltype(a + 1), SecuredDouble>);
    static_assert(std::is_same_v<decltype(1.5f * a), SecuredDouble>);
}

TEST_F(SecuredDoubleTest, ComparesPlainValuesAndNaNIsUnordered) {
    struct Case {
        double a, b;
        bool gt, ge, lt, le;
    };
    // Columns are a, b, then the results of >, >=, < and <=. With NaN on either side all four are
    // false, so a <= b must not be written as the negation of a > b.
    const Case cases[] = {
        {1, 2, false, false, true, true},
        {2, 1, true, true, false, false},
        {2, 2, false, true, false, true},
        {-0.0, 0.0, false, true, false, true},
        {NaN, 1, false, false, false, false},
        {1, NaN, false, false, false, false},
        {-Inf, Inf, false, false, true, true},
    };
    for (const auto& c : cases) {
        // Different keys on both sides: only the values count.
        const SecuredDouble a(11, c.a), b(-4, c.b);
        EXPECT_EQ(a > b, c.gt) << c.a << " " << c.b;
        EXPECT_EQ(a >= b, c.ge) << c.a << " " << c.b;
        EXPECT_EQ(a < b, c.lt) << c.a << " " << c.b;
        EXPECT_EQ(a <= b, c.le) << c.a << " " << c.b;
        // Mixed comparisons with a plain double on either side must agree with the masked ones.
        EXPECT_EQ(a > c.b, c.gt);
        EXPECT_EQ(c.a < b, c.lt);
    }
}

TEST_F(SecuredDoubleTest, MaxMinClampReturnAnOperandUnchanged) {
    // The values 5 and 5 tie, so the keys 1 to 4 serve as labels that tell which operand was
    // returned.
    const SecuredDouble first(1, 5.0), second(2, 5.0), low(3, 1.0), high(4, 9.0);
    // On a tie Max gives the second operand and Min the first.
    EXPECT_EQ(SecuredDouble::Max(first, second).Key(), 2);
    EXPECT_EQ(SecuredDouble::Min(first, second).Key(), 1);
    EXPECT_EQ(SecuredDouble::Max(low, high).Key(), 4);
    EXPECT_EQ(SecuredDouble::Max(high, low).Key(), 4);
    EXPECT_EQ(SecuredDouble::Min(high, low).Key(), 3);

    struct Case {
        double value;
        int key;
    };
    // Key 10 is the value itself, 3 the lower bound and 4 the upper one. A value equal to a bound
    // comes back as itself, so 1.0 and 9.0 keep key 10.
    const Case clampCases[] = {{0.5, 3}, {1.0, 10}, {5.0, 10}, {9.0, 10}, {12.0, 4}};
    for (const auto& c : clampCases) {
        const SecuredDouble v(10, c.value);
        EXPECT_EQ(SecuredDouble::Clamp(v, low, high).Key(), c.key) << c.value;
    }
}

TEST_F(SecuredDoubleTest, Powers) {
    const SecuredDouble a = 1.1;
    EXPECT_EQ(SecuredDouble::Pow(a, 0).Value(), 1.0);
    // The integer power multiplies in a loop that a negative exponent does not enter, so the
    // result is 1 and not a reciprocal.
    EXPECT_EQ(SecuredDouble::Pow(a, -3).Value(), 1.0);
    // Written out as a product because the test wants the rounding of repeated multiplication,
    // which a library power function need not match.
    EXPECT_EQ(SecuredDouble::Pow(a, 3).Value(), 1.0 * 1.1 * 1.1 * 1.1);
    EXPECT_EQ(SecuredDouble(9.0).Pow(0.5).Value(), 3.0);
    EXPECT_EQ(SecuredDouble(2.0).Pow(10).Value(), 1024.0);
}

TEST_F(SecuredDoubleTest, PlainConversions) {
    struct Case {
        double in;
        std::int32_t asInt;
    };
    // Conversion cuts towards zero, so -2.9 gives -2. Values beyond the int range stop at its
    // limits and NaN gives 0, cases in which a plain C++ cast would be undefined.
    const Case cases[] = {
        {2.9, 2}, {-2.9, -2}, {NaN, 0}, {1e10, std::numeric_limits<std::int32_t>::max()},
        {-1e10, std::numeric_limits<std::int32_t>::min()}, {Inf, std::numeric_limits<std::int32_t>::max()},
        {2147483647.0, 2147483647}, {-2147483648.0, -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(SecuredDouble(c.in).AsInt(), c.asInt) << c.in;

    EXPECT_EQ(SecuredDouble(0.1).AsFloat(), 0.1f);
    EXPECT_TRUE(SecuredDouble(0.5).AsBool(0.1f));
    EXPECT_FALSE(SecuredDouble(0.1).AsBool(0.1f));  // eps widened: 0.1 < double(0.1f)
    // NaN is not greater than any threshold, so it reads as false.
    EXPECT_FALSE(SecuredDouble(NaN).AsBool(0.0f));
}

TEST_F(SecuredDoubleTest, HashFollowsThePlainValue) {
    // Values that compare equal must hash equal, and 0.0 equals -0.0 although their bits differ;
    // the keys must not matter either.
    EXPECT_EQ(SecuredDouble(1, 0.0).GetHashCode(), SecuredDouble(2, -0.0).GetHashCode());
    // A NaN with another sign and payload; all NaNs are expected to share one hash.
    const double otherNaN = std::bit_cast<double>(0xFFF0000000000123ULL);
    EXPECT_EQ(SecuredDouble(NaN).GetHashCode(), SecuredDouble(otherNaN).GetHashCode());
    EXPECT_EQ(SecuredDouble(1, 1.0).GetHashCode(), SecuredDouble(99, 1.0).GetHashCode());
    // The bits of 1.0 are 0x3FF0000000000000: the upper half is the expected hash and the lower
    // half is zero.
    EXPECT_EQ(SecuredDouble(1.0).GetHashCode(), static_cast<std::int32_t>(0x3FF00000));
    EXPECT_NE(SecuredDouble(1.0).GetHashCode(), SecuredDouble(2.0).GetHashCode());
}

// Spells out a number too long to type: Digits('1', 3) gives "1000".
std::string Digits(char first, int zeros) { return std::string(1, first) + std::string(static_cast<std::size_t>(zeros), '0'); }

TEST_F(SecuredDoubleTest, MoneyText) {
    struct Case {
        double value;
        std::string text;
    };
    // Ties in the text go away from zero, so 1.25 gives 1.3 and -2.25 gives -2.3, unlike Round.
    // The unit is chosen before rounding, which is why 999960 stays in thousands and shows as
    // 1000k. From 1e69 on the number is written in full with 15 significant digits: the 71-digit
    // case is 15 digits and 56 zeros.
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {-0.04, "0"},
        {0.04, "0"},
        {0.05, "0.1"},
        {0.15, "0.2"},  // stored just below 0.15: the 15-digit cut makes it a tie
        {1.25, "1.3"},
        {-2.25, "-2.3"},
        {12.34, "12.3"},
        {999, "999"},
        {999.94, "999.9"},
        {999.96, "1000"},  // below 1,000: no unit, even when the text rounds up
        {1000, "1k"},
        {1500, "1.5k"},
        {-1500, "-1.5k"},
        {999960, "1000k"},
        {1234567, "1.2m"},
        {2000000, "2m"},
        {1e15, "1q"},
        {1e21, "1s"},
        {1e23, "100s"},  // the double is a hair below 10^23 and its quotient below 100
        {-3.45e45, "-3.5Qu"},
        {1e66, "1Ce"},
        {1e68, "100Ce"},
        {1e69, Digits('1', 69) + "(VeryBIG)"},
        {1e70, Digits('1', 70) + "(VeryBIG)"},
        {-1.23456789012345678e70, "-123456789012346" + std::string(56, '0') + "(VeryBIG)"},
        {Inf, "Infinity or NaN"},
        {-Inf, "Infinity or NaN"},
        {NaN, "Infinity or NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecuredDouble(c.value).ToString(), c.text) << c.value;
    }
}

TEST_F(SecuredDoubleTest, PatternsUnitsAndNumberFormats) {
    const SecuredDouble v = 1234567.891;
    // A unit is a power of ten and a suffix. Exponent 0 divides by 1, so the patterns below act on
    // the full number.
    const SecuredDouble::Unit none{0, ""};
    EXPECT_EQ(v.ToString("0.00"), "1.23m");
    EXPECT_EQ(v.ToString(""), "1.2m");
    EXPECT_EQ(v.ToString("x0.#"), "x1.2m");
    EXPECT_EQ(v.ToString(none, "#,0.##"), "1,234,567.89");
    EXPECT_EQ(v.ToString(none, "0000000000"), "0001234568");
    EXPECT_EQ(SecuredDouble(0.5).ToString(none, "#.#"), ".5");
    // A given unit is used even when the value is too small for it: -7 / 10^3 = -0.007.
    EXPECT_EQ(SecuredDouble(-7).ToString(SecuredDouble::Unit{3, "k"}, "0.000"), "-0.007k");
    // Beyond the money patterns the engine's formatter takes over.
    EXPECT_EQ(SecuredDouble(0.25).ToString(none, "0%"), "25%");

    Engine::NumberFormatInfo device;
    device.decimalSeparator = ",";
    device.groupSeparator = ".";
    device.negativeSign = "~";
    EXPECT_EQ(v.ToString("0.#", device), "1,2m");
    EXPECT_EQ(SecuredDouble(-1234567.891).ToString(none, "#,0.#", device), "~1.234.567,9");

    EXPECT_EQ(Engine::Format("x{0:0.#}", SecuredDouble(1500)), "x1.5k");
    // The second value gets no unit because it is below 1000, although two decimals round it up to
    // 1000.00.
    EXPECT_EQ(Engine::Format("{0}|{1:0.00}", SecuredDouble(2500000), SecuredDouble(999.999)), "2.5m|1000.00");
    EXPECT_EQ(Engine::Format(device, "x{0:0.#}", SecuredDouble(1500)), "x1,5k");

    Engine::NumberFormatInfo::SetCurrent(device);
    EXPECT_EQ(SecuredDouble(1500).ToString(), "1,5k");
    EXPECT_EQ(Engine::Format("{0}", SecuredDouble(1500)), "1,5k");
    // Passing just a number format skips units and patterns and gives the plain double with all
    // the digits it needs, as the next line shows.
    EXPECT_EQ(SecuredDouble(1500).ToString(Engine::NumberFormatInfo::Invariant()), "1500");
    EXPECT_EQ(SecuredDouble(0.1 + 0.2).ToString(Engine::NumberFormatInfo::Invariant()), "0.30000000000000004");
}

TEST_F(SecuredDoubleTest, UnitStyles) {
    struct Case {
        int style;
        double value;
        SecuredDouble::Unit unit;
    };
    // Style 0 counts letter pairs in steps of three powers from 10^15: for 10^93, (93 - 15) / 3 =
    // 26, one full alphabet, so "ba"; for 10^306 it is 97 = 3 * 26 + 19, so "dt". Style 1 switches
    // at 10^15 to the exact exponent, which need not be a multiple of three. Style 2 ends with the
    // unit for 10^66, which covers values below 10^69.
    const Case cases[] = {
        {2, 0, {0, ""}},
        {2, 0.001, {0, ""}},
        {2, 999.999, {0, ""}},
        {2, 1000, {3, "k"}},
        {2, -1e6, {6, "m"}},
        {2, 1e36, {36, "u"}},
        {2, 9.99e68, {66, "Ce"}},
        {2, 1e69, {0, "(VeryBIG)"}},
        {2, Inf, {0, ""}},
        {2, NaN, {0, ""}},
        {0, 1e12, {12, "T"}},
        {0, 1e15, {15, "aa"}},
        {0, 1e18, {18, "ab"}},
        {0, 1e93, {93, "ba"}},
        {0, 1e306, {306, "dt"}},
        {1, 9e14, {12, "T"}},
        {1, 1e15, {15, "e15"}},
        {1, 2.5e16, {16, "e16"}},
        {1, 1e308, {308, "e308"}},
        {1, 0.5, {0, ""}},
    };
    for (const auto& c : cases) {
        SecuredDouble::SetUnit(c.style);
        EXPECT_EQ(SecuredDouble(c.value).FindUnit(), c.unit) << c.style << " " << c.value;
    }
    SecuredDouble::SetUnit(1);
    EXPECT_EQ(SecuredDouble(2.5e16).ToString(), "2.5e16");
    // An unknown style gives the names of style 2: 2.5e16 / 10^15 = 25, with the suffix q.
    SecuredDouble::SetUnit(7);
    EXPECT_EQ(SecuredDouble(2.5e16).ToString(), "25q");
}

}  // namespace
