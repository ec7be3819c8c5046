/*
 * DeviceClock is a process-wide clock with a wall time, a local offset and a monotonic time, and
 * these tests check how each is read, frozen, moved and released. With nothing set, it follows the
 * system; setting or advancing the wall time freezes it at a value that moves only by hand. The
 * monotonic time is set apart from the wall time and tells its listeners about changes. Because
 * the settings are static, each test leaves them to the fixture to undo. The last tests cover
 * steady system readings and reads from another thread.
 */
#include "platform/runtime/DeviceClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::DeviceClock;
using Engine::TimeSpan;

namespace {

// The clock outlives each test, so the teardown returns it to the system clock even when an
// assertion ended the test early; otherwise a frozen time would leak into the next one.
class DeviceClockTest : public ::testing::Test {
protected:
    void TearDown() override { DeviceClock::UseSystemClock(); }
};

// The reading is bracketed by two system readings. Milliseconds are cut off on each side in the
// same way, so equal values are allowed.
TEST_F(DeviceClockTest, SystemClockReadsTheMachineTime) {
    const auto before = std::chrono::system_clock::now();
    const DateTime utc = DeviceClock::UtcNow();
    const auto after = std::chrono::system_clock::now();
    const auto toMs = [](std::chrono::system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    };
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_GE(utc.ToUnixTimeMilliseconds(), toMs(before));
    EXPECT_LE(utc.ToUnixTimeMilliseconds(), toMs(after));

    const DateTime local = DeviceClock::Now();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // The two clock reads happen at slightly different moments, so the difference can miss the
    // offset by a little; one second of slack covers that.
    const TimeSpan shift = local - DeviceClock::UtcNow();
    EXPECT_LE((shift - DeviceClock::LocalOffset()).Duration(), TimeSpan::FromSeconds(1));
}

// At offset +2 hours, 23:00 UTC on 28 February 2024 is 01:00 on the 29th. Adding 25 hours gives
// midnight on 1 March, and taking off two days gives midnight on 28 February.
TEST_F(DeviceClockTest, SetFreezesAndAdvanceMovesEitherWay) {
    DeviceClock::SetLocalOffset(TimeSpan(2, 0, 0));
    DeviceClock::SetUtcNow(DateTime(2024, 2, 28, 23, 0, 0, DateTimeKind::Utc));
    const DateTime first = DeviceClock::UtcNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(DeviceClock::UtcNow().Ticks(), first.Ticks());
    EXPECT_EQ(DeviceClock::Now(), DateTime(2024, 2, 29, 1, 0, 0));
    // Comparing two DateTime values ignores their kind, so the kind needs a check of its own.
    EXPECT_EQ(DeviceClock::Now().Kind(), DateTimeKind::Local);

    DeviceClock::Advance(TimeSpan::FromHours(25));
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2024, 3, 1, 0, 0, 0));
    DeviceClock::Advance(TimeSpan::FromDays(-2));  // the user sets the device time back
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2024, 2, 28, 0, 0, 0));
}

TEST_F(DeviceClockTest, SetTakesLocalMomentsAsLocalAndOthersAsUtc) {
    // The offset is set first because it is used to turn the local moment into UTC: 9:00 at -3
    // hours is 12:00 UTC. The moment without a kind is taken as UTC, so local time becomes 6:00.
    DeviceClock::SetLocalOffset(TimeSpan(-3, 0, 0));
    DeviceClock::SetUtcNow(DateTime(2024, 1, 1, 9, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2024, 1, 1, 12, 0, 0));
    DeviceClock::SetUtcNow(DateTime(2024, 1, 1, 9, 0, 0));
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2024, 1, 1, 9, 0, 0));
    EXPECT_EQ(DeviceClock::Now(), DateTime(2024, 1, 1, 6, 0, 0));
}

// Advancing starts from the current system time and stops the clock there. The upper bound leaves
// five seconds for a slow machine.
TEST_F(DeviceClockTest, AdvancingARunningClockFreezesItAtNow) {
    const DateTime before = DeviceClock::UtcNow();
    DeviceClock::Advance(TimeSpan::FromDays(1));
    const DateTime moved = DeviceClock::UtcNow();
    EXPECT_GE(moved - before, TimeSpan::FromDays(1));
    EXPECT_LT(moved - before, TimeSpan::FromDays(1) + TimeSpan::FromSeconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(DeviceClock::UtcNow(), moved);
}

// Two days past 31 December 9999 is beyond the range of DateTime; the new time must be worked out
// before anything is stored, so that a throw changes nothing.
TEST_F(DeviceClockTest, AFailedAdvanceLeavesTheClockAsItWas) {
    DeviceClock::SetUtcNow(DateTime(9999, 12, 31, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_THROW(DeviceClock::Advance(TimeSpan::FromDays(2)), std::out_of_range);
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime(9999, 12, 31));
}

// Fourteen hours is still accepted in both directions, one tick more is not. Refused values leave
// the last accepted offset of -14 hours, and a fixed offset applies to any date, here one in 1990.
TEST_F(DeviceClockTest, LocalOffsetIsLimitedToFourteenHours) {
    EXPECT_NO_THROW(DeviceClock::SetLocalOffset(TimeSpan(14, 0, 0)));
    EXPECT_NO_THROW(DeviceClock::SetLocalOffset(TimeSpan(-14, 0, 0)));
    EXPECT_THROW(DeviceClock::SetLocalOffset(TimeSpan(14, 0, 0) + TimeSpan(1)), std::out_of_range);
    EXPECT_THROW(DeviceClock::SetLocalOffset(TimeSpan(-15, 0, 0)), std::out_of_range);
    EXPECT_EQ(DeviceClock::LocalOffset(), TimeSpan(-14, 0, 0));
    EXPECT_EQ(DeviceClock::LocalOffsetAt(DateTime(1990, 7, 1, 0, 0, 0, DateTimeKind::Utc)),
              TimeSpan(-14, 0, 0));
}

TEST_F(DeviceClockTest, UseSystemClockUndoesEverySetting) {
    DeviceClock::SetUtcNow(DateTime(2001, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    DeviceClock::SetLocalOffset(TimeSpan(9, 0, 0));
    DeviceClock::SetMonotonicSeconds(1e6);
    DeviceClock::UseSystemClock();
    EXPECT_GT(DeviceClock::UtcNow().Year(), 2001);
    EXPECT_LT(DeviceClock::MonotonicSeconds(), 1e6);
    EXPECT_EQ(DeviceClock::LocalOffset(), DeviceClock::LocalOffsetAt(DeviceClock::UtcNow()));
}

TEST_F(DeviceClockTest, MonotonicClockIsSettableAndIndependentOfTheWallClock) {
    DeviceClock::SetMonotonicSeconds(100);
    EXPECT_EQ(DeviceClock::MonotonicSeconds(), 100.0);
    // A tick is 100 nanoseconds, so 100 seconds are 1,000,000,000 ticks.
    EXPECT_EQ(DeviceClock::MonotonicTicks(), 1'000'000'000);
    DeviceClock::AdvanceMonotonic(TimeSpan::FromMilliseconds(1500));
    EXPECT_EQ(DeviceClock::MonotonicSeconds(), 101.5);

    // Setting the wall clock and moving it back 400 days must leave the monotonic time at 101.5.
    DeviceClock::SetUtcNow(DateTime(2030, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    DeviceClock::Advance(TimeSpan::FromDays(-400));
    EXPECT_EQ(DeviceClock::MonotonicSeconds(), 101.5);

    // The monotonic clock refuses to go back even by one tick. NaN is a bad argument, while 1e300
    // seconds is a number too large to hold in ticks. None of these may disturb the current value.
    EXPECT_THROW(DeviceClock::AdvanceMonotonic(TimeSpan(-1)), std::invalid_argument);
    EXPECT_THROW(DeviceClock::SetMonotonicSeconds(std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
    EXPECT_THROW(DeviceClock::SetMonotonicSeconds(1e300), std::out_of_range);
    EXPECT_EQ(DeviceClock::MonotonicSeconds(), 101.5);
}

TEST_F(DeviceClockTest, HandMadeMonotonicChangesAreAnnouncedAfterTheyTookEffect) {
    std::vector<double> seen;  // the clock as each listener call read it; NaN: running
    // The listener reads the clock inside the call, so a recorded 10 or 12 proves that the new
    // value was in place before the announcement.
    const int id = DeviceClock::AddMonotonicListener([&seen] {
        seen.push_back(DeviceClock::MonotonicFrozen() ? DeviceClock::MonotonicSeconds()
                                                      : std::numeric_limits<double>::quiet_NaN());
    });
    DeviceClock::UseSystemClock();
    EXPECT_TRUE(seen.empty()) << "a running clock that stays running is no change";
    DeviceClock::SetMonotonicSeconds(10);
    DeviceClock::AdvanceMonotonic(TimeSpan::FromSeconds(2));
    DeviceClock::SetUtcNow(DateTime(2030, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_THROW(DeviceClock::AdvanceMonotonic(TimeSpan(-1)), std::invalid_argument);
    ASSERT_EQ(seen.size(), 2u) << "the wall clock and a refused change are not announced";
    EXPECT_EQ(seen[0], 10.0);
    EXPECT_EQ(seen[1], 12.0);
    DeviceClock::UseSystemClock();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(std::isnan(seen[2])) << "announced once running again";
    // The listener holds a reference to a local vector and must go before the test ends: the
    // teardown releases the monotonic clock set below and would announce that to a listener still
    // registered.
    DeviceClock::RemoveMonotonicListener(id);
    DeviceClock::SetMonotonicSeconds(20);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(DeviceClockTest, SystemMonotonicClockNeverRunsBack) {
    std::int64_t last = DeviceClock::MonotonicTicks();
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t now = DeviceClock::MonotonicTicks();
        // Two reads may fall in the same tick, so equal values are accepted.
        ASSERT_GE(now, last);
        last = now;
    }
    const double start = DeviceClock::MonotonicSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The sleep lasts at least 20 milliseconds; the bound of 19 leaves room for rounding.
    EXPECT_GE(DeviceClock::MonotonicSeconds() - start, 0.019);
}

TEST_F(DeviceClockTest, ReadersOnOtherThreadsSeeOnlyWholeSettings) {
    // The clock synchronisation worker reads the clock while the main thread moves it; every
    // value it sees must be one the main thread set, paired with the offset set with it.
    const DateTime start(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    DeviceClock::SetLocalOffset(TimeSpan(1, 0, 0));
    DeviceClock::SetUtcNow(start);
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!done.load()) {
            const DateTime utc = DeviceClock::UtcNow();
            const DateTime local = DeviceClock::Now();
            // Problems are counted in an atomic and checked after the join, so the reader itself
            // makes no test assertions.
            if (utc < start || utc > start + TimeSpan::FromSeconds(2000)) bad.fetch_add(1);
            // Start, offset and each step are whole seconds, so a leftover fraction means a mixed
            // or half-written value was read.
            if ((local - start).Ticks() % TimeSpan::TicksPerSecond != 0) bad.fetch_add(1);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        DeviceClock::Advance(TimeSpan::FromSeconds(1));
        DeviceClock::AdvanceMonotonic(TimeSpan::FromSeconds(1));
    }
    // The flag has to be set before the join, since the reader loops until it sees it.
    done.store(true);
    reader.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(DeviceClock::UtcNow(), start + TimeSpan::FromSeconds(2000));
}

}  // namespace
