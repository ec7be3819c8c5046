// A whole day of the shipped content played by the three active players of the pacing tool, in
// both worlds. Slow (a day of game time per run): meant for a Release tree, ctest label `slow`.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tools/pacing/PacingSimulation.h"

namespace {

using Pacing::FormatTime;
using Pacing::Player;

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

std::filesystem::path ShippedResources() { return std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources"; }

Pacing::Result Play(int world, Player player, double hours, bool cover = false) {
    Pacing::Options options;
    options.resources = ShippedResources();
    options.worldIndex = world;
    options.player = player;
    options.seconds = hours * 3600.0;
    options.coverCongratulations = cover;
    return Pacing::Run(options);
}

struct Window {
    std::int64_t from;
    std::int64_t to;
};

void ExpectWithin(const std::optional<std::int64_t>& at, Window window, const std::string& what) {
    ASSERT_TRUE(at.has_value()) << what << " never happened";
    EXPECT_GE(*at, window.from) << what << " at " << FormatTime(at);
    EXPECT_LE(*at, window.to) << what << " at " << FormatTime(at);
}

class ActivePlayerDay : public ::testing::TestWithParam<std::tuple<int, Player>> {};

// Greedy and payback: every generator opens within 30 h, a purchase comes on average within a
// minute and never more than three minutes apart, and the income grows by at least a third every
// hour.
TEST_P(ActivePlayerDay, KeepsOpeningAndGrowingThroughTheDay) {
    const auto [world, player] = GetParam();
    if (player == Player::Saver) GTEST_SKIP() << "the saver has windows of its own";
    const Pacing::Result r = Play(world, player, 30);
    SCOPED_TRACE(r.world + " " + std::string(Pacing::PlayerName(player)));
    ExpectWithin(r.careerUnlock, {90, 3 * kMinute}, "Career");
    ExpectWithin(r.socialUnlock, {8 * kMinute, 15 * kMinute}, "Social");
    EXPECT_TRUE(r.LastGeneratorUnlock().has_value()) << "a generator stays closed after 30 h";
    EXPECT_LT(r.WorstHourlyMedianWait(0, 24), kMinute);
    EXPECT_LE(r.LongestWait(0, kDay), 3 * kMinute);
    const auto growth = r.SlowestHourlyGrowth(1, 24);
    ASSERT_TRUE(growth.has_value());
    EXPECT_GE(*growth, 1.3);
    EXPECT_EQ(r.errors, std::vector<std::string>{});
}

// Greedy and payback: a generator or aspect opens at least every two hours of the first day.
TEST_P(ActivePlayerDay, OpensSomethingAtLeastEveryTwoHours) {
    const auto [world, player] = GetParam();
    if (player == Player::Saver) GTEST_SKIP() << "the saver has windows of its own";
    const Pacing::Result r = Play(world, player, 24);
    SCOPED_TRACE(r.world + " " + std::string(Pacing::PlayerName(player)));
    EXPECT_LE(r.LongestWaitForOpening(0, kDay), 2 * kHour);
}

// The saver waits for the best purchase: its unlocks stay in their windows and the day's content
// lasts it past noon.
TEST_P(ActivePlayerDay, TheSaverStaysInItsWindows) {
    const auto [world, player] = GetParam();
    if (player != Player::Saver) GTEST_SKIP() << "greedy and payback are checked above";
    const Pacing::Result r = Play(world, player, 12);
    SCOPED_TRACE(r.world);
    ExpectWithin(r.careerUnlock, {kMinute, 3 * kMinute}, "Career");
    ExpectWithin(r.socialUnlock, {5 * kMinute, 15 * kMinute}, "Social");
    EXPECT_FALSE(r.LastGeneratorUnlock().has_value())
        << "every generator open at " << FormatTime(r.LastGeneratorUnlock());
    EXPECT_EQ(r.errors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    WorldsAndPlayers, ActivePlayerDay,
    ::testing::Combine(::testing::Values(0, 1), ::testing::Values(Player::Greedy, Player::Payback, Player::Saver)),
    [](const ::testing::TestParamInfo<std::tuple<int, Player>>& info) {
        return std::string(std::get<0>(info.param) == 0 ? "Man" : "Woman") +
               std::string(Pacing::PlayerName(std::get<1>(info.param)));
    });

// A congratulation pays its bonus once whichever popup follows it: covering every one of them by
// another popup the moment it opens buys the same things at the same seconds.
TEST(PopupOrder, ACongratulationCoveredByAnotherPopupBuysTheSameThings) {
    for (int world : {0, 1}) {
        const Pacing::Result plain = Play(world, Player::Payback, 1);
        const Pacing::Result covered = Play(world, Player::Payback, 1, true);
        SCOPED_TRACE(plain.world);
        ASSERT_GT(plain.congratulations, 0) << "no congratulation in the first hour: the check would prove nothing";
        ASSERT_GT(covered.congratulationsCovered, 0) << "no congratulation was covered";
        ASSERT_EQ(plain.purchases.size(), covered.purchases.size());
        for (std::size_t i = 0; i < plain.purchases.size(); ++i) {
            ASSERT_EQ(plain.purchases[i].second, covered.purchases[i].second) << i;
            ASSERT_EQ(plain.purchases[i].item, covered.purchases[i].item) << i;
        }
        EXPECT_EQ(plain.finalGold, covered.finalGold);
    }
}

}  // namespace
