/*
 * Checks the closed formulas for bulk prices and affordable level counts. Two price curves are
 * covered: linear, a + b*k, and geometric, a * b^k, where k is the level being left. Bulk prices
 * are compared with slow sums that add one level at a time. Counts are mostly judged by the price
 * function itself: a count is right when its price fits the money and the price of one more level
 * does not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "economy/items/UpgradeUtils.h"

namespace {

using Vesk::SecuredDouble;

// The sum of a + b*k for k = cur .. cur + count - 1, one level at a time.
double LinearSum(double a, double b, std::int32_t cur, std::int32_t count) {
    double sum = 0.0;
    for (std::int32_t k = cur; k < cur + count; ++k) sum += a + b * k;
    return sum;
}

// The first term is a * b^cur, not a: with a = 3, b = 2 and cur = 4 it is 48.
double GeometricSum(double a, double b, std::int32_t cur, std::int32_t count) {
    double sum = 0.0;
    for (std::int32_t k = cur; k < cur + count; ++k) sum += a * std::pow(b, k);
    return sum;
}

// The largest count whose charged price fits: the reference the closed forms must meet.
std::int64_t LinearMaxByPrices(double a, double b, std::int32_t cur, double money, double discount) {
    // Counts up from 0, so the result is never negative. The loop ends only once the price passes
    // money, so it needs a positive discount and prices that keep adding up.
    std::int64_t n = 0;
    while (UpgradeUtils::GetBulkCost_Linear(a, b, cur, static_cast<std::int32_t>(n + 1), discount).Value() <= money) ++n;
    return n;
}

struct BulkCase {
    double a, b;
    std::int32_t cur, levels;
    // The factor paid, not the share taken off: 0.75 charges three quarters of the sum.
    double discount;
};

class LinearBulkCost : public ::testing::TestWithParam<BulkCase> {};

TEST_P(LinearBulkCost, MatchesTheLevelByLevelSum) {
    const BulkCase c = GetParam();
    const double expected = LinearSum(c.a, c.b, c.cur, c.levels) * c.discount;
    const double actual = UpgradeUtils::GetBulkCost_Linear(c.a, c.b, c.cur, c.levels, c.discount).Value();
    // The tolerance is relative, plus a small fixed part because the row with 0 levels expects 0
    // and would otherwise have no margin.
    EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-12 + 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, LinearBulkCost,
                         ::testing::Values(BulkCase{10, 5, 0, 3, 1.0}, BulkCase{10, 5, 0, 1, 1.0},
                                           BulkCase{10, 5, 7, 0, 1.0}, BulkCase{4, 3, 12, 25, 1.0},
                                           BulkCase{0.3, 0.1, 5, 17, 0.75}, BulkCase{1e6, 2.5e5, 99, 1, 0.5},
                                           BulkCase{25, 0, 40, 60, 1.0}, BulkCase{1.1, 0.7, 0, 100, 0.9}));

TEST(LinearBulkCostExample, TenPlusFifteenPlusTwenty) {
    EXPECT_EQ(UpgradeUtils::GetBulkCost_Linear(10, 5, 0, 3, 1.0).Value(), 45.0);
}

TEST(LinearBulkCostLargeLevels, DoesNotWrapNearTheLevelRange) {
    // L + 2*cur - 1 exceeds 32 bits here; the price must stay positive and grow.
    const std::int32_t cur = 1'500'000'000;
    const double one = UpgradeUtils::GetBulkCost_Linear(1, 1, cur, 1, 1.0).Value();
    const double two = UpgradeUtils::GetBulkCost_Linear(1, 1, cur, 2, 1.0).Value();
    // The two prices are 1500000001 and 1500000002, together 3000000003; 2*cur alone is already
    // past the 32-bit limit of 2147483647.
    EXPECT_DOUBLE_EQ(one, 1.0 + cur);
    EXPECT_DOUBLE_EQ(two, (1.0 + cur) + (1.0 + cur + 1.0));
}

struct MaxCase {
    const char* name;
    double a, b;
    std::int32_t cur;
    double discount;
    // money = the charged price of `levels` levels, optionally one step below it.
    std::int32_t levels;
    bool justBelow;
};

class LinearMaxUpgrades : public ::testing::TestWithParam<MaxCase> {};

// Rows with b = 0 are a case of their own: the quadratic loses its squared term, and the usual
// root formula would divide by zero.
TEST_P(LinearMaxUpgrades, IsTheLargestCountWhosePriceFits) {
    const MaxCase c = GetParam();
    double money = UpgradeUtils::GetBulkCost_Linear(c.a, c.b, c.cur, c.levels, c.discount).Value();
    // The next double down is too little for the last level, so the count must drop by exactly
    // one. Money comes from the same price function the reference uses, so both round alike.
    if (c.justBelow) money = std::nextafter(money, -std::numeric_limits<double>::infinity());
    const std::int64_t count = UpgradeUtils::GetMaxUpgrades_Linear(c.a, c.b, c.cur, money, c.discount);
    EXPECT_EQ(count, LinearMaxByPrices(c.a, c.b, c.cur, money, c.discount));
    EXPECT_EQ(count, c.justBelow ? c.levels - 1 : c.levels);
}

// The first rows sit where the root of the quadratic lands on the wrong side of a whole level:
// one level short with exactly enough money, one level too many with a hair less.
INSTANTIATE_TEST_SUITE_P(
    Table, LinearMaxUpgrades,
    ::testing::Values(MaxCase{"RootShortByOne", 1, 0.1, 0, 1.0, 2, false},
                      MaxCase{"RootShortByOneDiscounted", 1, 0.1, 0, 0.75, 43, false},
                      MaxCase{"RootOverByOne", 1, 0.1, 0, 1.0, 1, true},
                      MaxCase{"RootOverByOneLater", 1, 0.1, 0, 1.0, 22, true},
                      MaxCase{"Exact", 10, 5, 0, 1.0, 3, false}, MaxCase{"BelowExact", 10, 5, 0, 1.0, 3, true},
                      MaxCase{"HighLevel", 1e3, 250, 99, 0.9, 40, false},
                      MaxCase{"HighLevelBelow", 1e3, 250, 99, 0.9, 40, true},
                      MaxCase{"ConstantCost", 25, 0, 10, 1.0, 8, false},
                      MaxCase{"ConstantCostBelow", 25, 0, 10, 1.0, 8, true},
                      MaxCase{"ConstantCostDiscounted", 0.3, 0, 0, 0.7, 11, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinearMaxUpgradesEdges, MoneyBelowOneLevelBuysNothing) {
    EXPECT_EQ(UpgradeUtils::GetMaxUpgrades_Linear(10, 5, 0, 9.99, 1.0), 0);
    EXPECT_EQ(UpgradeUtils::GetMaxUpgrades_Linear(10, 5, 0, 0.0, 1.0), 0);
    EXPECT_EQ(UpgradeUtils::GetMaxUpgrades_Linear(10, 5, 0, -50.0, 1.0), 0);
}

// With prices 10, 5, 0, -5 and so on the total peaks at 15, so 1e9 is never reached.
TEST(LinearMaxUpgradesEdges, NoFiniteCountGivesZero) {
    // A negative increment has no real root for this much money; free levels and a full
    // discount divide by zero.
    EXPECT_EQ(UpgradeUtils::GetMaxUpgrades_Linear(10, -5, 0, 1e9, 1.0), 0);
    EXPECT_EQ(UpgradeUtils::GetMaxUpgrades_Linear(0, 0, 0, 100, 1.0), 0);
    EXPECT_EQ(UpgradeUtils::GetMaxUpgrades_Linear(10, 5, 0, 100, 0.0), 0);
}

TEST(LinearMaxUpgradesEdges, LargeCountsStillFitExactly) {
    const double money = 1e9;
    const std::int64_t n = UpgradeUtils::GetMaxUpgrades_Linear(1, 1e-6, 3, money, 1.0);
    // The count is near 43.7 million, slow to reach one level at a time, so the result is
    // bracketed instead: n fits and n + 1 does not.
    ASSERT_GT(n, 1'000'000);
    EXPECT_LE(UpgradeUtils::GetBulkCost_Linear(1, 1e-6, 3, static_cast<std::int32_t>(n), 1.0).Value(), money);
    EXPECT_GT(UpgradeUtils::GetBulkCost_Linear(1, 1e-6, 3, static_cast<std::int32_t>(n + 1), 1.0).Value(), money);
}

struct PlanCase {
    const char* name;
    double money;
    std::int32_t maxLvls;
    std::int64_t count;
    double cost;
};

class LinearPlan : public ::testing::TestWithParam<PlanCase> {};

// Prices of 10, 15, 20, 25, ... from level 0.
TEST_P(LinearPlan, CountAndCost) {
    // Money of 44.5 buys two levels for 10 + 15 = 25, as the third would bring the total to 45.
    const PlanCase c = GetParam();
    const auto [count, cost] = UpgradeUtils::GetUpgrades_Linear(10, 5, 0, c.money, c.maxLvls, 1.0);
    EXPECT_EQ(count, c.count);
    EXPECT_DOUBLE_EQ(cost.Value(), c.cost);
    // When nothing is affordable the cost is that of the whole request, 45 against money of 9, so
    // this bound applies only if something is bought.
    if (count > 0) {
        EXPECT_LE(cost.Value(), c.money);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LinearPlan,
                         ::testing::Values(PlanCase{"AllFit", 1000, 3, 3, 45}, PlanCase{"ExactlyAll", 45, 3, 3, 45},
                                           PlanCase{"SomeFit", 44.5, 3, 2, 25},
                                           PlanCase{"NoneFitShowsFullCost", 9, 3, 0, 45},
                                           PlanCase{"NoLevelsLeft", 9, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeometricFormulas, BulkCostMatchesTheSumAndMaxFits) {
    struct Row {
        double a, b;
        std::int32_t cur, levels;
    };
    for (const Row r : {Row{10, 1.15, 0, 5}, Row{3, 2, 4, 10}, Row{100, 1.07, 30, 25}}) {
        const double expected = GeometricSum(r.a, r.b, r.cur, r.levels);
        const double bulk = UpgradeUtils::GetBulkCost(r.a, r.b, r.cur, r.levels, 1.0).Value();
        EXPECT_NEAR(bulk, expected, expected * 1e-12) << r.a << " " << r.b;
        // The bulk price and the next double below it put the count right on the edge between two
        // whole levels, where a rounding slip would show.
        for (double money : {bulk, std::nextafter(bulk, 0.0)}) {
            const std::int64_t n = UpgradeUtils::GetMaxUpgrades(r.a, r.b, r.cur, money, 1.0);
            EXPECT_LE(UpgradeUtils::GetBulkCost(r.a, r.b, r.cur, static_cast<std::int32_t>(n), 1.0).Value(), money);
            EXPECT_GT(UpgradeUtils::GetBulkCost(r.a, r.b, r.cur, static_cast<std::int32_t>(n + 1), 1.0).Value(), money);
        }
    }
    // Money is 5 and the limit 4 levels. The first price, 10, is out of reach, so the count is 0
    // and the cost is that of all four: 10 + 20 + 40 + 80 = 150.
    const auto [count, cost] = UpgradeUtils::GetUpgrades(10, 2, 0, 5, 4, 1.0);
    EXPECT_EQ(count, 0);
    EXPECT_DOUBLE_EQ(cost.Value(), 150.0);
}

}  // namespace
