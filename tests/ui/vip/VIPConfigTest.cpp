/*
 * Checks the VIP configuration loaded from the content resources: the daily income it grants and
 * the style the next weekly reward gives. The fixture points the resource root at the source tree,
 * and the daily income is measured against a world built for the test. For the weekly rewards, the
 * saved counter is written and the configuration loaded anew for each case, as if the game had
 * just been launched. Style pointers belong to one loaded configuration and must be taken again
 * after each load.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/settings/Settings.h"
#include "economy/storage/CommonDataStorageExtension.h"
#include "platform/assets/Resources.h"
#include "tests/economy/world/WorldFixture.h"
#include "ui/vip/VIPConfig.h"

namespace {

class VIPConfigTest : public WorldTests::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
    }
    // The resource root is reset last, after the world has been taken down, so the next suite
    // starts without this one's content path.
    void TearDown() override {
        WorldFixture::TearDown();
        Engine::Resources::ResetForTests();
    }
};

// One row of the daily income test. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores, and must be unique.
struct IncomeCase {
    const char* name;
    double incomePerSecond;
    double daily;
};

class DailyIncomeTest : public VIPConfigTest, public ::testing::WithParamInterface<IncomeCase> {};

// Five minutes are 300 seconds: 2.0 a second gives 600, while 0.1 a second gives 30 and is raised
// to 100.
TEST_P(DailyIncomeTest, FiveMinutesOfIncomeAndNeverLessThanAHundred) {
    const IncomeCase& row = GetParam();
    AddWorld("man.dat", row.incomePerSecond);
    MakeUniverse();
    Boot();
    G(0).Upgrade();
    // The income is read from the current world, so the test first makes sure that this is the one
    // it built.
    ASSERT_EQ(Vesk::World::Current(), &W(0));
    VIPConfig* config = VIPConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_DOUBLE_EQ(config->DailyIncome().Value(), row.daily);
}

INSTANTIATE_TEST_SUITE_P(Incomes, DailyIncomeTest,
                         ::testing::Values(IncomeCase{"ATenthPerSecondIsRaisedToAHundred", 0.1, 100.0},
                                           IncomeCase{"TwoPerSecond", 2.0, 600.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The configuration as a launch would load it after `given` weekly rewards, with a third style
// as the content could add one.
VIPConfig* LoadedAfter(std::int32_t given) {
    // The reset comes first so that the configuration is loaded again. It also means the root has
    // to be set anew, and the counter is written before Instance() is asked for.
    Engine::Resources::ResetForTests();
    Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
    CommonDataStorageExtension::SetInt(Vesk::Settings::UniversalSettings(), "vip_weekly-count", given);
    VIPConfig* config = VIPConfig::Instance();
    // Adds the copy only when exactly the two shipped styles are there. Growing the vector may
    // move its elements, so a pointer to a style must be taken after this line.
    if (config && config->styles.size() == 2) config->styles.push_back(config->styles.front());
    return config;
}

TEST_F(VIPConfigTest, TheNextStyleFollowsTheWeeklyCounterStopsAtTheLastAndIsNoneWithoutStyles) {
    VIPConfig* shipped = VIPConfig::Instance();
    ASSERT_NE(shipped, nullptr);
    ASSERT_NE(shipped->subscriptionHandler.Get(), nullptr);
    ASSERT_EQ(shipped->styles.size(), 2u) << "the two VIP styles of the customisation content";
    EXPECT_EQ(shipped->subscriptionHandler->WeeklyCounter().Provider(), shipped) << "it bounds the weekly rewards";

    // With three styles the index is the smaller of the rewards given and 2, so both 3 and 7 stay
    // on the last style.
    for (const auto& [given, index] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 2}}) {
        SCOPED_TRACE(given);
        VIPConfig* config = LoadedAfter(given);
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(config->RewardCount(), 3);
        // Compares addresses, since the third style is a copy of the first and a comparison by
        // content could not tell them apart.
        EXPECT_EQ(config->NextStyleToReceive(), &config->styles[static_cast<std::size_t>(index)]);
    }

    VIPConfig* config = LoadedAfter(0);
    // These references point into the styles vector and end with the clear() further down.
    const VIPConfig::Style& first = config->styles[0];
    const VIPConfig::Style& second = config->styles[1];
    ASSERT_FALSE(first.clothes.empty());
    ASSERT_FALSE(first.hairs.empty());
    EXPECT_TRUE(first.Contains(first.clothes[0].Get()));
    EXPECT_TRUE(first.Contains(first.hairs.back().Get()));
    EXPECT_FALSE(second.Contains(first.clothes[0].Get()));
    EXPECT_FALSE(second.Contains(nullptr));
    EXPECT_EQ(&first.CurrentIcon(), &first.iconMan) << "the man's icon without a current world";

    // With no styles there is no last one to stop at, so the result is null and callers must be
    // ready for that.
    config->styles.clear();
    EXPECT_EQ(config->NextStyleToReceive(), nullptr) << "no weekly reward to show";
    EXPECT_EQ(config->RewardCount(), 0);
}

}  // namespace
