// The game scene's advert parts on the shipped content: the canvas with the adverts console and
// the shop's free items, driven by a scripted ad network.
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
#include "economy/world/World.h"
#include "ui/popups/ShopIAPView.h"
#include "ui/popups/ShopPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RewardPopup.h"

namespace {

using Engine::LogLevel;
using Engine::Sdk::AdNetwork;
using Engine::Sdk::AdNotice;
using Engine::Sdk::AdNoticeData;

// The placement is the same whatever the kind of notice. `available` stays false unless given, and
// only the availability notice below passes true.
AdNoticeData Notice(AdNotice n, bool available = false) {
    AdNoticeData d;
    d.notice = n;
    d.available = available;
    d.placement = {"RV_DOUBLE_MONEY", "Gold", 1};
    return d;
}

class AdvertsInGameTest : public TestSupport::EngineFixture {
protected:
    // The screen gets its portrait size before the game scene starts, so the scene comes up at
    // that size. The scripted network is started before Mediation::Initialize, so mediation finds
    // the script already in place.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Screen::SetResolution(1080, 1920);
        TestSupport::StartGameSceneWithoutLauncher();
        Step();
        AdNetwork::StartScripted();
        Mediation::Initialize();
    }
    // Frames are stepped only while the main-thread executor still has work, so the effects of a
    // notice queued there are visible when this returns. The limit of 20 frames keeps a queue that
    // never empties from hanging the test.
    void Push(const AdNoticeData& d) {
        AdNetwork::Push(d);
        for (int i = 0; i < 20 && MainThreadExecutor::Pending() > 0; ++i) Step();
    }
    // Presses the middle of the object's rectangle, found from two opposite corners: (100, 200)
    // and (300, 260) give (200, 230). The object must have a RectTransform, since the cast is
    // unchecked. A frame runs after the press and another after the release, so the two never fall
    // in the same frame.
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

TEST_F(AdvertsInGameTest, TheCanvasHoldsTheInactiveConsoleAndTheShopsFreeGoldEarnsItsVideo) {
    auto* canvasComponent = Engine::Object::FindObjectOfType<Engine::UI::Canvas>();
    ASSERT_NE(canvasComponent, nullptr);
    Engine::SceneObject* canvas = canvasComponent->sceneObject();
    EXPECT_EQ(canvas->name(), "Canvas");
    Engine::SceneObject* console = nullptr;
    // Only direct children of the canvas are looked at; a console nested deeper would leave
    // `console` null and fail the assertion below.
    for (int i = 0; i < canvas->transform()->childCount(); ++i) {
        Engine::SceneObject* child = canvas->transform()->GetChild(i)->sceneObject();
        if (child->GetComponent<AdsConsole>()) console = child;
        EXPECT_FALSE(child->GetComponent<VideoHandler>()) << "the shop offers the videos, no corner button";
    }
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(console->activeSelf());

    // The popups of a new start are closed first, so that they do not stand in the way of the
    // shop.
    TestSupport::CloseStartPopups();
    Step();
    Engine::Object::FindObjectOfType<ShopOpenerButton>()->OnPressed();
    for (int i = 0; i < 40; ++i) Step();
    ShopIAPFreeView* freeGold = nullptr;
    for (ShopIAPFreeView* view : Engine::Object::FindObjectsOfType<ShopIAPFreeView>()) {
        // The shop can hold free items of both currencies; the one that does not pay in gems is
        // the gold one.
        if (!view->RewardInGem()) freeGold = view;
    }
    ASSERT_NE(freeGold, nullptr) << "the products tab shows its free gold";
    Push(Notice(AdNotice::RewardedAvailabilityChanged, true));
    // The balance is read before the video, because the last check compares against it.
    const double gold = Vesk::World::Current()->Gold().Value();
    Click(freeGold->transform()->Find("Buy")->sceneObject());
    ASSERT_TRUE(Mediation::IsAdShowing());
    // The reward notice comes before the closing one, and the popup and the balance are checked
    // only after both have been handled.
    Push(Notice(AdNotice::RewardedRewarded));
    Push(Notice(AdNotice::RewardedClosed));
    // The cast gives null both when no popup is open and when the current one is of another kind,
    // such as the shop itself.
    auto* reward = dynamic_cast<RewardPopup*>(PopupController::Instance()->Current());
    ASSERT_NE(reward, nullptr) << "the reward shows over the shop";
    EXPECT_EQ(reward->Data().type, RewardType::Gold);
    EXPECT_GT(Vesk::World::Current()->Gold().Value(), gold) << "the video's gold is paid";
}

TEST_F(AdvertsInGameTest, TheNoAdsAlertTextsAreInTheEnglishTable) {
    for (const char* key : {"Main/Whoops", "Main/There is no ads available right now", "Common/OK"}) {
        const auto text = T::_D(key);
        // A missing key ends the test here, since the text is dereferenced next; an empty text is
        // only recorded and the loop goes on.
        ASSERT_TRUE(text.has_value()) << key;
        EXPECT_FALSE(text->empty()) << key;
    }
}

}  // namespace
