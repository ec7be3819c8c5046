/*
 * Pins down a time span held as a signed 64-bit count of ticks, ten million to the second. The
 * tests go from splitting ticks into components and totals, through building spans from fractional
 * amounts or whole units, to checked arithmetic and text. Most are tables of cases run in a loop,
 * with a trace naming the failing row. Extreme tick values recur because the negative range
 * reaches one tick further than the positive one.
 */
#include "platform/runtime/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using Engine::TimeSpan;

namespace {

// Both are 64-bit, so products such as 3'723 * Second, about 37 billion, do not overflow an int.
constexpr std::int64_t Second = TimeSpan::TicksPerSecond;
constexpr std::int64_t Ms = TimeSpan::TicksPerMillisecond;

// Only two totals are listed per row; the loop derives the others from them, such as days as
// totalMinutes / 1440.
struct ComponentCase {
    std::int64_t ticks;
    int days, hours, minutes, seconds, milliseconds;
    double totalSeconds;
    double totalMinutes;
};

// Components are what is left after the larger units are taken out: 90,061 s is 86,400 + 3,600 +
// 60 + 1, so one of each. The sign goes on every nonzero part, making -90 s minus 1 minute and
// minus 30 seconds. A single negative tick has zero components but still a nonzero total.
TEST(TimeSpanComponents, ComponentsAreTruncatedAndCarryTheSign) {
    const std::vector<ComponentCase> cases = {
        {0, 0, 0, 0, 0, 0, 0.0, 0.0},
        {90'061 * Second + 5 * Ms, 1, 1, 1, 1, 5, 90'061.005, 90'061.005 / 60},
        {-90 * Second, 0, 0, -1, -30, 0, -90.0, -1.5},
        {15'000'000, 0, 0, 0, 1, 500, 1.5, 0.025},
        {-1, 0, 0, 0, 0, 0, -1e-7, -1e-7 / 60},
        {-(2 * TimeSpan::TicksPerDay + 3 * TimeSpan::TicksPerHour), -2, -3, 0, 0, 0, -183'600.0,
         -3'060.0},
        {INT64_MAX, 10'675'199, 2, 48, 5, 477, 922'337'203'685.4775807, 15'372'286'728.091293},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        const TimeSpan span(c.ticks);
        EXPECT_EQ(span.Days(), c.days);
        EXPECT_EQ(span.Hours(), c.hours);
        EXPECT_EQ(span.Minutes(), c.minutes);
        EXPECT_EQ(span.Seconds(), c.seconds);
        EXPECT_EQ(span.Milliseconds(), c.milliseconds);
        EXPECT_DOUBLE_EQ(span.TotalSeconds(), c.totalSeconds);
        EXPECT_DOUBLE_EQ(span.TotalMinutes(), c.totalMinutes);
        EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), c.totalSeconds * 1000);
        EXPECT_DOUBLE_EQ(span.TotalHours(), c.totalMinutes / 60);
        EXPECT_DOUBLE_EQ(span.TotalDays(), c.totalMinutes / 1440);
    }
}

// EXPECT_EQ is deliberate here: EXPECT_DOUBLE_EQ accepts a few units in the last place and would
// miss the error described below.
TEST(TimeSpanComponents, TotalSecondsIsAnExactDivisionOfTicks) {
    // Multiplying by a rounded reciprocal of 10^7 would give 1.5000000000000002 here.
    EXPECT_EQ(TimeSpan(15'000'000).TotalSeconds(), 1.5);
    EXPECT_EQ(TimeSpan(36'000'000'000).TotalHours(), 1.0);
}

struct FromCase {
    const char* name;
    // A plain function pointer is enough because the factories are static, so one table can cover
    // all five units.
    TimeSpan (*make)(double);
    double amount;
    std::int64_t expectedTicks;
};

// Amounts are rounded to whole milliseconds before becoming ticks: -1.0004 s is -1000.4 ms, so
// -1000 ms or -10,000,000 ticks. A half moves away from zero, so -0.5 ms gives -1 ms. The rounding
// also absorbs binary fractions: a third of a day comes out at exactly 28,800 s.
TEST(TimeSpanFromAmounts, RoundToTheNearestMillisecondHalvesAwayFromZero) {
    const std::vector<FromCase> cases = {
        {"0.0004 s", &TimeSpan::FromSeconds, 0.0004, 0},
        {"1.5 s", &TimeSpan::FromSeconds, 1.5, 15'000'000},
        {"59.9 s", &TimeSpan::FromSeconds, 59.9, 599'000'000},
        {"-1.0004 s", &TimeSpan::FromSeconds, -1.0004, -10'000'000},
        {"0.5 ms", &TimeSpan::FromMilliseconds, 0.5, Ms},
        {"-0.5 ms", &TimeSpan::FromMilliseconds, -0.5, -Ms},
        {"1.4999 ms", &TimeSpan::FromMilliseconds, 1.4999, Ms},
        {"-2.25 min", &TimeSpan::FromMinutes, -2.25, -135 * Second},
        {"1.5 h", &TimeSpan::FromHours, 1.5, 5'400 * Second},
        {"0.5 d", &TimeSpan::FromDays, 0.5, 43'200 * Second},
        {"1/3 d", &TimeSpan::FromDays, 1.0 / 3.0, 28'800 * Second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.make(c.amount).Ticks(), c.expectedTicks);
    }
}

TEST(TimeSpanFromAmounts, RejectNotANumberAndAmountsOutOfRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(TimeSpan::FromSeconds(nan), std::invalid_argument);
    EXPECT_THROW(TimeSpan::FromDays(nan), std::invalid_argument);
    EXPECT_THROW(TimeSpan::FromDays(1e300), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromHours(-1e300), std::out_of_range);
    // Infinity counts as out of range, unlike NaN, which is an invalid argument.
    EXPECT_THROW(TimeSpan::FromMilliseconds(inf), std::out_of_range);
    // The largest span is a little over 10,675,199 days, so that whole number fits and the next
    // one does not.
    EXPECT_THROW(TimeSpan::FromDays(10'675'200), std::out_of_range);
    EXPECT_NO_THROW(TimeSpan::FromDays(10'675'199));
}

// Three arguments are hours, minutes and seconds; a fourth puts days in front, and a fifth adds
// milliseconds at the end. Units may exceed their usual range or differ in sign: 25 hours carry
// into 1 day and 1 hour, and 1 s with -1500 ms is -500 ms.
TEST(TimeSpanConstruction, WholeUnitsAddUpAndOverflowThrows) {
    EXPECT_EQ(TimeSpan(1, 2, 3).Ticks(), 3'723 * Second);
    EXPECT_EQ(TimeSpan(1, 0, 0, 0).Ticks(), TimeSpan::TicksPerDay);
    EXPECT_EQ(TimeSpan(0, 25, 0, 0).Days(), 1);
    EXPECT_EQ(TimeSpan(0, 25, 0, 0).Hours(), 1);
    EXPECT_EQ(TimeSpan(0, 0, 0, 1, -1500).Ticks(), -500 * Ms);
    // This many days is far beyond 64 bits of ticks, so the sum must be checked rather than left
    // to wrap.
    EXPECT_THROW(TimeSpan(2'147'483'647, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(TimeSpan(-2'147'483'647, 0, 0, 0), std::out_of_range);
}

TEST(TimeSpanArithmetic, SumsDifferencesAndNegationCheckOverflow) {
    const TimeSpan a = TimeSpan::FromSeconds(90);
    const TimeSpan b = TimeSpan::FromSeconds(30);
    EXPECT_EQ(a + b, TimeSpan::FromMinutes(2));
    EXPECT_EQ(b - a, TimeSpan::FromMinutes(-1));
    EXPECT_EQ(-a, TimeSpan::FromSeconds(-90));
    EXPECT_EQ((b - a).Duration(), TimeSpan::FromMinutes(1));
    TimeSpan c = a;
    c += b;
    c -= TimeSpan::FromSeconds(120);
    EXPECT_EQ(c, TimeSpan::Zero());

    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::out_of_range);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), std::out_of_range);
    // The minimum has no positive counterpart in 64 bits, so both negation and Duration must
    // throw. The maximum negates without trouble, to one tick above the minimum.
    EXPECT_THROW(-TimeSpan::MinValue(), std::out_of_range);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), std::out_of_range);
    EXPECT_EQ(-TimeSpan::MaxValue(), TimeSpan(INT64_MIN + 1));
}

TEST(TimeSpanArithmetic, OrderFollowsTicks) {
    EXPECT_LT(TimeSpan::FromSeconds(-1), TimeSpan::Zero());
    EXPECT_LT(TimeSpan::MinValue(), TimeSpan::FromDays(-1));
    EXPECT_GT(TimeSpan::MaxValue(), TimeSpan::FromDays(1));
    EXPECT_NE(TimeSpan(1), TimeSpan(2));
}

struct TextCase {
    std::int64_t ticks;
    const char* format;
    const char* expected;
};

// The c, t and T forms agree: two-digit fields, days only when there are some, and a fraction of
// seven digits or none. The g form shortens, so 5,000,000 ticks print as .5 and hours lose their
// leading zero, while G always writes days and seven digits. The minimum must print too, although
// its magnitude does not fit in a signed 64-bit integer.
TEST(TimeSpanText, StandardForms) {
    const std::int64_t dayAndABit = 90'061 * Second + 5 * Ms;
    const std::vector<TextCase> cases = {
        {0, "", "00:00:00"},
        {dayAndABit, "", "1.01:01:01.0050000"},
        {dayAndABit, "c", "1.01:01:01.0050000"},
        {-90 * Second, "", "-00:01:30"},
        {1, "t", "00:00:00.0000001"},
        {3'723 * Second, "T", "01:02:03"},
        {INT64_MAX, "", "10675199.02:48:05.4775807"},
        {INT64_MIN, "", "-10675199.02:48:05.4775808"},
        {dayAndABit, "g", "1:1:01:01.005"},
        {3'723 * Second, "g", "1:02:03"},
        {-(3'723 * Second + 5'000'000), "g", "-1:02:03.5"},
        {3'723 * Second, "G", "0:01:02:03.0000000"},
        {-dayAndABit, "G", "-1:01:01:01.0050000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " / " + std::to_string(c.ticks));
        EXPECT_EQ(TimeSpan(c.ticks).ToString(c.format), c.expected);
    }
}

// Each doubled backslash is one in the format, and it makes the next character literal. A lone
// letter would be read as a standard form, so %h marks it as custom. Repeating a letter pads with
// zeros, but F drops trailing zeros: 10,000,001 ticks have 00 as their first two decimals, so FF
// prints nothing and only the literal point remains.
TEST(TimeSpanText, CustomForms) {
    const std::vector<TextCase> cases = {
        {3'723 * Second, "hh\\:mm\\:ss", "01:02:03"},
        {90'061 * Second, "hh\\:mm\\:ss", "01:01:01"},  // days are not part of hh
        {-3'723 * Second, "hh\\:mm\\:ss", "01:02:03"},  // custom forms print the magnitude
        {-3'600 * Second, "\\-hh\\:mm", "-01:00"},
        {125 * Second, "mm\\:ss", "02:05"},
        {3'723 * Second, "%h", "1"},
        {TimeSpan::TicksPerDay, "%d", "1"},
        {90'000 * Second, "d\\.hh", "1.01"},
        {3 * TimeSpan::TicksPerDay, "dddd", "0003"},
        {10'050'000, "ss\\.fff", "01.005"},
        {15'000'000, "ss\\.FFF", "01.5"},
        {10'000'001, "s\\.fffffff", "1.0000001"},
        {10'000'001, "s\\.FF", "1."},
        {125 * Second, "'in 'm' min'", "in 2 min"},
        {125 * Second, "\"in \"m", "in 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(TimeSpan(c.ticks).ToString(c.format), c.expected);
    }
}

// A format that cannot be read is returned as the text instead of throwing. Besides unescaped
// separators, this covers too many repeats of a letter, such as three h or eight f, an unclosed
// quote, and a backslash or percent sign with nothing after it.
TEST(TimeSpanText, BadFormatsComeBackUnchanged) {
    const std::vector<std::string> formats = {
        "hh:mm",      // ':' must be escaped
        "hh mm",      // and so must a space
        "h",          // a single letter is a standard form, and h is none
        "x", "%", "%%", "hhh", "mmm", "sss", "ddddddddd", "ffffffff", "FFFFFFFF",
        "'open", "hh\\", "h%",
    };
    const TimeSpan span = TimeSpan::FromSeconds(3'723);
    for (const auto& format : formats) {
        SCOPED_TRACE(format);
        EXPECT_EQ(span.ToString(format), format);
    }
}

}  // namespace
