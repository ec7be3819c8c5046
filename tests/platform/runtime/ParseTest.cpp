/*
 * Holds number parsing to tables of text, verdict and resulting value. The TryParse functions
 * return a bool and set the output to zero on failure, while the Parse functions throw
 * std::invalid_argument. Both are covered for 32-bit and 64-bit integers, float and double.
 * Symbols such as the decimal separator come from a NumberFormatInfo, with a default when none is
 * passed. The round-trip test formats values with FormatNumber and expects the same bits back.
 */
#include "platform/runtime/Parse.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/NumberFormatInfo.h"

namespace {

using Engine::NumberFormatInfo;

// One row of a parse table. A refused text has an expected value too, since failure also writes to
// the output.
template <class T>
struct ParseCase {
    // A view that owns nothing, so a text built at run time, such as manyDigits below, must
    // outlive the table.
    std::string_view text;
    bool ok;
    T expected;
};

TEST(ParseInteger, Int32AcceptsSignDigitsAndSurroundingWhiteSpace) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    // The limits are tested one step apart: 2147483647 fits and 2147483648 does not, while the
    // negative side reaches -2147483648. White space is allowed around the number but not inside
    // it, so "- 5" fails.
    const std::vector<ParseCase<std::int32_t>> cases = {
        {"42", true, 42},
        {"  -17\t\n", true, -17},
        {"+5", true, 5},
        {"007", true, 7},
        {"-0", true, 0},
        {"2147483647", true, kMax},
        {"-2147483648", true, kMin},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"- 5", false, 0},
        {"4 2", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"1,000", false, 0},
        {"--1", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no row expects, so an output left untouched by a failed parse shows
        // up.
        std::int32_t value = 123;
        EXPECT_EQ(Engine::TryParseInt32(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(ParseInteger, Int64CoversItsWholeRange) {
    // The lowest value has no positive counterpart in 64 bits. Reading the digits into a signed
    // number first and negating it afterwards would refuse a valid text.
    const std::vector<ParseCase<std::int64_t>> cases = {
        {"9223372036854775807", true, std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {" 638000000000000000 ", true, 638000000000000000},
        {"12a", false, 0},
    };
    for (const auto& c : cases) {
        std::int64_t value = 123;
        EXPECT_EQ(Engine::TryParseInt64(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(ParseFloating, DoubleTexts) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // A 1, then 400 zeros, then e-400 makes exactly 1. The digits alone exceed the range of a
    // double, so the range can be judged only once the exponent is applied.
    const std::string manyDigits = "1" + std::string(400, '0') + "e-400";
    // Overflow and underflow are treated differently: 1e309 is refused, while 1e-400 is accepted
    // as zero. Zero digits are accepted with any exponent size, as 0e99999999999 shows.
    const std::vector<ParseCase<double>> cases = {
        {"1.5", true, 1.5},
        {" -2.25 ", true, -2.25},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"00012.50", true, 12.5},
        {"1e3", true, 1000.0},
        {"2.5E-3", true, 0.0025},
        {"+1e+2", true, 100.0},
        {"0.1", true, 0.1},
        {"0.30000000000000004", true, 0.1 + 0.2},
        {"1.7976931348623157E+308", true, std::numeric_limits<double>::max()},
        {"4.9e-324", true, std::numeric_limits<double>::denorm_min()},
        {manyDigits, true, 1.0},
        {"1e-400", true, 0.0},
        {"0e99999999999", true, 0.0},
        {"Infinity", true, kInf},
        {"-Infinity", true, -kInf},
        {"+infinity", true, kInf},
        {"1e309", false, 0.0},
        {"-1e309", false, 0.0},
        {"1e99999999999999999999", false, 0.0},
        {"", false, 0.0},
        {".", false, 0.0},
        {"-", false, 0.0},
        {"e5", false, 0.0},
        {"1e", false, 0.0},
        {"1e+", false, 0.0},
        {"1.2.3", false, 0.0},
        {"1,5", false, 0.0},
        {"1,000.5", false, 0.0},
        {"0x1p3", false, 0.0},
        {"inf", false, 0.0},
        {"1 2", false, 0.0},
        {"NaNx", false, 0.0},
    };
    for (const auto& c : cases) {
        double value = 123.0;
        EXPECT_EQ(Engine::TryParseDouble(c.text, value), c.ok) << c.text;
        // Equality works for the infinities in the table. NaN equals nothing, not even itself, and
        // so has a test of its own.
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(ParseFloating, NaNAndSignedZero) {
    double value = 0.0;
    for (const std::string_view text : {"NaN", "nan", " NAN "}) {
        ASSERT_TRUE(Engine::TryParseDouble(text, value)) << text;
        EXPECT_TRUE(std::isnan(value)) << text;
    }
    ASSERT_TRUE(Engine::TryParseDouble("-1e-400", value));
    // -0.0 compares equal to 0.0, so only signbit shows that the sign of the text survived the
    // underflow.
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(std::signbit(value));
    ASSERT_TRUE(Engine::TryParseDouble("-0", value));
    EXPECT_TRUE(std::signbit(value));
}

TEST(ParseFloating, FloatRoundsToItsOwnPrecision) {
    // 16777217 is 2^24 + 1, halfway between two floats, and the tie goes to the even one,
    // 16777216. 3.5e38 would fit a double but lies beyond the largest float, so it is refused.
    // 1e-46 is less than half the smallest subnormal and becomes zero.
    const std::vector<ParseCase<float>> cases = {
        {"0.1", true, 0.1f},
        {"16777217", true, 16777216.0f},
        {"3.4028235e38", true, std::numeric_limits<float>::max()},
        {"1.4e-45", true, std::numeric_limits<float>::denorm_min()},
        {"1e-46", true, 0.0f},
        {"3.5e38", false, 0.0f},
        {"1e39", false, 0.0f},
        {"-Infinity", true, -std::numeric_limits<float>::infinity()},
        {"abc", false, 0.0f},
    };
    for (const auto& c : cases) {
        float value = 123.0f;
        EXPECT_EQ(Engine::TryParseFloat(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(ParseFloating, DeviceNumberFormatSymbols) {
    NumberFormatInfo info;
    // These symbols replace the default ones and do not add to them: the plain minus sign is
    // refused further down.
    info.decimalSeparator = ",";
    info.groupSeparator = ".";
    info.negativeSign = "~";
    info.nanSymbol = "n/a";

    double value = 0.0;
    EXPECT_TRUE(Engine::TryParseDouble("~1,5", value, info));
    EXPECT_EQ(value, -1.5);
    // The point is the group separator here, and grouped digits are refused just as 1,000.5 is
    // with the default symbols.
    EXPECT_FALSE(Engine::TryParseDouble("1.5", value, info));
    EXPECT_FALSE(Engine::TryParseDouble("-1,5", value, info));
    // The NaN symbol is matched without regard to case, also when it is a custom one.
    EXPECT_TRUE(Engine::TryParseDouble("N/A", value, info));
    EXPECT_TRUE(std::isnan(value));
    std::int32_t integer = 0;
    EXPECT_TRUE(Engine::TryParseInt32("~12", integer, info));
    EXPECT_EQ(integer, -12);
    float single = 0.0f;
    EXPECT_TRUE(Engine::TryParseFloat(" 2,25 ", single, info));
    EXPECT_EQ(single, 2.25f);
}

// The default text is the shortest that reads back: every finite value must survive the trip,
// in the invariant format and in one with other symbols.
TEST(ParseFloating, DefaultTextReadsBackToTheSameBits) {
    NumberFormatInfo device;
    device.decimalSeparator = ",";
    device.negativeSign = "~";
    // The fixed seed makes each run draw the same bit patterns, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    std::vector<double> doubles = {0.0, -0.0, 0.1, 1.0 / 3.0, 1e15, 123456789012345.67, 5e-324, 2.2250738585072014e-308,
                                   std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    for (int i = 0; i < 2000; ++i) {
        // Random bits, unlike random values from a range, spread over the whole exponent range.
        // Patterns that stand for infinity or NaN are left out.
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) {
            doubles.push_back(value);
        }
    }
    for (const double value : doubles) {
        // The cast gives both pointers the same const type, without which the type of the braced
        // list could not be deduced.
        for (const NumberFormatInfo* info : {&NumberFormatInfo::Invariant(), static_cast<const NumberFormatInfo*>(&device)}) {
            const std::string text = Engine::FormatNumber(value, "R", *info);
            double back = 0.0;
            ASSERT_TRUE(Engine::TryParseDouble(text, back, *info)) << text;
            // Bits are compared because == would let 0.0 pass for -0.0.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value)) << text;
        }
    }
    for (int i = 0; i < 2000; ++i) {
        // The inner cast keeps the low 32 bits of a 64-bit draw, enough for one float.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = Engine::FormatNumber(value);
        float back = 0.0f;
        ASSERT_TRUE(Engine::TryParseFloat(text, back)) << text;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
    }
}

TEST(ParseOrThrow, ThrowsInvalidArgumentNamingTheText) {
    EXPECT_EQ(Engine::ParseInt32(" 12 "), 12);
    EXPECT_EQ(Engine::ParseInt64("-5"), -5);
    EXPECT_EQ(Engine::ParseFloat("0.5"), 0.5f);
    EXPECT_EQ(Engine::ParseDouble("1e2"), 100.0);
    EXPECT_THROW(Engine::ParseInt64("9223372036854775808"), std::invalid_argument);
    EXPECT_THROW(Engine::ParseFloat("1e39"), std::invalid_argument);
    EXPECT_THROW(Engine::ParseDouble(""), std::invalid_argument);
    try {
        Engine::ParseInt32("dialog");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        // The quotes are part of the search, so the message must set the refused text apart from
        // its own words.
        EXPECT_NE(std::string(error.what()).find("\"dialog\""), std::string::npos) << error.what();
    }
}

}  // namespace
