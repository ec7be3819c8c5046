/*
 * Fixes the exact text and rounding of number, duration and clock helpers, mostly through tables
 * of inputs and expected results. Short number formats come in two forms that differ on purpose in
 * these tables: doubles are rounded, big integers are cut. Time values are counted in ticks of 100
 * nanoseconds. Tests that need a known time set the process-wide device clock and must hand it
 * back to the system clock before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/text/StringUtils.h"
#include "foundation/text/TimeInterval.h"
#include "foundation/text/TolvaneTimeUtils.h"
#include "platform/runtime/BigInteger.h"
#include "platform/runtime/DeviceClock.h"
#include "tests/support/LogCapture.h"

using Engine::BigInteger;
using Tolvane::StringUtils;
using Tolvane::TimeUtils;

namespace {

// Gives exact values far beyond the range of a double, which the suffix table needs for exponents
// up to 707.
BigInteger PowerOfThousand(int e) { return BigInteger::Pow(BigInteger(1000), e); }

TEST(StringUtils, ShortFormatOfDoubles) {
    struct Case {
        double d;
        int maxDecimal;
        const char* expected;
    };
    // The suffix is chosen before rounding, so 999999 becomes 999.999K and then "1000K", not "1M".
    // Halves go to even: 2500 without decimals is 2.5 and prints "2K". A tiny negative value that
    // rounds to zero loses its minus sign.
    const Case cases[] = {
        {0.0, 2, "0"},           {999, 2, "999"},           {999.999, 2, "1000"},       {1000, 2, "1K"},
        {1500, 2, "1.5K"},       {1050000, 2, "1.05M"},     {12345678, 2, "12.35M"},    {-2000, 2, "-2K"},
        {1e15, 2, "1a"},         {1e18, 2, "1b"},           {999999, 2, "1000K"},       {-0.001, 2, "0"},
        {1234.5678, 0, "1K"},    {2500, 0, "2K"},           {1234567, 3, "1.235M"},     {1e12, 2, "1T"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::ShortFormat(c.d, c.maxDecimal), c.expected) << c.d;
    // In the pattern, {0} is the number and {1} the suffix, which lets a caller put text between
    // them.
    EXPECT_EQ(StringUtils::ShortFormat(1500.0, 2, "{0} {1}!"), "1.5 K!");
    EXPECT_EQ(StringUtils::ShortFormat(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(StringUtils::ShortFormat(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_THROW(StringUtils::ShortFormat(1.0, 16), std::invalid_argument);
    EXPECT_THROW(StringUtils::ShortFormat(1.0, -1), std::invalid_argument);
}

TEST(StringUtils, SuffixLettersCountLikeColumnNames) {
    struct Case {
        int e;
        const char* suffix;
    };
    // After K, M, B and T the letters start at 5: 26 single letters end at 30, and 676 pairs run
    // from 31 to 706. 707 therefore needs three letters.
    const Case cases[] = {{0, ""},    {1, "K"},   {2, "M"},   {3, "B"},   {4, "T"},    {5, "a"},   {30, "z"},
                          {31, "aa"}, {32, "ab"}, {56, "az"}, {57, "ba"}, {706, "zz"}, {707, "aaa"}};
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::ShortFormat(PowerOfThousand(c.e)), std::string("1") + c.suffix) << c.e;
    }
}

TEST(StringUtils, ShortFormatOfBigIntegersCutsDigits) {
    struct Case {
        long long d;
        int maxDecimal;
        const char* expected;
    };
    // Digits past the limit are dropped, then trailing zeros go: 1999999 gives "1.99M", and
    // 1000999 gives 1.00, printed as "1M". A negative digit count acts as zero here, whereas the
    // double form throws.
    const Case cases[] = {
        {1234567, 0, "1M"},    {1234567, 2, "1.23M"}, {1050000, 2, "1.05M"}, {1200000, 2, "1.2M"},
        {1999999, 2, "1.99M"}, {1000999, 2, "1M"},    {999, 2, "999"},       {-1500, 2, "-1.5K"},
        {1000500, 3, "1M"},    {1005000, 3, "1.005M"}, {0, 2, "0"},          {-999, 0, "-999"},
        {1500, -4, "1K"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::ShortFormat(BigInteger(c.d), c.maxDecimal), c.expected) << c.d;
}

TEST(StringUtils, Ordinals) {
    struct Case {
        int i;
        const char* expected;
    };
    // 11, 12 and 13 take "th" in spite of their last digit, and so do 111 and 112. Zero and
    // negative numbers get no ending.
    const Case cases[] = {{0, "0"},      {-3, "-3"},    {1, "1st"},    {2, "2nd"},    {3, "3rd"},
                          {4, "4th"},    {11, "11th"},  {12, "12th"},  {13, "13th"},  {21, "21st"},
                          {101, "101st"}, {111, "111th"}, {112, "112th"}, {1002, "1002nd"}};
    for (const auto& c : cases) EXPECT_EQ(StringUtils::ToOrdinals(c.i), c.expected);
}

TEST(StringUtils, RomanNumerals) {
    struct Case {
        int n;
        const char* expected;
    };
    const Case cases[] = {{0, ""}, {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"}, {1994, "MCMXCIV"},
                          {3999, "MMMCMXCIX"}};
    for (const auto& c : cases) EXPECT_EQ(StringUtils::ToRoman(c.n), c.expected) << c.n;
    // Zero gives empty text, but values outside 0..3999 throw. The catch block is needed because
    // EXPECT_THROW would check only the type, not the message.
    for (int bad : {4000, -1}) {
        try {
            StringUtils::ToRoman(bad);
            ADD_FAILURE() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "insert value betwheen 1 and 3999");
        }
    }
}

TEST(StringUtils, EditDistance) {
    struct Case {
        const char* source;
        const char* target;
        int expected;
    };
    // The last pair costs two replacements, one for each accented letter. Counted in UTF-8 bytes,
    // where each of those letters takes two, the distance would be 4.
    const Case cases[] = {{"flaw", "lawn", 2}, {"", "abc", 3}, {"abc", "", 3}, {"", "", 0}, {"Abc", "abc", 1},
                          {"kitten", "sitting", 3}, {"\xC3\xA9t\xC3\xA9", "ete", 2}};  // é is one unit
    for (const auto& c : cases) EXPECT_EQ(StringUtils::LevenshteinDistance(c.source, c.target), c.expected);
}

// The digests are fixed by the SHA-256 standard; the lower-case hex letters are the part a caller
// comparing strings depends on.
TEST(StringUtils, FastHashIsLowerCaseSha256) {
    EXPECT_EQ(StringUtils::FastHash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(StringUtils::FastHash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(StringUtils::FastHash("abc"), StringUtils::FastHash("abc"));
}

TEST(TimeUtils, UnitsString) {
    const std::int64_t sec = Tolvane::TimeInterval::tps;
    struct Case {
        std::int64_t ticks;
        int maxUnits;
        const char* expected;
    };
    // 90061 seconds is 86400 + 3600 + 60 + 1, one of each unit, and maxUnits keeps the largest
    // ones. Units that are zero are left out, anything under a second gives empty text, and a
    // negative duration puts a minus on each part.
    const Case cases[] = {
        {90061 * sec, 2, "1d 1h"}, {90061 * sec, 4, "1d 1h 1m 1s"}, {3600 * sec, 2, "1h"}, {61 * sec, 2, "1m 1s"},
        {sec / 2, 2, ""},          {-90 * sec, 2, "-1m -30s"},      {86400 * sec, 2, "1d"}, {90061 * sec, 0, ""},
        {3661 * sec, 1, "1h"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeUtils::UnitsString(c.ticks, c.maxUnits), c.expected) << c.ticks;
}

TEST(TimeUtils, ConversionsTrimAndHoursText) {
    EXPECT_EQ(TimeUtils::TickToSecond(25'000'000), 2.5);
    EXPECT_EQ(TimeUtils::HourToTick(1.5), 54'000'000'000);
    EXPECT_EQ(TimeUtils::MinuteToTick(2), 1'200'000'000);
    EXPECT_EQ(TimeUtils::SecondToTick(0.0004), 0);  // whole milliseconds
    // 0.6 ms rounds to one millisecond, which is 10,000 ticks, while 0.4 ms rounds to none.
    EXPECT_EQ(TimeUtils::SecondToTick(0.0006), 10'000);

    const Engine::DateTime local(2024, 3, 5, 10, 47, 12, Engine::DateTimeKind::Local);
    const Engine::DateTime trimmed = TimeUtils::Trim(local, Tolvane::TimeInterval::Hour.ticks);
    // The expected value is built without a kind and still compares equal, so the kind has to be
    // checked separately.
    EXPECT_EQ(trimmed, Engine::DateTime(2024, 3, 5, 10, 0, 0));
    EXPECT_EQ(trimmed.Kind(), Engine::DateTimeKind::Local);
    EXPECT_EQ(TimeUtils::Trim(local, Tolvane::TimeInterval::Day.ticks), Engine::DateTime(2024, 3, 5));
    // Trimming works in multiples of the given step, and a step of zero has no multiples.
    EXPECT_THROW(TimeUtils::Trim(local, 0), std::invalid_argument);

    struct Case {
        double seconds;
        const char* expected;
    };
    // Hours do not wrap at 24: 442985 is 123 * 3600 + 185, and 185 seconds is 03:05. Seconds are
    // rounded after the minutes are split off, so 59.5 shows as 60 without carrying.
    const Case cases[] = {{3725, "01:02:05"}, {0, "00:00:00"}, {442'985, "123:03:05"}, {59.5, "00:00:60"}, {61.4, "00:01:01"}};
    for (const auto& c : cases) EXPECT_EQ(TimeUtils::HoursDisplayTime(c.seconds), c.expected) << c.seconds;
}

TEST(TimeUtils, CurrentTimeReadsTheDeviceClock) {
    Engine::DeviceClock::SetUtcNow(Engine::DateTime(2030, 1, 2, 3, 4, 5, Engine::DateTimeKind::Utc));
    EXPECT_EQ(TimeUtils::CurrentTime(), Engine::DateTime(2030, 1, 2, 3, 4, 5));
    EXPECT_EQ(TimeUtils::CurrentTime().Kind(), Engine::DateTimeKind::Utc);
    EXPECT_EQ(TimeUtils::CurrentTicks(), Engine::DateTime(2030, 1, 2, 3, 4, 5).Ticks());
    // The fixed time would otherwise stay in force for tests that run later in the same process.
    Engine::DeviceClock::UseSystemClock();
}

TEST(QuickStopwatch, StopAndPrintLogsTheWholeMilliseconds) {
    TestSupport::LogCapture log;
    Engine::DeviceClock::SetMonotonicSeconds(100.0);
    auto watch = TimeUtils::BeginStopwatch("load");
    // At 10,000 ticks per millisecond this is just short of 1235, so a rounded result would differ
    // from the cut one.
    Engine::DeviceClock::AdvanceMonotonic(Engine::TimeSpan(12'349'999));  // 1234.9999 ms
    EXPECT_EQ(watch.StopAndPrint(), 1234);
    Engine::DeviceClock::AdvanceMonotonic(Engine::TimeSpan::FromSeconds(5));
    EXPECT_EQ(watch.sw.ElapsedMilliseconds(), 1234);  // stopped
    // Restored before the ASSERT below, which leaves the test at once when it fails.
    Engine::DeviceClock::UseSystemClock();
    ASSERT_EQ(log.Messages(Engine::LogLevel::Info).size(), 1u);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Info)[0], "<color=#808080>Stopwatch: </color>load took 1234 ms");
}

TEST(TimeInterval, NamedUnits) {
    using Tolvane::TimeInterval;
    EXPECT_EQ(TimeInterval::Sec.ticks, TimeInterval::tps);
    EXPECT_EQ(TimeInterval::Day.ticks, 24 * TimeInterval::Hour.ticks);
    EXPECT_EQ(TimeInterval::Month.ticks, 30 * TimeInterval::Day.ticks);
    // A year is 365.25 days. Multiplying by 4 gives 1461 whole days and keeps the comparison in
    // integers.
    EXPECT_EQ(TimeInterval::Year.ticks * 4, 1461 * TimeInterval::Day.ticks);
    EXPECT_EQ(TimeInterval::Day.abbr, "D");
    EXPECT_EQ(TimeInterval::Ms.name, "millisecond");
}

}  // namespace
