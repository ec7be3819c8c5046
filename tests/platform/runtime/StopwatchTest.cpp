/*
 * Checks that a stopwatch adds up the time of its runs on a monotonic clock that the tests move by
 * hand, so no test really sleeps. The fixture puts that clock at 50 seconds before each test and
 * hands it back to the system afterwards. Each test starts or stops a watch, moves the clock and
 * compares the elapsed ticks or milliseconds, at 10,000 ticks to the millisecond.
 */
#include "platform/runtime/Stopwatch.h"

#include <gtest/gtest.h>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/DeviceClock.h"

using Engine::DateTime;
using Engine::DeviceClock;
using Engine::Stopwatch;
using Engine::TimeSpan;

namespace {

// Drives every stopwatch through the settable monotonic clock.
class StopwatchTest : public ::testing::Test {
protected:
    void SetUp() override { DeviceClock::SetMonotonicSeconds(50); }
    // The clock setting is static and outlives the fixture, so it has to be undone here or later
    // tests would run on a frozen clock.
    void TearDown() override { DeviceClock::UseSystemClock(); }
    static void Wait(double seconds) { DeviceClock::AdvanceMonotonic(TimeSpan::FromSeconds(seconds)); }
};

TEST_F(StopwatchTest, AccumulatesOnlyWhileRunning) {
    Stopwatch watch;
    EXPECT_FALSE(watch.IsRunning());
    Wait(3);
    EXPECT_EQ(watch.ElapsedTicks(), 0);

    watch.Start();
    Wait(1.5);
    EXPECT_TRUE(watch.IsRunning());
    EXPECT_EQ(watch.Elapsed(), TimeSpan::FromSeconds(1.5));
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1500);
    EXPECT_EQ(watch.ElapsedTicks(), 15'000'000);

    watch.Stop();
    Wait(2);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1500);

    // Starting again resumes the total: 1500 ms from the first run plus 250 ms, without the 2
    // seconds spent stopped.
    watch.Start();
    Wait(0.25);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1750);
}

TEST_F(StopwatchTest, RepeatedStartAndStopChangeNothing) {
    Stopwatch watch = Stopwatch::StartNew();
    EXPECT_TRUE(watch.IsRunning());
    Wait(1);
    watch.Start();  // must not restart the current run
    Wait(1);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 2000);
    watch.Stop();
    Wait(1);
    // A second Stop must not add the second that passed since the first one.
    watch.Stop();
    EXPECT_EQ(watch.ElapsedMilliseconds(), 2000);
}

TEST_F(StopwatchTest, ResetStopsAndRestartStartsFromZero) {
    Stopwatch watch = Stopwatch::StartNew();
    Wait(4);
    watch.Restart();
    EXPECT_TRUE(watch.IsRunning());
    // The 4 seconds already counted are dropped while the watch keeps running.
    EXPECT_EQ(watch.ElapsedTicks(), 0);
    Wait(0.5);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 500);

    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());
    Wait(1);
    EXPECT_EQ(watch.ElapsedTicks(), 0);
}

TEST_F(StopwatchTest, MillisecondsAreTruncated) {
    Stopwatch watch = Stopwatch::StartNew();
    // 19,999 ticks are 1.9999 ms, one tick short of 2, so rounding would show up as 2.
    DeviceClock::AdvanceMonotonic(TimeSpan(19'999));
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1);
    EXPECT_EQ(watch.ElapsedTicks(), 19'999);
}

TEST_F(StopwatchTest, WallClockChangesDoNotDisturbIt) {
    Stopwatch watch = Stopwatch::StartNew();
    DeviceClock::SetUtcNow(DateTime(2030, 1, 1));
    DeviceClock::Advance(TimeSpan::FromDays(-30));
    Wait(0.1);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 100);
}

TEST_F(StopwatchTest, AClockSetBelowTheStartCountsAsNoTime) {
    Stopwatch watch = Stopwatch::StartNew();
    Wait(2);
    watch.Stop();
    watch.Start();
    DeviceClock::SetMonotonicSeconds(10);  // below the second run's start at 52 s
    // The second run would measure 10 - 52 = -42 seconds; it counts as zero, leaving the 2 seconds
    // of the first run.
    EXPECT_EQ(watch.ElapsedMilliseconds(), 2000);
    watch.Stop();
    EXPECT_EQ(watch.ElapsedMilliseconds(), 2000);
}

}  // namespace
