// The pacing tool's measures over a hand-made run: the waits between purchases, the openings and
// the hourly growth that the day's pacing is judged by.
#include <gtest/gtest.h>

#include <vector>

#include "tools/pacing/PacingSimulation.h"

namespace {

using Pacing::Kind;
using Pacing::Purchase;

// Checks the measures of a pacing result against runs small enough to work out by hand, without
// playing a simulation. MadeRun sets the run's length and its purchases, At builds a single
// purchase, and the growth test fills the income series directly. The wait measures take their
// window in seconds, the hourly ones in hours counted from 0.
Pacing::Result MadeRun(std::int64_t seconds, std::vector<Purchase> purchases) {
    Pacing::Result r;
    r.seconds = seconds;
    r.purchases = std::move(purchases);
    return r;
}

Purchase At(std::int64_t second, Kind kind = Kind::Generator, bool fresh = false) {
    return Purchase{second, kind, "item", 1.0, fresh};
}

TEST(PacingMeasures, WaitsCountSecondsWithAPurchaseOnceAndTheOpenEndOfTheWindow) {
    // Three purchases at second 10 are one moment; 10 -> 40 -> 45 -> 100.
    const auto r = MadeRun(200, {At(10), At(10), At(10), At(40), At(45), At(100)});
    // The gaps are 40-10, 45-40 and 100-45. The first purchase ends no wait, so the stretch before
    // second 10 is missing.
    EXPECT_EQ(r.Waits(0, 200), (std::vector<std::int64_t>{30, 5, 55}));
    // The wait of 5 began at second 40, before the window, but ended at 45 inside it.
    EXPECT_EQ(r.Waits(41, 200), (std::vector<std::int64_t>{5, 55})) << "a wait belongs to the purchase that ends it";
    EXPECT_EQ(r.MedianWait(0, 200), 30);
    EXPECT_EQ(r.MedianWait(101, 200), 0) << "no purchase, no wait";
    EXPECT_EQ(r.LongestWait(0, 100), 55);
    EXPECT_EQ(r.LongestWait(0, 200), 100) << "nothing bought after second 100 until the end";
    // From 100 to 150 is only 50, so the closed gap of 55 stays the longest.
    EXPECT_EQ(r.LongestWait(0, 150), 55) << "the open stretch ends with the window";
}

TEST(PacingMeasures, TheWorstHourIsTheOneWithTheLongestMedianWait) {
    std::vector<Purchase> purchases;
    for (std::int64_t s = 0; s < 3600; s += 10) purchases.push_back(At(s));        // every 10 s
    for (std::int64_t s = 3600; s < 7200; s += 90) purchases.push_back(At(s));     // every 90 s
    // Three hours long with purchases in the first two, which leaves hour 2 empty.
    const auto r = MadeRun(3 * 3600, purchases);
    EXPECT_EQ(r.WorstHourlyMedianWait(0, 2), 90);
    EXPECT_EQ(r.WorstHourlyMedianWait(0, 1), 10);
    EXPECT_EQ(r.WorstHourlyMedianWait(0, 3), 3600) << "an hour without purchases waited all of it";
    EXPECT_EQ(r.WorstHourlyMedianWait(0, 5), 3600) << "hours past the run are not judged";
}

TEST(PacingMeasures, OpeningsAreNewGeneratorsAndAspectsOnly) {
    const auto r = MadeRun(10'000, {At(100, Kind::Generator, true), At(200, Kind::Booster, true), At(300, Kind::Generator),
                                At(4000, Kind::Aspect, true), At(5000, Kind::Room, true)});
    EXPECT_EQ(r.LongestWaitForOpening(0, 10'000), 6000) << "from 4000 to the end";
    // From 100 to 4000: the booster at 200 and the repeated generator at 300 do not interrupt it.
    EXPECT_EQ(r.LongestWaitForOpening(0, 4500), 3900);
    // Here the booster at 200 does count, which leaves 4000-200.
    EXPECT_EQ(r.LongestWaitForNew(0, 4500), 3800) << "a booster level is new, not an opening";
}

TEST(PacingMeasures, TheSlowestHourlyGrowthComparesEachHoursEndWithItsStart) {
    Pacing::Result r;
    // The extra second makes index 10800, the end of hour 2, exist.
    r.seconds = 3 * 3600 + 1;
    r.income.assign(static_cast<std::size_t>(r.seconds), 0.0);
    r.income[0] = 1.0;
    r.income[3600] = 4.0;
    r.income[7200] = 6.0;
    r.income[10800] = 12.0;
    // The hours grow by 4/1, 6/4 and 12/6; the smallest is 1.5.
    EXPECT_DOUBLE_EQ(*r.SlowestHourlyGrowth(0, 3), 1.5);
    EXPECT_DOUBLE_EQ(*r.SlowestHourlyGrowth(2, 3), 2.0);
    EXPECT_FALSE(r.SlowestHourlyGrowth(3, 5).has_value()) << "the run ends inside hour 3";
    r.income[3600] = 0.0;
    // A zero start gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(*r.SlowestHourlyGrowth(1, 2), 0.0) << "no income at the start of an hour is no growth";
}

}  // namespace
