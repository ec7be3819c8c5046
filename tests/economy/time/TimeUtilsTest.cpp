/*
 * Checks the time helpers the economy is built on: the current time in seconds and ticks,
 * conversions between ticks, seconds and DateTime, offsets within a day, and remaining-time texts.
 * The clock tests set the fixture's device clock and local offset first and then compare the
 * helpers with it. The other tests are plain tables of inputs and results. Comparisons are exact,
 * which works because the fractions used in the clock and span tests, such as .5 and .25, have an
 * exact binary form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "economy/time/TimeUtils.h"
#include "platform/runtime/DeviceClock.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::DeviceClock;
using Engine::TimeSpan;

class TimeUtilsTest : public TestSupport::EngineFixture {};

TEST_F(TimeUtilsTest, GameNowIsUnixTimeWhateverTheLocalOffset) {
    // Half an hour before Central Europe moves to summer time, at 01:00 UTC on this day.
    const DateTime utc(2024, 3, 31, 0, 30, 0, DateTimeKind::Utc);
    SetDeviceUtcNow(utc);
    const double unix = static_cast<double>(utc.ToUnixTimeSeconds());
    for (int offsetHours : {0, 1, 2, -5, 14}) {
        SCOPED_TRACE(offsetHours);
        // A summer-time switch or a trip changes the offset, never the game's clock.
        DeviceClock::SetLocalOffset(TimeSpan(offsetHours, 0, 0));
        EXPECT_EQ(TimeUtils::CurrentSeconds(), unix);
        EXPECT_EQ(TimeUtils::CurrentSecondsUtc(), unix);
        EXPECT_EQ(TimeUtils::CurrentTicks(), TimeUtils::CurrentTicksUtc());
    }
    DeviceClock::Advance(TimeSpan::FromSeconds(90.5));
    EXPECT_EQ(TimeUtils::CurrentSeconds(), unix + 90.5);
}

TEST_F(TimeUtilsTest, ConversionsAgreeWithTheClockAndInvertEachOther) {
    DeviceClock::SetLocalOffset(TimeSpan(3, 0, 0));
    const std::int64_t now = TimeUtils::CurrentTicks();
    const DateTime local = TimeUtils::TicksToDateTime(now);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local, DeviceClock::Now()) << "the device's local reading of the same instant";
    EXPECT_EQ(TimeUtils::DateTimeToTicks(local), now);
    EXPECT_EQ(TimeUtils::DateTimeToTicks(DeviceClock::UtcNow()), now);

    // 86400.25 seconds is one whole day plus 250 ms after the start of 1970.
    EXPECT_EQ(TimeUtils::SecondsToDateTime(86400.25), DateTime(1970, 1, 2, 0, 0, 0, 250));
    EXPECT_EQ(TimeUtils::SecondsToDateTime(86400.25).Kind(), DateTimeKind::Unspecified);
}

TEST_F(TimeUtilsTest, SecondsToTicksTruncatesAndSurvivesDamagedValues) {
    struct Case {
        double seconds;
        std::int64_t ticks;
    };
    // A tick is 100 ns, so -1.00000005 s is -10,000,000.5 ticks and loses its half, and 0.00000009
    // s is 0.9 of a tick and becomes 0. Values too large for 64 bits stop at the nearest limit.
    const std::vector<Case> cases = {
        {1.5, 15'000'000},
        {-1.00000005, -10'000'000},  // toward zero, not down
        {0.00000009, 0},
        {std::nan(""), 0},
        {1e300, std::numeric_limits<std::int64_t>::max()},
        {-1e300, std::numeric_limits<std::int64_t>::min()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtils::SecondsToTicks(c.seconds), c.ticks) << c.seconds;
    }
    EXPECT_EQ(TimeUtils::TicksToSeconds(25'000'000), 2.5);
}

TEST_F(TimeUtilsTest, SpansAndOffsetsWithinTheDay) {
    // The second argument is subtracted from the first, and the sign is kept: 50 million minus 20
    // million ticks is 3 s, while a later second argument gives a negative span.
    EXPECT_EQ(TimeUtils::TimespanSeconds(50'000'000, 20'000'000), 3.0);
    EXPECT_EQ(TimeUtils::TimespanHours(TimeSpan::TicksPerHour * 3, TimeSpan::TicksPerHour / 2), 2.5);
    EXPECT_EQ(TimeUtils::TimespanSeconds(0, 10'000'000), -1.0);

    const DateTime moment(2024, 6, 1, 13, 47, 25, 500);
    EXPECT_EQ(TimeUtils::DayOffset(moment), 13 * 3600 + 47 * 60 + 25.5);
    EXPECT_EQ(TimeUtils::HourOffset(moment), 47 * 60 + 25.5);
    EXPECT_EQ(TimeUtils::MinuteOffset(moment), 25.5);
}

TEST_F(TimeUtilsTest, RemainingTimeTexts) {
    struct Case {
        double seconds;
        const char* full;
        const char* withoutSeconds;
    };
    // Fractions are cut, not rounded, so 59.9 still reads 00:59. The last row has 5 * 24 + 7 = 127
    // hours.
    const std::vector<Case> cases = {
        {0, "00:00", "00min"},
        {59, "00:59", "00min"},
        {59.9, "00:59", "00min"},
        {125, "02:05", "02min"},
        {3600, "01:00:00", "01h:00min"},
        {3725, "01:02:05", "01h:02min"},
        {86399, "23:59:59", "23h:59min"},
        // A day or more keeps its hours past 24 (a wheel refill a day away is not "00:00").
        {86400, "24:00:00", "24h:00min"},
        {90000, "25:00:00", "25h:00min"},
        {90061, "25:01:01", "25h:01min"},
        {172800 + 59, "48:00:59", "48h:00min"},
        {5 * 86400 + 7 * 3600 + 8 * 60 + 9, "127:08:09", "127h:08min"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtils::FormatTimeSpan(c.seconds), c.full) << c.seconds;
        EXPECT_EQ(TimeUtils::FormatTimeSpanExcludeSecond(c.seconds), c.withoutSeconds) << c.seconds;
    }
}

}  // namespace
