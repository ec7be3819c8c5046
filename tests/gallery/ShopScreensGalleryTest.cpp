// The gallery pages of the game scene's interface: the main screen with its openers, then every
// popup of the shop, settings, rating, world and VIP screens as the game scene builds them, each
// opened through its own opener or controller.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "content/scenes/GameScene.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/core/Object.h"
#include "services/offers/OfferSelector.h"
#include "services/offers/ProductOffer.h"
#include "economy/time/TimeUtils.h"
#include "economy/time/NtpTimeServer.h"
#include "economy/time/TimeController.h"
#include "services/store/Store.h"
#include "services/vip/SubscriptionHandler.h"
#include "services/vip/SubscriptionView.h"
#include "tests/economy/time/LocalNtpServer.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"
#include "tests/support/ScreenText.h"
#include "ui/popups/GameInfoPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RatingPopup.h"
#include "ui/popups/SettingsButton.h"
#include "ui/popups/SettingsPopup.h"
#include "ui/popups/ShopPopup.h"
#include "ui/popups/ShopPopupTab.h"
#include "ui/popups/SkinColorPopup.h"
#include "ui/popups/SpecialOfferPopup.h"
#include "ui/popups/StarterPackPopup.h"
#include "ui/popups/SwitchWorldReqPopup.h"
#include "ui/popups/TopPopupController.h"
#include "ui/popups/VipPopup.h"
#include "ui/popups/VipRewardPopup.h"

namespace {

// Every test of the class begins on a running game scene whose start popups have been closed.
// ShootPopup then takes one popup at a time through its wait, shot, checks and dismissal, so a
// test can walk through many popups in one scene.
class ShopScreensGalleryTest : public Gallery::GalleryFixture {
protected:
    // The base fixture comes first because the scene runs on what it sets up. Three frames pass
    // before the start popups are closed, and 0.6 seconds follow so that they are gone from the
    // first shot.
    void SetUp() override {
        GalleryFixture::SetUp();
        TestSupport::StartGameSceneWithoutLauncher();
        RunFrames(3);
        TestSupport::CloseStartPopups();
        RunSeconds(0.6);
    }
    // The scene ends while the base fixture is still up, the reverse of the order in SetUp.
    void TearDown() override {
        TestSupport::EndGameScene();
        GalleryFixture::TearDown();
    }

    // Lets a popup's show animation finish, draws it and checks that its panel has ink.
    template <class T>
    void ShootPopup(const std::string& name, T* popup) {
        // An ASSERT here leaves only this helper, not the test: a popup that fails to open is
        // reported under its shot's name and the test goes on to the next one. The pointer is null
        // when a dynamic_cast at the call meets another popup type.
        ASSERT_TRUE(popup) << name;
        RunSeconds(0.6);
        EXPECT_TRUE(popup->IsShown()) << name;
        Shoot(name);
        auto* panel = popup->transform()->Find("Panel");
        ASSERT_TRUE(panel) << name;
        const SDL_Rect rect = ShotRect(panel);
        EXPECT_GT(rect.w, 100) << name;
        EXPECT_GT(InkPixels(rect, {0, 0, 0, 0}), 1000) << name;
        // The dismissal comes last because the panel is found and measured on the shown popup.
        // Without it the next popup would be opened over this one.
        popup->Dismiss(false, 0.2f);
        RunFrames(2);
    }
};

TEST_F(ShopScreensGalleryTest, TheMainScreenAndEveryPopupOfTheShopSettingsWorldAndVipScreens) {
    Shoot("interface-main-screen");
    PopupController* main = PopupController::Instance();
    TopPopupController* top = TopPopupController::Instance();
    // Both controllers are needed: the shop, settings, rating and world popups are shown by the
    // first, the VIP ones by the second.
    ASSERT_TRUE(main && top);

    auto* shopOpener = Engine::Object::FindObjectOfType<ShopOpenerButton>();
    ASSERT_TRUE(shopOpener);
    shopOpener->OnPressed();
    // The opener returns no popup, so the one it opened is taken from the controller and cast. If
    // something else is current, the cast gives null and ShootPopup fails with the name of the
    // shot.
    auto* shop = dynamic_cast<ShopPopup*>(main->Current());
    ShootPopup("interface-shop-products", shop);
    // The same popup class is shown again at another location: the first number goes from 1 for
    // the boost picture to 2 for the customize picture, with the second left at 0.
    main->Show<ShopPopup>(true, Engine::Any(ShopPopup::Location{1, 0}), false, true);
    ShootPopup("interface-shop-boost", dynamic_cast<ShopPopup*>(main->Current()));
    main->Show<ShopPopup>(true, Engine::Any(ShopPopup::Location{2, 0}), false, true);
    ShootPopup("interface-shop-customize", dynamic_cast<ShopPopup*>(main->Current()));

    Engine::Object::FindObjectOfType<SettingsButton>()->OnPressed();
    ShootPopup("interface-settings", dynamic_cast<SettingsPopup*>(main->Current()));
    // Show returns the popup in its own type, so from here on no cast of the controller's current
    // popup is needed.
    ShootPopup("interface-game-info", main->Show<GameInfoPopup>(true, Engine::Any(), false, true));
    ShootPopup("interface-rating", main->Show<RatingPopup>(true, Engine::Any(), false, true));
    ShootPopup("interface-starter-pack", main->Show<StarterPackPopup>(true, Engine::Any(), false, true));
    ShootPopup("interface-special-offer", main->Show<SpecialOfferPopup>(true, Engine::Any(), false, true));
    ShootPopup("interface-world-requirements", main->Show<SwitchWorldReqPopup>(true, Engine::Any(), false, true));
    // This popup is handed the current world as its argument, where its neighbours get an empty
    // Any.
    ShootPopup("interface-skin-colour", main->Show<SkinColorPopup>(true, Engine::Any(Vesk::World::Current()), false, true));
    ShootPopup("interface-vip-offer", top->ShowVipPopUp());
    ShootPopup("interface-vip-rewards", top->ShowUnlessOpen<VipRewardPopup>());
}

// The expected texts are built from the popup's own getters, so the test proves that each label
// shows what the popup reports. It does not prove that the reported values are right.
TEST_F(ShopScreensGalleryTest, TheGameInformationWithItsPurchasesAndTheRatingsThankYou) {
    PopupController* main = PopupController::Instance();
    ASSERT_TRUE(main);
    auto* info = main->Show<GameInfoPopup>(true, Engine::Any(), false, true);
    ASSERT_TRUE(info);
    RunSeconds(0.6);
    Engine::Transform* body = info->transform()->Find("Panel/Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(TestSupport::TextAt(body, "Version"), "Version " + info->Version());
    EXPECT_EQ(TestSupport::TextAt(body, "Year"), "Year " + std::to_string(info->Year()));
    EXPECT_EQ(TestSupport::TextAt(body, "Time Played"), "Play time " + info->TimePlayed());
    EXPECT_EQ(TestSupport::TextAt(body, "Videos"), "Videos watched: " + std::to_string(info->Videos()));
    // The scene started in the mode of both worlds, with nobody chosen.
    for (const auto& [chip, on] : {std::pair{"Game Mode/IsMode0/On", false}, std::pair{"Game Mode/IsMode1/On", true},
                                   std::pair{"Game Mode/IsMode2/On", false}, std::pair{"Character/IsNoneSelected/On", true}}) {
        // Each chip has an "On" child whose own active flag marks the choice. With both worlds in
        // play only the mark of mode 1 is on, those of modes 0 and 2 are off, and the character
        // row marks "none selected".
        Engine::Transform* found = body->Find(chip);
        ASSERT_TRUE(found) << chip;
        EXPECT_EQ(found->sceneObject()->activeSelf(), on) << chip;
    }
    EXPECT_FALSE(body->Find("Purchase List")->sceneObject()->activeSelf()) << "hidden until asked";
    // The list object exists from the start and is only inactive, which is why it can be found and
    // checked before the toggle. Its text is compared after two frames, once the popup has had
    // time to fill it.
    info->TogglePurchases();
    RunFrames(2);
    EXPECT_EQ(TestSupport::TextAt(body, "Purchase List/Text"), info->Purchases());
    Shoot("interface-game-info-purchases");
    info->Dismiss(false, 0.2f);
    RunFrames(2);

    auto* rating = main->Show<RatingPopup>(true, Engine::Any(), false, true);
    ASSERT_TRUE(rating);
    RunSeconds(0.6);
    // Stars count from zero, so index 1 is the second star and gives a rating of two.
    rating->SetStar(1);
    rating->OnRateButtonPressed();
    RunFrames(2);
    Engine::Transform* views = rating->transform()->Find("Panel/Body/Views");
    ASSERT_TRUE(views);
    // Both views are checked, since showing the thanks while the rating view stayed active would
    // leave the two on top of each other.
    EXPECT_TRUE(views->Find("Thanks")->sceneObject()->activeSelf()) << "two stars are thanked, not sent to the store";
    EXPECT_FALSE(views->Find("Rate")->sceneObject()->activeSelf());
    Shoot("interface-rating-thank-you");
}

}  // namespace

namespace {

// A special offer running: its timer counts down and, after its delay, the close control shows.
TEST_F(ShopScreensGalleryTest, TheSpecialOfferWithItsTimerAndItsCloseControl) {
    ProductOffer* offer = OfferSelector().Value();
    ASSERT_NE(offer, nullptr) << "the world has a special offer";
    // An offer that the scene has already started keeps its running time; only one in another
    // state is activated here.
    if (offer->CurrentState() != ProductOffer::State::Activated) offer->Activate();
    PopupController* main = PopupController::Instance();
    ASSERT_TRUE(main);
    auto* popup = main->Show<SpecialOfferPopup>(true, Engine::Any(), false, true);
    ASSERT_TRUE(popup);
    // The two waits bracket the delay of the close control: it must still be hidden after 0.5
    // seconds and be visible after 2.0 more, so a delay outside roughly 0.5 to 2.5 seconds fails
    // the test.
    RunSeconds(0.5);
    Engine::Transform* close = popup->transform()->Find("Panel/Close");
    ASSERT_TRUE(close);
    EXPECT_FALSE(close->sceneObject()->activeInHierarchy()) << "the close control waits";
    RunSeconds(2.0);
    ASSERT_TRUE(close->sceneObject()->activeInHierarchy()) << "then shows";
    Shoot("interface-special-offer-running");
    // No frame runs between reading the label and asking the offer for its remaining time, so the
    // two texts are compared at the same point of the countdown.
    const std::string timer = TestSupport::TextAt(popup->transform(), "Panel/Body/Timer");
    EXPECT_GT(offer->RemainingTime(), 0.0);
    EXPECT_EQ(timer, "Ends in " + TimeUtils::FormatTimeSpan(offer->RemainingTime())) << "the time left";
}

}  // namespace

namespace {

// A subscriber's rewards: the weekly style first, then the daily gems and gold, each shown right
// after the claim before it (the rewards fall due only on a synced clock: a local time server
// answers the device's time).
// It buys through the store, which the engine's reset of the fixture starts from nothing.
class VipRewardsGalleryTest : public ShopScreensGalleryTest {};

// The device clock and the time server are given the same instant, so the synced time agrees with
// the device's and the reward times can be worked out from it.
TEST_F(VipRewardsGalleryTest, TheVipRewardsAtTheirWeeklyAndDailyClaims) {
    const Engine::DateTime now(2030, 5, 6, Engine::DateTimeKind::Utc);
    SetDeviceUtcNow(now);
    TimeTests::LocalNtpServer server(TimeTests::Reply::Good, now);
    // The server must be redirected before Synchronize is called, or the request would go to the
    // default time server.
    Vesk::NtpTimeServer::SetServer("127.0.0.1", server.port());
    Vesk::TimeController& clock = Vesk::TimeController::Instance();
    clock.Synchronize();
    // The reply travels in real time, so each turn sleeps a real millisecond and then steps a
    // frame of zero length, which lets the clock take in the answer without moving the game on. At
    // 5000 turns the wait gives up after at least five seconds.
    for (int i = 0; i < 5000 && !clock.Synced(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step(0.0f);
    }
    // The server setting is static and outlives this test. It is put back before the assertion
    // because a failed ASSERT returns at once and would leave later tests asking the local server.
    Vesk::NtpTimeServer::SetServer(Vesk::NtpTimeServer::NtpServer, Vesk::NtpTimeServer::DefaultPort);
    ASSERT_TRUE(clock.Synced());
    // The products are listed before the store is initialized, and frames run before the purchase
    // and again after it, so that the subscription is in place when its handler is asked for.
    Store::ListProducts();
    Store::Initialize();
    RunFrames(3);
    Store::Instance()->Purchase("vip");
    RunFrames(5);
    Vesk::SubscriptionHandler* handler = Vesk::SubscriptionView::Handler();
    ASSERT_TRUE(handler);
    Vesk::RewardCounter& weekly = handler->WeeklyCounter();
    // The reference is moved one second further back than a full interval, which makes the weekly
    // reward due now. With an interval of 100 seconds and a server time of 1000, the reference
    // becomes 899 and 101 seconds have passed.
    weekly.SetReferenceTimestamp(handler->CurrentServerSeconds() - weekly.Interval() - 1.0, false);
    RunSeconds(2.0);
    TopPopupController* top = TopPopupController::Instance();
    // The test never shows this popup itself: it takes whatever the top controller's container
    // holds after two seconds, so a null here means that the subscription did not open it.
    auto* rewards = dynamic_cast<VipRewardPopup*>(top->Container()->Current());
    ASSERT_TRUE(rewards) << "the subscription opened the rewards";
    // Both rewards must be pending, otherwise the order of weekly before daily would not be put to
    // the test.
    ASSERT_TRUE(rewards->HasWeeklyReward() && rewards->HasDailyReward());
    RunSeconds(0.6);
    Shoot("interface-vip-weekly-claim");
    Engine::Transform* body = rewards->transform()->Find("Panel/Body");
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->Find("Weekly")->sceneObject()->activeInHierarchy()) << "the style comes first";
    // Claiming the weekly reward must not close the popup while the daily one is due; within 0.3
    // seconds the same popup has to show its daily part.
    rewards->ClaimWeekly();
    RunSeconds(0.3);
    ASSERT_TRUE(rewards->IsShown()) << "the daily reward is still pending";
    EXPECT_TRUE(body->Find("Daily")->sceneObject()->activeInHierarchy());
    Shoot("interface-vip-daily-claim");
}

}  // namespace
