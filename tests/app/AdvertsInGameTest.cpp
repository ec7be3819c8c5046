// The game scene's advert parts on the shipped content: the canvas with the adverts console and
// the corner rewarded button, driven by a scripted ad network.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/scenes/GameScene.h"
#include "economy/settings/Settings.h"
#include "economy/world/Configuration.h"
#include "economy/world/UniverseController.h"
#include "foundation/localization/T.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "services/ads/AdsConsole.h"
#include "services/ads/Mediation.h"
#include "services/ads/VideoHandler.h"
#include "services/analytics/Analytics.h"
#include "services/executors/MainThreadExecutor.h"
#include "services/store/Store.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"

namespace {

using Engine::LogLevel;
using Engine::Sdk::AdNetwork;
using Engine::Sdk::AdNotice;
using Engine::Sdk::AdNoticeData;

AdNoticeData Notice(AdNotice n, bool available = false) {
    AdNoticeData d;
    d.notice = n;
    d.available = available;
    d.placement = {"RV_DOUBLE_MONEY", "Gold", 1};
    return d;
}

class AdvertsInGameTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Clean();
        Engine::Screen::SetResolution(1080, 1920);
        TestSupport::StartGameSceneWithoutLauncher();
        Step();
        AdNetwork::StartScripted();
        Mediation::Initialize();
    }
    void TearDown() override {
        Clean();
        UniverseController::ResetForTests();
        EngineFixture::TearDown();
    }
    static void Clean() {
        AdNetwork::ResetForTests();
        Mediation::ResetForTests();
        Analytics::ResetForTests();
        Store::ResetForTests();
    }
    void Push(const AdNoticeData& d) {
        AdNetwork::Push(d);
        for (int i = 0; i < 20 && MainThreadExecutor::Pending() > 0; ++i) Step();
    }
    void Click(Engine::SceneObject* object) {
        auto* rect = static_cast<Engine::UI::RectTransform*>(object->transform());
        const auto c = rect->GetWorldCorners();
        const Engine::Vector2 at{(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f};
        Engine::UI::EventSystem::InjectPointerDown(at);
        Step();
        Engine::UI::EventSystem::InjectPointerUp(at);
        Step();
    }
};

TEST_F(AdvertsInGameTest, TheCanvasHoldsTheInactiveConsoleAndACornerButtonThatEarnsAReward) {
    auto* canvasComponent = Engine::Object::FindObjectOfType<Engine::UI::Canvas>();
    ASSERT_NE(canvasComponent, nullptr);
    Engine::SceneObject* canvas = canvasComponent->sceneObject();
    EXPECT_EQ(canvas->name(), "Canvas");
    Engine::SceneObject* console = nullptr;
    Engine::SceneObject* button = nullptr;
    for (int i = 0; i < canvas->transform()->childCount(); ++i) {
        Engine::SceneObject* child = canvas->transform()->GetChild(i)->sceneObject();
        if (child->GetComponent<AdsConsole>()) console = child;
        if (child->GetComponent<VideoHandler>()) button = child;
    }
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(console->activeSelf());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetComponent<VideoHandler>()->adType, Mediation::RewardType::Gold);

    auto* background = button->GetComponent<Engine::UI::Image>();
    const Engine::Color offColour = background->color();
    Push(Notice(AdNotice::RewardedAvailabilityChanged, true));
    EXPECT_NE(background->color(), offColour) << "the on look follows the availability";

    TestSupport::CloseStartPopups();
    Click(button);
    ASSERT_TRUE(Mediation::IsAdShowing());
    Push(Notice(AdNotice::RewardedRewarded));
    Push(Notice(AdNotice::RewardedClosed));
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Rewarded: Gold"));
}

TEST_F(AdvertsInGameTest, TheNoAdsAlertTextsAreInTheEnglishTable) {
    for (const char* key : {"Main/Whoops", "Main/There is no ads available right now", "Common/OK"}) {
        const auto text = T::_D(key);
        ASSERT_TRUE(text.has_value()) << key;
        EXPECT_FALSE(text->empty()) << key;
    }
}

}  // namespace
