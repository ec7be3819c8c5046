// The opening of both worlds, played by the payback player of the pacing tool: tuning edits that
// move the Career or Social unlock out of its window, or leave a dead stretch, fail here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"
#include "tools/pacing/PacingSimulation.h"

namespace {

// Plays the first thirty minutes of a world with the simulation and compares the unlock times and
// the longest dead stretch with the limits below, all in seconds. Opening does the run for every
// test, by default on the shipped resources. The parameterised tests cover both worlds, while the
// last one feeds in an altered copy to show that the limits can fail.
constexpr std::int64_t kCareerFrom = 90, kCareerTo = 180;
constexpr std::int64_t kSocialFrom = 8 * 60, kSocialTo = 15 * 60;
constexpr std::int64_t kLongestDead = 3 * 60;

std::filesystem::path ShippedResources() { return std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources"; }

// The resources path is a parameter so that a test can play changed content with otherwise
// identical options.
Pacing::Result Opening(int world, const std::filesystem::path& resources = ShippedResources()) {
    Pacing::Options options;
    options.resources = resources;
    options.worldIndex = world;
    options.player = Pacing::Player::Payback;
    options.seconds = 30 * 60;
    return Pacing::Run(options);
}

class PacingTest : public ::testing::TestWithParam<int> {};

TEST_P(PacingTest, TheFirstHalfHourOpensCareerAndSocialInTheirWindowsWithoutADeadStretch) {
    const Pacing::Result result = Opening(GetParam());
    // The unlock time is optional, so it has to be asserted before it is dereferenced.
    ASSERT_TRUE(result.careerUnlock.has_value()) << result.world << ": Career never unlocked";
    EXPECT_GE(*result.careerUnlock, kCareerFrom) << result.world;
    EXPECT_LE(*result.careerUnlock, kCareerTo) << result.world;
    ASSERT_TRUE(result.socialUnlock.has_value()) << result.world << ": Social never unlocked";
    EXPECT_GE(*result.socialUnlock, kSocialFrom) << result.world;
    EXPECT_LE(*result.socialUnlock, kSocialTo) << result.world;
    EXPECT_LE(result.LongestDeadStretch(0, result.seconds), kLongestDead) << result.world;
    // One entry for each simulated second, 1800 in all.
    ASSERT_EQ(result.affordable.size(), 30u * 60u);
    EXPECT_EQ(result.errors, std::vector<std::string>{});
}

TEST_P(PacingTest, TwoRunsBuyTheSameThingsAtTheSameSeconds) {
    const Pacing::Result first = Opening(GetParam());
    const Pacing::Result second = Opening(GetParam());
    // Equal sizes are required first, because the loop indexes both lists.
    ASSERT_EQ(first.purchases.size(), second.purchases.size());
    for (std::size_t i = 0; i < first.purchases.size(); ++i) {
        EXPECT_EQ(first.purchases[i].second, second.purchases[i].second) << i;
        EXPECT_EQ(first.purchases[i].item, second.purchases[i].item) << i;
    }
    // Compared exactly, with no tolerance: a repeated run must end on the very same amount.
    EXPECT_EQ(first.finalGold, second.finalGold);
}

// The values are world indices, and the lambda turns them into readable test names.
INSTANTIATE_TEST_SUITE_P(Worlds, PacingTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Man" : "Woman"; });

// The check has teeth: an unlock cost ten times the shipped one moves Career out of its window.
TEST(PacingCheck, ADearerCareerUnlockLeavesTheWindow) {
    TestSupport::TempDir copy;
    // Works on a temporary copy so that the shipped files stay as they are; the recursive option
    // brings the world folders along.
    std::filesystem::copy(ShippedResources(), copy.Path(), std::filesystem::copy_options::recursive);
    const auto career = copy.Path() / "Man" / "Career.json";
    nlohmann::json asset = nlohmann::json::parse(std::ifstream(career));
    asset["fields"]["unlockCost"] = asset["fields"]["unlockCost"].get<double>() * 10.0;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // simulation reads it.
    std::ofstream(career) << asset.dump(2);

    const Pacing::Result shipped = Opening(0);
    const Pacing::Result dearer = Opening(0, copy.Path());
    // Without this baseline, content in which Career never unlocks would pass the check below.
    ASSERT_TRUE(shipped.careerUnlock.has_value());
    // Never unlocking within the half hour counts as leaving the window too, and testing it first
    // keeps an empty value from being dereferenced.
    EXPECT_TRUE(!dearer.careerUnlock || *dearer.careerUnlock > kCareerTo)
        << "Career unlocked at " << Pacing::FormatTime(dearer.careerUnlock);
}

}  // namespace
