#pragma once
// Loads the shipped game scene the way the launcher leaves it (the kept executors object, the
// configuration fetched), for tests that exercise the game scene without the start-up in front of
// it, and the end such a test gives it. Header-only: the shared test library links the engine only,
// the game's tests link the game.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "content/scenes/GameScene.h"
#include "economy/settings/Settings.h"
#include "economy/storage/FileUtils.h"
#include "economy/time/NtpTimeServer.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/UniverseController.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/native/NativePlugin.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsPlatformSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "services/store/Store.h"
#include "tests/support/EngineFixture.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "ui/main/MainGameTabs.h"
#include "ui/popups/CameraBlur.h"
#include "ui/popups/PopupController.h"

namespace TestSupport {

// femaleCharacter: the remote value of the game mode (1 plays both worlds, 2 lets a player choose).
inline void StartGameSceneWithoutLauncher(std::int32_t femaleCharacter = 1) {
    Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
    GameScene::Register();
    GameScene::MakeExecutors();
    Configuration::SetRemoteConfigSource([femaleCharacter](std::string_view, std::int32_t) { return femaleCharacter; });
    Configuration::Initialize();
    Engine::SceneManager::LoadScene(GameScene::Name);
}

// A start as the app makes it: the launcher's scene, the publisher answering at once, the remote
// game mode read from the document folder (1 plays both worlds, 2 lets a player choose) and no
// clock server. Frames still have to run for the launcher to reach the game scene.
inline void StartGameFromLauncher(std::int32_t femaleCharacter = 1) {
    Vesk::NtpTimeServer::SetServer("");
    std::ofstream(FileUtils::GetDocumentPath("remote-config.json"))
        << "{\"FemaleCharacter\": " << std::to_string(femaleCharacter) << "}";
    Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
    GameScene::Register();
    Engine::Sdk::PublisherSettings publisher;
    publisher.delay = 0.0;
    Engine::Sdk::PublisherSdk::Configure(publisher);
    Store::ListProducts();
    Engine::SceneManager::LoadScene(GameScene::LauncherName);
}

// The saves the game has on their way written, and their outcomes dropped: a test's folder and
// engine may go only after them.
inline void FinishSaves() {
    SaveWriter::Instance().Wait();
    static_cast<void>(SaveWriter::Instance().TakeResults());
}

// The end of a test of the game scene before the engine's own (whose reset forgets the rest of
// the process's state): its saves finished.
inline void EndGameScene() {
    FinishSaves();
}

// A test of the game scene started without the launcher over a fresh process. What the player
// did before the start (a tutorial step done) goes in BeforeGameScene.
class GameSceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        BeforeGameScene();
        StartGameSceneWithoutLauncher();
    }
    void TearDown() override {
        EndGameScene();
        EngineFixture::TearDown();
    }
    virtual void BeforeGameScene() {}
};

// Closes what the game opened at its start (the first start's skin-colour question) as a player
// answering it would: the rooms take no taps and are seen dimmed under an open popup.
inline void CloseStartPopups() {
    if (PopupController* popups = PopupController::Instance()) popups->Container()->DismissAllPopups();
}

// For pictures of the rooms themselves: closes the open popups, puts the screen's canvas and both
// popup layers away (a popup the game opens later, such as a stage's congratulation, stays
// unseen, and so does the blur it would switch on behind it) and gives the room camera the whole
// screen again.
inline void ShowOnlyTheRooms() {
    CloseStartPopups();
    if (Engine::Scene* scene = Engine::SceneManager::GetActiveScene()) {
        for (Engine::SceneObject* root : scene->GetRootObjects()) {
            const std::string& name = root->name();
            if (name == "Canvas" || name == "Popups" || name == "Top Popups") root->SetActive(false);
        }
    }
    for (CameraBlur* blur : Engine::Object::FindObjectsOfType<CameraBlur>(true)) Engine::Object::DestroyImmediate(blur);
    MainGameTabs::DesiredCamBottomY().SetValue(0.0f);
}

}  // namespace TestSupport
