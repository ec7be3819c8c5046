// The game mode decided once per installation, the interstitial pacing, and the rating
// preferences of the global configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "economy/settings/Settings.h"
#include "economy/storage/FileUtils.h"
#include "economy/world/Configuration.h"
#include "economy/world/GlobalConfig.h"
#include "platform/native/NativePlugin.h"
#include "platform/runtime/GlobalState.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "services/executors/Executor.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::LogLevel;

// Runs each test with analytics marked as not started and with an Executor object in place, so
// that a test decides for itself when the analytics report may appear.
class GameModeTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Fresh();
        MakeObjectWith<Executor>("Executor");
    }
    // The flag is static and would outlive the fixture, so it is lowered again here, before the
    // base fixture takes the engine down. A test that raised it would otherwise hand a started
    // analytics to the next one.
    void TearDown() override {
        Fresh();
        EngineFixture::TearDown();
    }
    static void Fresh() {
        Analytics::SetInitialized(false);
    }

    // The publisher SDK's answer for "FemaleCharacter"; none answers the caller's default.
    void Remote(std::optional<int> value) {
        // The lambda holds its own copy of value, because the source is called after Remote has
        // returned. An empty optional, or a key other than GameModeConfigKey, gives back the
        // fallback the caller passed in.
        Configuration::SetRemoteConfigSource([value](std::string_view key, std::int32_t fallback) {
            return key == Configuration::GameModeConfigKey && value ? *value : fallback;
        });
    }

    // The analytics lines once analytics has come up.
    std::vector<std::string> ReportAfterAnalyticsStarts() {
        // Two steps are needed: the first shows that nothing is reported while analytics is down,
        // the second gives the waiting report its chance after the flag is raised. Call it after
        // Initialize and with analytics still down, or the first check fails.
        Step();
        EXPECT_FALSE(Logs().Contains(LogLevel::Info, "Old User:"));  // waits for analytics
        Analytics::SetInitialized(true);
        Step();
        std::vector<std::string> lines;
        for (const auto& line : Logs().Messages(LogLevel::Info)) {
            if (line.find("Old User:") != std::string::npos) lines.push_back(line);
        }
        return lines;
    }
};

// One row of the table: the remote answer, with nullopt for a source that has none, followed by
// what Configuration must say after Initialize.
struct FirstLaunch {
    std::optional<int> remote;
    int mode;
    bool requiresCharacter;
    bool womanLate;
    bool error;
};

class FirstLaunchTest : public GameModeTest, public ::testing::WithParamInterface<FirstLaunch> {};

// Each row is checked three times over: right after Initialize, again after the preferences and
// the game state are reset, and finally in the single analytics line.
TEST_P(FirstLaunchTest, TakesTheRemoteValueAndKeepsItForGood) {
    const FirstLaunch& c = GetParam();
    Remote(c.remote);
    // Guards the premise of the table. An installation that does not count as new takes both
    // worlds whatever the remote value is, so the rows would test nothing.
    ASSERT_TRUE(Vesk::Settings::HardCodedFirstLaunch());
    Configuration::Initialize();

    // Compared as a number, since the table also holds the mode 3, which the configuration takes
    // over unchanged.
    EXPECT_EQ(static_cast<int>(Configuration::GameMode()), c.mode);
    EXPECT_EQ(Configuration::RequireCharacterSelection(), c.requiresCharacter);
    EXPECT_EQ(Configuration::IsWomanLateUnlock(), c.womanLate);
    EXPECT_FALSE(Configuration::IsForceFemale());
    // Compares the presence of the message with the flag, so a row without an error also fails if
    // the message is logged.
    EXPECT_EQ(Logs().Contains(LogLevel::Error,
                              "[Configuration] Invalid config value. GameMode fallback to default (Man)"),
              c.error);
    // Saved at once, not at the next flush.
    Engine::PlayerPrefs::ResetForTests();
    // The mode has to survive this as well as the reset of the preferences, so it cannot depend on
    // a value kept only in the game's run-time state.
    Engine::GlobalState::ClearGame();
    EXPECT_EQ(static_cast<int>(Configuration::GameMode()), c.mode);

    // Comparing the whole list also proves that the report is sent exactly once.
    EXPECT_EQ(ReportAfterAnalyticsStarts(),
              std::vector<std::string>{std::string("Analytics.OnGameModeConfigured: Old User: False, Error: ") +
                                       (c.error ? "True" : "False")});
}

// A remote 0 and a remote -1 both end in mode 0, but only -1 and the missing answer log the error.
// The value 3 passes without one, and 2 is the only row that asks for a character.
INSTANTIATE_TEST_SUITE_P(Configuration, FirstLaunchTest,
                         ::testing::Values(FirstLaunch{1, 1, false, false, false},   // both worlds
                                           FirstLaunch{2, 2, true, true, false},     // character choice
                                           FirstLaunch{0, 0, false, true, false},    // man only
                                           FirstLaunch{-1, 0, false, true, true},    // invalid
                                           FirstLaunch{std::nullopt, 0, false, true, true},
                                           FirstLaunch{3, 3, false, true, false}));  // kept as it is

TEST_F(GameModeTest, SelectiveModeAsksForACharacterUntilOneIsChosen) {
    Remote(2);
    Configuration::Initialize();
    ASSERT_TRUE(Configuration::RequireCharacterSelection());
    Configuration::SetSelectedGender(1);
    EXPECT_FALSE(Configuration::RequireCharacterSelection());
    EXPECT_TRUE(Configuration::IsForceFemale());
    // Gender 0 is a choice too: it lifts the forced female again.
    Configuration::SetSelectedGender(0);
    EXPECT_FALSE(Configuration::IsForceFemale());
}

// Simulates two launches over the same preferences: the first decides on mode 1, the second is
// offered 0 and must keep what was stored.
TEST_F(GameModeTest, AStoredModeIsNeverRecomputedNorReportedAgain) {
    Analytics::SetInitialized(true);
    Remote(1);
    Configuration::Initialize();
    ASSERT_TRUE(Logs().Contains(LogLevel::Info, "Old User: False, Error: False"));  // the first launch's report
    // The next launch, its analytics ready at once.
    Engine::GlobalState::ClearGame();
    Analytics::SetInitialized(true);
    // Without this the report of the first launch would still be in the log and fail the last
    // check.
    Logs().Clear();
    // On a new installation 0 gives the man only, so reading Both below shows that the stored mode
    // won over the remote one.
    Remote(0);
    Configuration::Initialize();
    EXPECT_EQ(Configuration::GameMode(), GameMode::Both);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[Configuration] GameMode already configured (Both). Continue"));
    // A few frames give a report that waits for analytics time to show up, so its absence means
    // something.
    RunFrames(3);
    EXPECT_FALSE(Logs().Contains(LogLevel::Info, "Old User:"));
}

TEST_F(GameModeTest, AnInstallationWithWorldFilesGetsBothWorldsAsAnOldUser) {
    // A single byte is enough, as the mode is decided before anything in this test reads the file
    // as a world. The remote 0 would give the man only, so Both can only come from the old
    // player's branch.
    std::ofstream(FileUtils::GetDocumentPath("woman.dat")) << "x";
    Remote(0);
    Configuration::Initialize();
    EXPECT_EQ(Configuration::GameMode(), GameMode::Both);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[Configuration] Old player. Continue"));
    EXPECT_EQ(ReportAfterAnalyticsStarts(),
              std::vector<std::string>{"Analytics.OnGameModeConfigured: Old User: True, Error: False"});
}

TEST_F(GameModeTest, AnInstallationWhoseWorldSurvivesOnlyAsItsBackupIsAnOldUser) {
    // What a save cut short leaves: the opening of the world file recovers it.
    std::ofstream(FileUtils::GetDocumentPath("man.dat-bak")) << "x";
    // On a new installation 2 would ask for a character, which is why the last check of this test
    // expects no such request.
    Remote(2);
    Configuration::Initialize();
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[Configuration] Initializing... First Launch False."));
    EXPECT_EQ(Configuration::GameMode(), GameMode::Both);
    EXPECT_FALSE(Configuration::RequireCharacterSelection());
}

TEST_F(GameModeTest, InitializeLogsTheLaunchAndSetsTheInterstitialPacing) {
    ASSERT_DOUBLE_EQ(Mediation::ActiveInterstitialStrategy().Interval(), 90.0);
    // Switched off first, so the check below sees Initialize switch it on rather than a value that
    // was there before. The interval of 90 is asserted for the same reason.
    Mediation::SetSupportInterstitial(false);
    Remote(1);
    Configuration::Initialize();
    EXPECT_TRUE(Mediation::SupportInterstitial());
    EXPECT_DOUBLE_EQ(Mediation::ActiveInterstitialStrategy().Interval(), 300.0);
    EXPECT_EQ(Configuration::InterstitialInterval(), -1);
    // The full list pins the order of the messages and allows no further Info line. Analytics
    // stays down here, so no report line is expected.
    const std::vector<std::string> expected{
        "[Configuration] Initializing... First Launch True. Configured Mode None. Config Mode: 1",
        "[Configuration] ConfigureGameMode: Current: None, ConfigValue: 1",
        "[Configuration] Getting config value FemaleCharacter:1",
        "[Configuration] GameMode configured: Both",
    };
    EXPECT_EQ(Logs().Messages(LogLevel::Info), expected);
}

TEST_F(GameModeTest, ClearingThePreferencesStartsTheDecisionAgain) {
    Remote(2);
    Configuration::Initialize();
    // Gives ClearPrefs a chosen gender to remove besides the mode; -1 is then the value for no
    // choice.
    Configuration::SetSelectedGender(1);
    Configuration::ClearPrefs();
    EXPECT_EQ(Configuration::GameMode(), GameMode::None);
    EXPECT_EQ(Configuration::SelectedGender(), -1);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Configuration::GameModeKey));
}

TEST_F(GameModeTest, RatingIsRememberedPerLevelAndShowingItOpensTheStorePage) {
    GlobalConfig* config = GlobalConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->ShouldShowRate(0));
    GlobalConfig::SetRated(0, true);
    EXPECT_TRUE(GlobalConfig::HasRated(0));
    EXPECT_FALSE(config->ShouldShowRate(0));
    EXPECT_TRUE(config->ShouldShowRate(3));
    // The key ends in the level, which is why rating level 0 leaves level 3 open.
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("_has_rated_0"));

    config->CheckShowRate(0);  // rated: nothing opens
    // The recorded calls add up over the test, so this has to be checked before level 3 is tried.
    // The single call counted afterwards then belongs to level 3.
    EXPECT_TRUE(Engine::NativePlugin::CallsTo("com.tarnwick.vesk.utils.StoreUtils", "openStore").empty());
    config->CheckShowRate(3);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[GlobalConfig] Show Rate 3"));
    EXPECT_EQ(Engine::NativePlugin::CallsTo("com.tarnwick.vesk.utils.StoreUtils", "openStore").size(), 1u);
    // Taking the rating back makes the level eligible again, so the stored flag's value counts.
    GlobalConfig::SetRated(0, false);
    EXPECT_TRUE(config->ShouldShowRate(0));
}

}  // namespace
