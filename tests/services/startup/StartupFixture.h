#pragma once
// The first scene as the app runs it, with the publisher scripted and the clock's server off (or a
// local one): tests decide when the publisher answers and when the analytics clients are ready.
#include <filesystem>
#include <fstream>
#include <string>

#include "content/scenes/GameScene.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/time/NtpTimeServer.h"
#include "economy/world/Configuration.h"
#include "economy/world/UniverseController.h"
#include "platform/assets/Resources.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/native/NativePlugin.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsPlatformSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/EngineReset.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "services/startup/Bootstrap.h"
#include "services/startup/Launcher.h"
#include "services/store/Store.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"

namespace StartupTests {

class StartupFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Vesk::NtpTimeServer::SetServer("");
    }
    void TearDown() override {
        SaveWriter::Instance().Wait();
        static_cast<void>(SaveWriter::Instance().TakeResults());
        Vesk::NtpTimeServer::SetServer(Vesk::NtpTimeServer::NtpServer, Vesk::NtpTimeServer::DefaultPort);
        EngineFixture::TearDown();
    }

    // The remote value the publisher would fetch: 1 plays both worlds, 2 lets the player choose.
    void RemoteGameMode(int mode) {
        std::ofstream(Documents().Path() / "remote-config.json") << "{\"FemaleCharacter\": " << mode << "}";
    }

    // The first scene loads and runs its first frame (the launcher starts the game scene's load
    // and the publisher); the publisher answers only when the test pushes.
    Launcher* Launch() {
        Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
        GameScene::Register();
        Engine::Sdk::PublisherSdk::SetScripted(true);
        Engine::SceneManager::LoadScene(GameScene::LauncherName);
        Launcher* launcher = Engine::Object::FindObjectOfType<Launcher>();
        Step();
        return launcher;
    }
    // The process ends and starts again on the same document folder.
    Launcher* Relaunch() {
        SaveWriter::Instance().Wait();
        static_cast<void>(SaveWriter::Instance().TakeResults());
        Engine::ResetForTests();
        Engine::Resources::ResetForTests();
        Engine::PlayerPrefs::ResetForTests();
        return Launch();
    }

    // The social network and the analytics platform are set up, as the publisher does: every
    // analytics client reports, and Bootstraped follows through the main-thread queue.
    static void AnalyticsSdksReady() {
        Engine::Sdk::SocialSdk::SetInitialized(true);
        Engine::Sdk::AnalyticsPlatformSdk::SetInitializedByPublisher(true);
    }

    static bool GameSceneActive() {
        Engine::Scene* active = Engine::SceneManager::GetActiveScene();
        return active && active->name() == GameScene::Name;
    }
};

}  // namespace StartupTests
