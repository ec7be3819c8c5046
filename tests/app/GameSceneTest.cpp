// The game run headless on the shipped content from the launcher's scene: start-up, income,
// saving on pause and the status line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/scenes/GameScene.h"
#include "content/scenes/HeadlessStatus.h"
#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/settings/Settings.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/FileUtils.h"
#include "economy/storage/SaveWriter.h"
#include "economy/time/NtpTimeServer.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/native/NativePlugin.h"
#include "platform/runtime/GlobalState.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/AnalyticsPlatformSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "services/store/Store.h"
#include "platform/time/EngineReset.h"
#include "platform/time/Application.h"
#include "platform/time/HeadlessRunner.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"

namespace {

using Engine::LogLevel;

class GameSceneTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Launch();
    }

    // One start of the game as the app makes it: the launcher's scene, the publisher answering at
    // once (a player of both worlds), no clock sync; frames until the game scene is in.
    void Launch() {
        TestSupport::StartGameFromLauncher(1);
        for (int frame = 0; frame < 120 && !UniverseController::Current(); ++frame) Step();
        ASSERT_NE(UniverseController::Current(), nullptr) << "the game scene came in";
    }
    // The process ends (its scenes, assets and caches go) and starts again on the same files.
    void Relaunch() {
        Engine::ResetForTests();
        Engine::Resources::ResetForTests();
        Engine::PlayerPrefs::ResetForTests();
        Launch();
    }

    void TearDown() override {
        // The writes of this test end before its folder goes.
        SaveWriter::Instance().Wait();
        static_cast<void>(SaveWriter::Instance().TakeResults());
        Vesk::NtpTimeServer::SetServer(Vesk::NtpTimeServer::NtpServer, Vesk::NtpTimeServer::DefaultPort);
        EngineFixture::TearDown();
    }

    static Vesk::World& CurrentWorld() {
        Vesk::World* world = Universe::Instance() ? Universe::Instance()->World() : nullptr;
        if (!world) throw std::runtime_error("no current world");
        return *world;
    }

    // The purchase as the generator view makes it: a plan within the gold, spend, then upgrade.
    static void BuyFirstHealthGenerator(Vesk::World& world) {
        Generator* first = world.AspectHealth()->SortedGenerators().at(0).Get();
        const auto [count, cost] = first->GetUpgrades(world.Gold(), 1);
        ASSERT_EQ(count, 1);
        world.SpendGold(first->BulkUpgrades(static_cast<std::int32_t>(count)));
        EXPECT_DOUBLE_EQ(cost.Value(), 10.0);
    }
};

TEST_F(GameSceneTest, BothWorldsBootAndTheManWorldStartsWithItsFirstLaunchGold) {
    Universe* universe = Universe::Instance();
    ASSERT_NE(universe, nullptr);
    ASSERT_EQ(universe->allWorlds.size(), 2u);
    for (const auto& world : universe->allWorlds) EXPECT_EQ(world->CurrentState(), Vesk::World::State::Operating);
    Vesk::World& world = CurrentWorld();
    EXPECT_EQ(world.dataName, "man.dat");
    EXPECT_DOUBLE_EQ(world.Gold().Value(), 100.0);
    EXPECT_TRUE(world.AspectHealth()->IsUnlocked().value());
    EXPECT_FALSE(world.AspectCareer()->IsUnlocked().value());
    // The shipped content boots without a complaint, also with the services this test switches
    // off (no clock server, no geolocation endpoint).
    EXPECT_EQ(Logs().Messages(LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(Logs().Messages(LogLevel::Warning), std::vector<std::string>{});
    // Booting writes nothing: the first file appears with the first save.
    EXPECT_FALSE(std::filesystem::exists(FileUtils::GetDocumentPath("man.dat")));
}

TEST_F(GameSceneTest, IncomeArrivesEverySecondAndThePauseSavesIt) {
    Vesk::World& world = CurrentWorld();
    BuyFirstHealthGenerator(world);
    const double afterPurchase = world.Gold().Value();
    RunSeconds(10.0, 0.05);
    const double earned = world.Gold().Value() - afterPurchase;
    EXPECT_GE(earned, 9.0);
    EXPECT_LE(earned, 11.0);

    Engine::Application::Pause(true);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[Bootstrap] Application Paused"));
    BinaryDataStorage saved(FileUtils::GetDocumentPath("man.dat"));
    EXPECT_DOUBLE_EQ(saved.Gold().Value(), world.Gold().Value());
    EXPECT_TRUE(std::filesystem::exists(FileUtils::GetDocumentPath("universe.dat")));
}

TEST_F(GameSceneTest, TheNextStartLoadsTheSaveAndOffersTheIncomeOfTheTimeAway) {
    Vesk::World& world = CurrentWorld();
    BuyFirstHealthGenerator(world);
    RunSeconds(3.0, 0.05);
    Engine::Application::Pause(true);
    const double saved = world.Gold().Value();

    SetDeviceUtcNow(Engine::DateTime(2024, 1, 1, 13, 0, 0, Engine::DateTimeKind::Utc));
    Logs().Clear();
    Relaunch();
    Vesk::World& again = CurrentWorld();
    // The tick fires as soon as the controller is enabled: one second of income on top.
    EXPECT_DOUBLE_EQ(again.Gold().Value(), saved + 1.0);
    EXPECT_EQ(again.AspectHealth()->SortedGenerators().at(0)->CurrentLevel(), 1);
    Step();
    std::vector<std::string> offers;
    for (const auto& line : Logs().Messages(LogLevel::Info)) {
        if (line.find("Offline income") != std::string::npos) offers.push_back(line);
    }
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].rfind("[HeadlessStatus] Offline income on offer: ", 0), 0u) << offers[0];
    EXPECT_NE(offers[0].find("for 3600 s away"), std::string::npos) << offers[0];
}

TEST_F(GameSceneTest, TheStatusLineNamesTheWorldItsGoldIncomeAndDiamonds) {
    Vesk::World& world = CurrentWorld();
    BuyFirstHealthGenerator(world);
    EXPECT_EQ(HeadlessStatus::StatusLine(), "Status: man.dat | gold 90 | income 1/s | diamonds 0");
    // A new world is away for no time: nothing on offer.
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[HeadlessStatus] No offline income (0 s away)"));
    Logs().Clear();
    RunSeconds(5.5, 0.05);
    std::vector<std::string> status;
    for (const auto& line : Logs().Messages(LogLevel::Info)) {
        if (line.rfind("[HeadlessStatus] Status: ", 0) == 0) status.push_back(line);
    }
    ASSERT_EQ(status.size(), 1u);  // one every five seconds
    EXPECT_EQ(status[0].rfind("[HeadlessStatus] Status: man.dat | gold ", 0), 0u);
}

}  // namespace

namespace {

// What an hour of play leaves: the world's gold and levels, the purchases made and the saves.
struct HourOfPlay {
    double gold = 0.0;
    std::vector<std::int32_t> levels;
    int purchases = 0;
    std::string worldSave;
    std::string universeSave;
};

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(GameSceneTest, AnHourAtTheEconomysPaceEndsAsAnHourOfScreenFramesDoes) {
    // Every minute the player buys whatever the first two Health generators' gold allows; the
    // pause at the end saves. `run` plays a minute.
    auto play = [&](const std::function<void(double)>& run) {
        HourOfPlay result;
        Vesk::World& world = CurrentWorld();
        for (int minute = 0; minute < 60; ++minute) {
            for (int g = 0; g < 2; ++g) {
                Generator* generator = world.AspectHealth()->SortedGenerators().at(static_cast<std::size_t>(g)).Get();
                const auto [count, cost] = generator->GetUpgrades(world.Gold(), 1);
                if (count < 1) continue;
                world.SpendGold(generator->BulkUpgrades(static_cast<std::int32_t>(count)));
                ++result.purchases;
            }
            run(60.0);
        }
        Engine::Application::Pause(true);
        SaveWriter::Instance().Wait();
        result.gold = world.Gold().Value();
        for (const auto& generator : world.AspectHealth()->SortedGenerators()) result.levels.push_back(generator->CurrentLevel());
        result.worldSave = FileBytes(FileUtils::GetDocumentPath("man.dat"));
        result.universeSave = FileBytes(FileUtils::GetDocumentPath("universe.dat"));
        return result;
    };
    // The same first launch again, in an emptied folder.
    auto again = [&] {
        SaveWriter::Instance().Wait();
        static_cast<void>(SaveWriter::Instance().TakeResults());
        for (const auto& entry : std::filesystem::directory_iterator(Documents().Path())) std::filesystem::remove_all(entry.path());
        Relaunch();
    };
    const HourOfPlay screen = play([&](double seconds) { RunSeconds(seconds, 1.0 / 60.0); });
    again();
    const HourOfPlay paced = play([&](double seconds) { RunSeconds(seconds, Engine::HeadlessRunner::kGamePace); });
    again();
    std::int64_t undrawnFrames = 0;
    const HourOfPlay undrawn = play([&](double seconds) { undrawnFrames += Engine::HeadlessRunner::RunUndrawn(seconds); });

    EXPECT_GT(screen.purchases, 2) << "the hour's income bought levels";
    EXPECT_EQ(undrawnFrames, 60 * 120) << "half-second frames";
    EXPECT_FALSE(screen.worldSave.empty());
    for (const HourOfPlay* other : {&paced, &undrawn}) {
        SCOPED_TRACE(other == &paced ? "quarter-second frames" : "half-second frames, nothing drawn");
        EXPECT_EQ(other->purchases, screen.purchases);
        EXPECT_DOUBLE_EQ(other->gold, screen.gold);
        EXPECT_EQ(other->levels, screen.levels);
        EXPECT_TRUE(other->worldSave == screen.worldSave) << "the world's save";
        EXPECT_TRUE(other->universeSave == screen.universeSave) << "the universe's save";
    }
}

TEST_F(GameSceneTest, ASaveThatCannotBeWrittenIsReportedAndTheRunIsNotCalledSaved) {
    Vesk::World& world = CurrentWorld();
    BuyFirstHealthGenerator(world);
    Engine::Application::Pause(true);
    EXPECT_EQ(Universe::UnsavedAtExit(), std::nullopt);
    Engine::Application::Pause(false);

    // A folder where the save writes its new file: every save of the world fails.
    std::filesystem::create_directory(FileUtils::GetDocumentPath("man.dat-tmp"));
    for (int pause = 1; pause <= 2; ++pause) {
        RunSeconds(1.0, 0.05);
        Engine::Application::Pause(true);
        EXPECT_EQ(Logs().Count(LogLevel::Error, "[Universe] Save: man.dat not written: cannot create "), pause);
        Engine::Application::Pause(false);
    }
    const auto unsaved = Universe::UnsavedAtExit();
    ASSERT_TRUE(unsaved.has_value());
    EXPECT_EQ(*unsaved, "not saved: " + FileUtils::GetDocumentPath("man.dat"));
}

// The other files the game keeps: a folder in place of one makes every write of it fail.
TEST_F(GameSceneTest, AKeptFileThatCannotBeWrittenIsNamedAtExitUntilAWriteSucceeds) {
    struct Case {
        const char* name;
        std::string file;
        void (*write)();  // what writes it during play
    };
    const std::vector<Case> cases = {
        {"preferences", FileUtils::GetDocumentPath("preferences.json"),
         [] {
             Engine::PlayerPrefs::SetInt("SPIN_COUNT", Engine::PlayerPrefs::GetInt("SPIN_COUNT") + 1);
             Engine::Application::Pause(true);
             Engine::Application::Pause(false);
         }},
        {"notifications", FileUtils::GetDocumentPath("notifications.json"),
         [] {
             Engine::Application::Pause(true);
             Engine::Application::Pause(false);
         }},
        {"analytics", FileUtils::GetDocumentPath("analytics") + "/facebook.jsonl",
         [] { Engine::Sdk::AnalyticsSink::Record("facebook", "event", "test_event"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        ASSERT_EQ(Universe::UnsavedAtExit(), std::nullopt);
        std::filesystem::remove_all(c.file);
        std::filesystem::create_directories(c.file);
        c.write();
        EXPECT_EQ(Universe::UnsavedAtExit(), "not saved: " + c.file);
        std::filesystem::remove_all(c.file);
        c.write();
        EXPECT_EQ(Universe::UnsavedAtExit(), std::nullopt);
    }
}

}  // namespace

// The engine's reset is a test's whole reset: after a run of the game every process-wide instance
// the run made is gone and the game's static state is back at its start, with no class's own hook.
TEST_F(GameSceneTest, AfterTheEnginesResetNoRegisteredInstanceSurvivesAndTheStaticsStartAgain) {
    RunSeconds(2.0);
    ASSERT_NE(Store::Instance(), nullptr);
    ASSERT_NE(Universe::Instance(), nullptr);
    ASSERT_FALSE(UniverseController::OnIntervalUpdate.Empty());
    const std::vector<std::string> live = Engine::GlobalState::Live();
    ASSERT_NE(std::find(live.begin(), live.end(), "Vesk.EventDispatcher"), live.end()) << "the run used the bus";
    Logs().Clear();

    Engine::ResetForTests();

    EXPECT_EQ(Engine::GlobalState::Live(), std::vector<std::string>{});
    EXPECT_EQ(Store::Instance(), nullptr);
    EXPECT_EQ(Universe::Instance(), nullptr);
    EXPECT_TRUE(UniverseController::OnIntervalUpdate.Empty());
    EXPECT_EQ(Mediation::Client(), nullptr);
    EXPECT_FALSE(Mediation::SdkInitialized());
    EXPECT_EQ(Logs().Messages(LogLevel::Error), std::vector<std::string>{});
}
