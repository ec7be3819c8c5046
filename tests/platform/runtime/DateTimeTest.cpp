/*
 * Checks a date type that counts 100-nanosecond ticks from 0001-01-01 and carries a kind: UTC,
 * local or unspecified. The tests go from fields to ticks and back, then through calendar
 * arithmetic, Unix time, local conversion and text formatting. Equality looks at ticks alone, so
 * kinds are compared separately wherever they matter. The device clock's offset is shared state:
 * the fixture sets it to zero before a test, and tests that need another offset set it before
 * converting or formatting.
 */
#include "platform/runtime/DateTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/DeviceClock.h"

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::DayOfWeek;
using Engine::DeviceClock;
using Engine::TimeSpan;

namespace {

// Conversions read the device clock's offset: each test fixes it and puts the clock back.
class DateTimeTest : public ::testing::Test {
protected:
    // A zero offset makes results independent of the time zone of the machine running the tests.
    void SetUp() override { DeviceClock::SetLocalOffset(TimeSpan::Zero()); }
    // The offset is global to the process, so leaving it fixed would affect tests that run
    // afterwards.
    void TearDown() override { DeviceClock::UseSystemClock(); }
};

// One moment given both as calendar fields and as a tick count, with the weekday and day of year
// that follow from it.
struct CivilCase {
    int year, month, day, hour, minute, second;
    std::int64_t ticks;
    DayOfWeek dayOfWeek;
    int dayOfYear;
};

TEST_F(DateTimeTest, CalendarFieldsMatchTicks) {
    // Ticks are days since 0001-01-01 times 864,000,000,000, plus the time of day: 1970-01-01 is
    // day 719,162, which gives 621,355,968,000,000,000. March 1 is day 60 in 1900 (31 + 28 + 1),
    // whereas in 2000 day 60 is already February 29.
    const std::vector<CivilCase> cases = {
        {1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {2000, 2, 29, 23, 59, 59, 630'874'655'990'000'000, DayOfWeek::Tuesday, 60},
        {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000, DayOfWeek::Thursday, 1},
        {2024, 12, 31, 12, 0, 0, 638'712'432'000'000'000, DayOfWeek::Tuesday, 366},
        {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000, DayOfWeek::Friday, 365},
        {1900, 3, 1, 0, 0, 0, 599'317'056'000'000'000, DayOfWeek::Thursday, 60},  // 1900 not leap
        {2100, 2, 28, 0, 0, 0, 662'430'528'000'000'000, DayOfWeek::Sunday, 59},
        {1600, 12, 31, 0, 0, 0, 504'910'368'000'000'000, DayOfWeek::Sunday, 366},  // 1600 leap
        {2023, 6, 15, 10, 47, 12, 638'224'228'320'000'000, DayOfWeek::Thursday, 166},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        // Both directions are tested against the table rather than against each other, so matching
        // errors in the two conversions cannot cancel out.
        const DateTime built(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(built.Ticks(), c.ticks);
        const DateTime fromTicks(c.ticks);
        EXPECT_EQ(fromTicks.Year(), c.year);
        EXPECT_EQ(fromTicks.Month(), c.month);
        EXPECT_EQ(fromTicks.Day(), c.day);
        EXPECT_EQ(fromTicks.Hour(), c.hour);
        EXPECT_EQ(fromTicks.Minute(), c.minute);
        EXPECT_EQ(fromTicks.Second(), c.second);
        EXPECT_EQ(fromTicks.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(fromTicks.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(fromTicks.Date(), DateTime(c.year, c.month, c.day));
        EXPECT_EQ(fromTicks.TimeOfDay(), TimeSpan(c.hour, c.minute, c.second));
    }
}

TEST_F(DateTimeTest, EveryDayOfALeapCycleSurvivesTheTicksRoundTrip) {
    // Walk four years day by day (plus the century and 400-year boundaries) and rebuild each date
    // from its fields: a slip in the cycle arithmetic shows up as a mismatch on some day.
    for (const int startYear : {1, 1896, 1996, 2096, 9995}) {
        // The time of day is not midnight, so the walk also shows that AddDays leaves hours down
        // to milliseconds alone.
        DateTime day(startYear, 1, 1, 13, 14, 15, 16);
        int expectedDayOfYear = 1;
        // The last start year, 9995, stops on reaching 9999-01-01, so AddDays never runs past the
        // largest date.
        while (day.Year() < startYear + 4) {
            const DateTime rebuilt(day.Year(), day.Month(), day.Day(), day.Hour(), day.Minute(),
                                   day.Second(), day.Millisecond());
            ASSERT_EQ(rebuilt.Ticks(), day.Ticks()) << day.ToString("o");
            ASSERT_EQ(day.DayOfYear(), expectedDayOfYear) << day.ToString("o");
            const DateTime next = day.AddDays(1);
            // Adding 6 modulo 7 steps one weekday back without going negative: when the next day
            // is 0, (0 + 6) % 7 = 6.
            ASSERT_EQ((static_cast<int>(next.DayOfWeek()) + 6) % 7, static_cast<int>(day.DayOfWeek()));
            // The day count restarts at 1 when the year changes, so a leap year has to reach 366
            // first.
            expectedDayOfYear = next.Year() == day.Year() ? expectedDayOfYear + 1 : 1;
            day = next;
        }
    }
}

TEST_F(DateTimeTest, LeapYearsAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
        int february;
    };
    // Years divisible by 100 are leap years only if 400 divides them too: 2000 is, 1900 and 2100
    // are not.
    for (const Case c : {Case{2023, false, 28}, Case{2024, true, 29}, Case{1900, false, 28},
                         Case{2000, true, 29}, Case{2100, false, 28}, Case{4, true, 29}}) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap);
        EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.february);
    }
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
    EXPECT_THROW(DateTime::DaysInMonth(2023, 13), std::out_of_range);
    // The calendar starts at year 1; year 0 is rejected instead of being treated as a multiple of
    // 400.
    EXPECT_THROW(DateTime::IsLeapYear(0), std::out_of_range);
}

TEST_F(DateTimeTest, ImpossibleDatesAndTimesAreRejected) {
    // Fields out of range throw and are not carried over: February 29 of 2023 does not become
    // March 1, and hour 24 does not become midnight of the next day.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 4, 31), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2020, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2020, 1, 0), std::out_of_range);
    EXPECT_THROW(DateTime(2020, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(2020, 1, 1, 0, 60, 0), std::out_of_range);
    EXPECT_THROW(DateTime(2020, 1, 1, 0, 0, -1), std::out_of_range);
    EXPECT_THROW(DateTime(2020, 1, 1, 0, 0, 0, 1000), std::out_of_range);
    // The tick constructor has its own limits, 0 to MaxTicks inclusive. MaxTicks is the last tick
    // of year 9999, hence seven nines in the fraction.
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
    EXPECT_EQ(DateTime(DateTime::MaxTicks).ToString("o"), "9999-12-31T23:59:59.9999999");
}

// A start date, a signed number of months and the date that must result.
struct MonthCase {
    DateTime start;
    int months;
    DateTime expected;
};

TEST_F(DateTimeTest, AddMonthsClampsToTheTargetMonthAndKeepsTheTime) {
    // The month is moved first and the day is then cut to that month's length. For 2020-05-31
    // minus 37 months, 2020 * 12 + 4 - 37 = 24207, which is 2017 * 12 + 3, so April 2017, and day
    // 31 becomes 30.
    const std::vector<MonthCase> cases = {
        {DateTime(2023, 1, 31, 10, 47, 12), 1, DateTime(2023, 2, 28, 10, 47, 12)},
        {DateTime(2024, 1, 31, 10, 47, 12), 1, DateTime(2024, 2, 29, 10, 47, 12)},
        {DateTime(2023, 3, 31), -1, DateTime(2023, 2, 28)},
        {DateTime(2023, 12, 15), 1, DateTime(2024, 1, 15)},
        {DateTime(2024, 1, 15), -1, DateTime(2023, 12, 15)},
        {DateTime(2020, 1, 1), -13, DateTime(2018, 12, 1)},
        {DateTime(2020, 5, 31), -37, DateTime(2017, 4, 30)},
        {DateTime(2020, 12, 31), 12, DateTime(2021, 12, 31)},
        {DateTime(2020, 6, 30), 0, DateTime(2020, 6, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.ToString("o") + " + " + std::to_string(c.months));
        EXPECT_EQ(c.start.AddMonths(c.months), c.expected);
    }
}

TEST_F(DateTimeTest, AddYearsMovesLeapDaysToTheEndOfFebruary) {
    const DateTime leapDay(2024, 2, 29, 8, 0, 0, DateTimeKind::Utc);
    // The day is clamped only when the target year has no February 29: 2025 gives the 28th, while
    // 2028 and 1924 keep the 29th. The expected dates have no UTC kind, which equality ignores, so
    // the kind is checked on its own below.
    EXPECT_EQ(leapDay.AddYears(1), DateTime(2025, 2, 28, 8, 0, 0));
    EXPECT_EQ(leapDay.AddYears(4), DateTime(2028, 2, 29, 8, 0, 0));
    EXPECT_EQ(leapDay.AddYears(-100), DateTime(1924, 2, 29, 8, 0, 0));
    EXPECT_EQ(leapDay.AddYears(1).Kind(), DateTimeKind::Utc);
}

TEST_F(DateTimeTest, CalendarArithmeticOutsideTheRangeThrows) {
    EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
    EXPECT_THROW(DateTime(1, 1, 15).AddMonths(-1), std::out_of_range);
    // These amounts exceed the whole span of the calendar, 10,000 years or 120,000 months, in
    // either direction.
    EXPECT_THROW(DateTime(2000, 1, 1).AddMonths(120'001), std::out_of_range);
    EXPECT_THROW(DateTime(2000, 1, 1).AddYears(8000), std::out_of_range);
    EXPECT_THROW(DateTime(2000, 1, 1).AddYears(-10'001), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
    // With amounts this extreme the range has to be tested without forming an overflowing sum:
    // MaxTicks + INT64_MAX does not fit a signed 64-bit integer, and INT64_MIN has no positive
    // counterpart to negate to.
    EXPECT_THROW(DateTime::MinValue().AddTicks(INT64_MIN), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(INT64_MAX), std::out_of_range);
    // 1e10 days are 8.64e21 ticks, more than a 64-bit integer holds, so the amount must be
    // rejected before it is converted.
    EXPECT_THROW(DateTime(2000, 1, 1).AddDays(1e10), std::out_of_range);
    EXPECT_THROW(DateTime(2000, 1, 1).Add(TimeSpan::MaxValue()), std::out_of_range);
    // NaN is neither too large nor too small, so it is reported as an invalid argument instead of
    // out of range.
    EXPECT_THROW(DateTime(2000, 1, 1).AddDays(std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
}

// The result is computed while the table is built; the name identifies the row when a check fails.
struct AddCase {
    const char* name;
    DateTime result;
    DateTime expected;
};

TEST_F(DateTimeTest, AddingAmountsRoundsToWholeMilliseconds) {
    const DateTime base(2023, 1, 31, 23, 0, 0);
    // Fractional amounts are rounded to a whole millisecond, with halves going away from zero:
    // 0.0004 s is 0.4 ms and adds nothing, while -0.5 ms subtracts a full millisecond. AddTicks
    // takes an exact count and is not rounded.
    const std::vector<AddCase> cases = {
        {"0.0004 s", base.AddSeconds(0.0004), base},
        {"1.5 s", base.AddSeconds(1.5), DateTime(base.Ticks() + 15'000'000)},
        {"-0.5 ms", base.AddMilliseconds(-0.5), DateTime(base.Ticks() - TimeSpan::TicksPerMillisecond)},
        {"0.5 min", base.AddMinutes(0.5), DateTime(2023, 1, 31, 23, 0, 30)},
        {"1 day", base.AddDays(1), DateTime(2023, 2, 1, 23, 0, 0)},
        {"-1.5 days", base.AddDays(-1.5), DateTime(2023, 1, 30, 11, 0, 0)},
        {"-24 h over a leap day", DateTime(2024, 3, 1).AddHours(-24), DateTime(2024, 2, 29)},
        {"1 tick", base.AddTicks(1), DateTime(base.Ticks() + 1)},
        {"span", base + TimeSpan(1, 0, 0), DateTime(2023, 2, 1)},
        {"minus span", base - TimeSpan(23, 0, 0), DateTime(2023, 1, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.Ticks(), c.expected.Ticks());
    }
}

TEST_F(DateTimeTest, DifferencesAndComparisonsIgnoreTheKind) {
    const DateTime utc(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local(2024, 3, 1, 0, 0, 0, DateTimeKind::Local);
    // Equal ticks are equal values even when the kinds differ; nothing is converted before
    // comparing.
    EXPECT_EQ(utc, local);
    // The difference is two days because 2024 has a February 29 in between; swapping the operands
    // only changes the sign.
    EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 28), TimeSpan::FromDays(2));
    EXPECT_EQ(DateTime(2024, 2, 28) - DateTime(2024, 3, 1), TimeSpan::FromDays(-2));
    EXPECT_LT(DateTime(2024, 2, 28), local);
    EXPECT_EQ(DateTime::SpecifyKind(utc, DateTimeKind::Local).Kind(), DateTimeKind::Local);
    // Arithmetic and Date() carry the kind of their source over to the result.
    EXPECT_EQ(utc.AddDays(1).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.Date().Kind(), DateTimeKind::Local);
}

// A signed count of seconds from 1970-01-01 and the UTC date it stands for.
struct UnixCase {
    std::int64_t seconds;
    DateTime utc;
};

TEST_F(DateTimeTest, UnixSecondsRoundTrip) {
    // The last two rows are the ends of the supported range: -62,135,596,800 is -719,162 days of
    // 86,400 seconds, which is 0001-01-01, and the other is the last second of year 9999.
    const std::vector<UnixCase> cases = {
        {0, DateTime(1970, 1, 1)},
        {1'700'000'000, DateTime(2023, 11, 14, 22, 13, 20)},
        {-1, DateTime(1969, 12, 31, 23, 59, 59)},
        {-62'135'596'800, DateTime(1, 1, 1)},
        {253'402'300'799, DateTime(9999, 12, 31, 23, 59, 59)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const DateTime moment = DateTime::FromUnixTimeSeconds(c.seconds);
        EXPECT_EQ(moment, c.utc);
        EXPECT_EQ(moment.Kind(), DateTimeKind::Utc);
        EXPECT_EQ(moment.ToUnixTimeSeconds(), c.seconds);
        EXPECT_EQ(moment.ToUnixTimeMilliseconds(), c.seconds * 1000);
    }
    // One second beyond either end throws; the millisecond form has the same upper limit.
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(253'402'300'800), std::out_of_range);
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(-62'135'596'801), std::out_of_range);
    EXPECT_THROW(DateTime::FromUnixTimeMilliseconds(253'402'300'800'000), std::out_of_range);
}

TEST_F(DateTimeTest, UnixCountsRoundDownBeforeTheEpochAndConvertLocalValues) {
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1'700'000'000'123).Millisecond(), 123);
    // One millisecond before the epoch is 23:59:59.999 of the previous day, so the fields must
    // borrow from the date instead of showing a negative part.
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1), DateTime(1969, 12, 31, 23, 59, 59, 999));
    const DateTime halfBefore = DateTime(1970, 1, 1).AddMilliseconds(-500);
    // Half a second before the epoch belongs to second -1. Truncating toward zero would give 0 and
    // merge it with the first second after the epoch; the single tick below rounds down to -1 ms
    // in the same way.
    EXPECT_EQ(halfBefore.ToUnixTimeSeconds(), -1);
    EXPECT_EQ(halfBefore.ToUnixTimeMilliseconds(), -500);
    EXPECT_EQ(DateTime(1970, 1, 1).AddTicks(-1).ToUnixTimeMilliseconds(), -1);

    DeviceClock::SetLocalOffset(TimeSpan(2, 0, 0));
    // Only a local value has the offset removed: 02:00 at +2 hours is the epoch itself. UTC and
    // unspecified values count as they stand, 2 * 3600 = 7200.
    EXPECT_EQ(DateTime(1970, 1, 1, 2, 0, 0, DateTimeKind::Local).ToUnixTimeSeconds(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1, 2, 0, 0, DateTimeKind::Utc).ToUnixTimeSeconds(), 7'200);
    EXPECT_EQ(DateTime(1970, 1, 1, 2, 0, 0).ToUnixTimeSeconds(), 7'200);
}

// toLocal chooses the direction; the expected kind is a separate field because comparing dates
// does not cover it.
struct ConversionCase {
    const char* name;
    DateTime input;
    bool toLocal;
    DateTime expected;
    DateTimeKind expectedKind;
};

TEST_F(DateTimeTest, LocalAndUniversalConversionsUseTheDeviceOffset) {
    DeviceClock::SetLocalOffset(TimeSpan(5, 30, 0));
    // An unspecified value is taken to be in the other zone, so both directions shift it: toward
    // local 00:00 becomes 05:30, toward UTC 02:00 becomes 20:30 of the day before. A value already
    // of the target kind is not shifted again. Where the offset would leave the calendar's range,
    // the result stops at its end instead of throwing.
    const std::vector<ConversionCase> cases = {
        {"utc to local", DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc), true,
         DateTime(2024, 1, 1, 5, 30, 0), DateTimeKind::Local},
        {"unspecified taken as utc", DateTime(2024, 1, 1), true, DateTime(2024, 1, 1, 5, 30, 0),
         DateTimeKind::Local},
        {"local stays", DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Local), true, DateTime(2024, 1, 1),
         DateTimeKind::Local},
        {"local to utc", DateTime(2024, 1, 1, 5, 30, 0, DateTimeKind::Local), false,
         DateTime(2024, 1, 1), DateTimeKind::Utc},
        {"unspecified taken as local", DateTime(2024, 1, 1, 2, 0, 0), false,
         DateTime(2023, 12, 31, 20, 30, 0), DateTimeKind::Utc},
        {"utc stays", DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc), false, DateTime(2024, 1, 1),
         DateTimeKind::Utc},
        {"clamped at the top", DateTime(DateTime::MaxTicks, DateTimeKind::Utc), true,
         DateTime::MaxValue(), DateTimeKind::Local},
        {"clamped at the bottom", DateTime(0, DateTimeKind::Local), false, DateTime::MinValue(),
         DateTimeKind::Utc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTime result = c.toLocal ? c.input.ToLocalTime() : c.input.ToUniversalTime();
        EXPECT_EQ(result.Ticks(), c.expected.Ticks());
        EXPECT_EQ(result.Kind(), c.expectedKind);
    }
}

// A format string and the text it must produce from the one date shared by the table.
struct TextCase {
    const char* format;
    const char* expected;
};

TEST_F(DateTimeTest, StandardAndCustomTexts) {
    DeviceClock::SetLocalOffset(TimeSpan(5, 30, 0));
    // 12 ms are 120,000 ticks, so with 34 more the fraction is .0120034, which shows both leading
    // zeros and all seven digits.
    const DateTime value = DateTime(2024, 3, 5, 7, 8, 9, 12).AddTicks(34);  // a Tuesday
    // A single letter selects a standard format, so "%" is needed to use one letter as a custom
    // field: "d" is the whole date, "%d" only the day. Lowercase f prints a fixed number of
    // digits, cut rather than rounded, while F drops trailing zeros. The kind is unspecified, so
    // "o" and K add no suffix and "u" and "r" do not shift the time, yet z still prints the device
    // offset.
    const std::vector<TextCase> cases = {
        {"", "03/05/2024 07:08:09"},
        {"G", "03/05/2024 07:08:09"},
        {"g", "03/05/2024 07:08"},
        {"d", "03/05/2024"},
        {"D", "Tuesday, 05 March 2024"},
        {"f", "Tuesday, 05 March 2024 07:08"},
        {"F", "Tuesday, 05 March 2024 07:08:09"},
        {"M", "March 05"},
        {"Y", "2024 March"},
        {"o", "2024-03-05T07:08:09.0120034"},
        {"s", "2024-03-05T07:08:09"},
        {"t", "07:08"},
        {"T", "07:08:09"},
        {"u", "2024-03-05 07:08:09Z"},
        {"r", "Tue, 05 Mar 2024 07:08:09 GMT"},
        {"yyyy-MM-dd", "2024-03-05"},
        {"HH:mm", "07:08"},
        {"ddd d MMM yy", "Tue 5 Mar 24"},
        {"%d", "5"},
        {"%M", "3"},
        {"yyyyy", "02024"},
        {"ss.fffffff", "09.0120034"},
        {"ss.FFF", "09.012"},
        {"ss.ff", "09.01"},
        {"'Day' dd", "Day 05"},
        {"\\d dd", "d 05"},
        {"\"quoted \\\"\" yyyy", "quoted \" 2024"},
        {"h:mm tt", "7:08 AM"},
        {"yyyy gg", "2024 A.D."},
        {"dd/MM HH:mm:ss zzz", "05/03 07:08:09 +05:30"},
        {"HH z", "07 +5"},
        {"HH zz", "07 +05"},
        {"yyyy-MM-ddK", "2024-03-05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(value.ToString(c.format), c.expected);
    }
}

TEST_F(DateTimeTest, TextsThatDependOnKindOrHour) {
    DeviceClock::SetLocalOffset(TimeSpan(-8, 0, 0));
    const DateTime utc(2024, 3, 5, 19, 5, 0, DateTimeKind::Utc);
    const DateTime local(2024, 3, 5, 19, 5, 0, DateTimeKind::Local);
    // The round-trip form shows the kind in its suffix: Z for UTC, the device offset for local,
    // nothing for unspecified.
    EXPECT_EQ(utc.ToString("o"), "2024-03-05T19:05:00.0000000Z");
    EXPECT_EQ(local.ToString("o"), "2024-03-05T19:05:00.0000000-08:00");
    // A UTC value prints a zero offset even though the device is set to -8 hours.
    EXPECT_EQ(utc.ToString("zzz"), "+00:00");
    EXPECT_EQ(local.ToString("%z"), "-8");
    // The UTC forms convert a local value first.
    EXPECT_EQ(local.ToString("u"), "2024-03-06 03:05:00Z");
    // 19:05 at -8 hours is 03:05 UTC of the next day, so the weekday and date change along with
    // the hour.
    EXPECT_EQ(local.ToString("r"), "Wed, 06 Mar 2024 03:05:00 GMT");
    EXPECT_EQ(local.ToString("U"), "Wednesday, 06 March 2024 03:05:00");
    EXPECT_EQ(utc.ToString("U"), "Tuesday, 05 March 2024 19:05:00");
    EXPECT_EQ(utc.ToString("h:mm tt"), "7:05 PM");
    // On the 12-hour clock both hour 0 and hour 12 print as 12, and only the AM or PM mark
    // separates them; a single t prints just its first letter.
    EXPECT_EQ(DateTime(2024, 3, 5, 0, 30, 0).ToString("hh t"), "12 A");
    EXPECT_EQ(DateTime(2024, 3, 5, 12, 30, 0).ToString("hh tt"), "12 PM");
    // A whole second drops the empty fraction together with its point.
    EXPECT_EQ(utc.ToString("HH:mm:ss.FFF"), "19:05:00");
}

TEST_F(DateTimeTest, BadFormatsComeBackUnchanged) {
    const DateTime value(2024, 3, 5, 7, 8, 9);
    // Formatting does not throw on a malformed format but returns the format text itself. The rows
    // cover an unknown single letter, a percent sign with no usable field after it, an unclosed
    // quote, a trailing backslash, and eight fraction digits where ticks provide seven.
    for (const std::string format : {"q", "%", "%%", "'open", "HH\\", "ffffffff", "ss.FFFFFFFF", "yyyy%"}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(value.ToString(format), format);
    }
}

}  // namespace
