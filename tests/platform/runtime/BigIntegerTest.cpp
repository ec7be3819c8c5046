/*
 * Checks arbitrary-precision integers through four ways in (double or float, Decimal, native
 * integers, text) and three ways out (text, double, 64-bit integer). Expected values beyond 64
 * bits are written as decimal strings, so many checks go through ToString and depend on its output
 * being canonical. Conversions and division share one rule: the fraction is dropped toward zero.
 * Failures are told apart by exception type, so callers can rely on which one they catch.
 */
#include "platform/runtime/BigInteger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Decimal.h"

namespace {

using Engine::BigInteger;

TEST(BigInteger, FromDoubleKeepsTheIntegerPart) {
    struct Case {
        double input;
        std::string text;
    };
    // Doubles near 2.5e15 are spaced 0.5 apart, so -2.5e15 - 0.5 is exact: truncation gives
    // -2500000000000000, where rounding down would end in 1. The 1.5e300 text is the exact binary
    // value of the double, not 15 followed by zeros.
    std::vector<Case> cases = {
        {2.9, "2"},
        {-2.9, "-2"},
        {0.5, "0"},
        {-0.0, "0"},
        {9007199254740993.0, "9007199254740992"},  // the double itself is 2^53
        {1e20, "100000000000000000000"},
        {1.5e300,
         "150000000000000007875714038280663037305670287166223873237378117326770368698336229367955706262067179606555666"
         "574932581726541378485304064586346718827718006047427258080138986370560674535069218213508905342985245619991762"
         "1678558451461320111979114170213741868888183230085264257173504208294580298189100810240"},
        {-2.5e15 - 0.5, "-2500000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BigInteger(c.input).ToString(), c.text) << c.input;
    }
    EXPECT_EQ(BigInteger(2.75f).ToString(), "2");
    // NaN and the infinities have no integer part, so construction throws instead of yielding a
    // number.
    EXPECT_THROW(BigInteger(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
    EXPECT_THROW(BigInteger(-std::numeric_limits<double>::infinity()), std::overflow_error);
}

TEST(BigInteger, FromDecimalTruncatesTowardZero) {
    using Engine::Decimal;
    // Rounding down would give -8 here.
    EXPECT_EQ(BigInteger(Decimal(-7.9)).ToString(), "-7");
    EXPECT_EQ(BigInteger(Decimal(0.999999999999999)).ToString(), "0");
    EXPECT_EQ(BigInteger(Decimal(20.0)).ToString(), "20");
    // Three words of all ones form the 96-bit value 2^96 - 1, the largest Decimal. Below, 5 in
    // bits 16 and up is the decimal scale: the same digits divided by 10^5 end in 439.50335, and
    // the fraction is cut, not rounded to 440.
    EXPECT_EQ(BigInteger(Decimal::FromBits(-1, -1, -1, 0)).ToString(), "79228162514264337593543950335");
    EXPECT_EQ(BigInteger(Decimal::FromBits(-1, -1, -1, 5 << 16)).ToString(), "792281625142643375935439");
}

TEST(BigInteger, ArithmeticTruncatesDivisionTowardZero) {
    struct Case {
        long long a, b;
        long long quotient, remainder;
    };
    // The remainder takes the sign of the dividend, so quotient * b + remainder == a holds: for -7
    // and 2, -3 * 2 + -1 = -7. Rounding down would give -4 and 1 instead.
    for (const auto& c : std::vector<Case>{{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {6, 3, 2, 0}}) {
        EXPECT_EQ(BigInteger(c.a) / BigInteger(c.b), BigInteger(c.quotient)) << c.a << "/" << c.b;
        EXPECT_EQ(BigInteger(c.a) % BigInteger(c.b), BigInteger(c.remainder)) << c.a << "%" << c.b;
    }
    EXPECT_THROW(BigInteger(1) / BigInteger(0), std::domain_error);
    EXPECT_THROW(BigInteger(1) % BigInteger(0), std::domain_error);

    BigInteger big = BigInteger::Parse("123456789012345678901234567890");
    // The 59-digit product is far beyond 128 bits, so carries must pass through several words.
    EXPECT_EQ((big * big).ToString(), "15241578753238836750495351562536198787501905199875019052100");
    EXPECT_EQ((big + BigInteger(10)).ToString(), "123456789012345678901234567900");
    EXPECT_EQ((BigInteger(5) - big).ToString(), "-123456789012345678901234567885");
    EXPECT_EQ((-big).Sign(), -1);
    EXPECT_EQ(BigInteger::Abs(-big), big);
}

TEST(BigInteger, PowAndItsLimits) {
    EXPECT_EQ(BigInteger::Pow(2, 100).ToString(), "1267650600228229401496703205376");
    // An odd exponent keeps the negative sign, exponent 0 gives 1, and a negative exponent throws
    // because the result would be a fraction.
    EXPECT_EQ(BigInteger::Pow(-3, 3), BigInteger(-27));
    EXPECT_EQ(BigInteger::Pow(7, 0), BigInteger(1));
    EXPECT_THROW(BigInteger::Pow(2, -1), std::out_of_range);
}

TEST(BigInteger, ComparisonAndMinMax) {
    BigInteger huge = BigInteger::Pow(10, 40);
    EXPECT_LT(BigInteger(-1), BigInteger(0));
    // 10^40 fits no 64-bit type, so these compare values of different lengths; for negatives the
    // longer magnitude is the smaller number.
    EXPECT_LT(-huge, BigInteger(std::numeric_limits<long long>::min()));
    EXPECT_GT(huge, BigInteger(std::numeric_limits<unsigned long long>::max()));
    EXPECT_EQ(BigInteger::Min(huge, BigInteger(3)), BigInteger(3));
    EXPECT_EQ(BigInteger::Max(huge, BigInteger(3)), huge);
}

TEST(BigInteger, ParseAcceptsOnlySignAndDigits) {
    struct Case {
        std::string text;
        bool ok;
        std::string canonical;
    };
    // Accepted text is normalised: leading zeros and a plus sign go, and "-0" becomes "0", so zero
    // has one spelling. Blanks are not trimmed.
    std::vector<Case> cases = {
        {"0", true, "0"},           {"-0", true, "0"},   {"+42", true, "42"}, {"-000123", true, "-123"},
        {"99999999999999999999999", true, "99999999999999999999999"},
        {"", false, ""},            {"-", false, ""},    {"12a", false, ""},  {" 1", false, ""},
        {"1 ", false, ""},          {"1.5", false, ""},  {"0x10", false, ""}, {"--1", false, ""},
    };
    for (const auto& c : cases) {
        auto parsed = BigInteger::TryParse(c.text);
        // ASSERT rather than EXPECT: it ends the test before an empty optional could be
        // dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(parsed->ToString(), c.canonical);
        }
    }
    EXPECT_THROW(BigInteger::Parse("abc"), std::invalid_argument);
}

TEST(BigInteger, ToDoubleRoundsToNearest) {
    // 2^53 + 1 lies halfway between 2^53 and 2^53 + 2 and goes down; 2^53 + 3 lies halfway between
    // 2^53 + 2 and 2^53 + 4 and goes up. Plain truncation would pass the first check and fail the
    // second.
    EXPECT_EQ(BigInteger::Parse("9007199254740993").ToDouble(), 9007199254740992.0);  // tie to even
    EXPECT_EQ(BigInteger::Parse("9007199254740995").ToDouble(), 9007199254740996.0);  // tie to even
    EXPECT_EQ(BigInteger::Parse("-12345").ToDouble(), -12345.0);
    // Beyond the double range the result is a signed infinity, not an exception, unlike ToInt64.
    EXPECT_EQ(BigInteger::Pow(10, 400).ToDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ((-BigInteger::Pow(10, 400)).ToDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(BigInteger(1e300).ToDouble(), 1e300);
}

TEST(BigInteger, ToInt64ChecksRange) {
    // The negative side reaches 2^63, one further than the positive side, so a single magnitude
    // limit for both signs would reject the minimum or let 2^63 through.
    EXPECT_EQ(BigInteger(std::numeric_limits<long long>::min()).ToInt64(), std::numeric_limits<long long>::min());
    EXPECT_EQ(BigInteger::Parse("9223372036854775807").ToInt64(), std::numeric_limits<long long>::max());
    EXPECT_THROW(BigInteger::Parse("9223372036854775808").ToInt64(), std::overflow_error);
    EXPECT_THROW(BigInteger::Parse("-9223372036854775809").ToInt64(), std::overflow_error);
}

}  // namespace
