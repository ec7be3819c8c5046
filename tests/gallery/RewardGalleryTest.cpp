// The power-up HUD, the tutorial's hand and tap hint, the reward popups, the prize wheel and the
// easy-money character on the shipped game scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/core/Object.h"
#include "ui/main/CommonUI.h"
#include "platform/core/Texture.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/ScreenEffects.h"
#include "presentation/input/TapProcessor.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "ui/main/PowerupViewActivator.h"
#include "ui/main/PowerupViewTimer.h"
#include "ui/popups/EzMoneyFairy.h"
#include "ui/popups/EzMoneyPopup.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/main/MainGameTabPointer.h"
#include "platform/core/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/ScreenText.h"
#include "ui/popups/PopupContainer.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RewardPopup.h"
#include "ui/popups/SpinDataManager.h"
#include "ui/popups/SpinPopup.h"
#include "ui/popups/UpgradeCongratzPopup.h"
#include "ui/tutorial/TutorialUI.h"

namespace {

using Vesk::SecuredDouble;

// The scene is started by each test through Start and not in SetUp, because the tutorial's saved
// steps must be in place before the scene loads and the tests differ in which ones they want.
class RewardGalleryTest : public Gallery::GalleryFixture {
protected:
    // With freshTutorial false the first step is marked done before the scene starts, so its hand
    // doesn't stand in the pictures. With true it is left as it is, which is how the tutorial's
    // own hand comes to be spawned.
    void Start(bool freshTutorial) {
        if (!freshTutorial) TutorialUI::SetStepDone(TutorialUI::TutorialStep::UnlockSquat, true);
        TestSupport::StartGameSceneWithoutLauncher();
        RunFrames(2);
        popups = PopupController::Instance();
        ASSERT_NE(popups, nullptr);
        // Popups opened by the start itself would otherwise be the current one, or lie over the
        // HUD, when a test takes its picture.
        popups->Container()->DismissAllPopups();
        RunFrames(3);
        world = Vesk::World::Current();
    }
    // The reverse of the start: the game scene goes first, while the gallery's own set-up is still
    // there.
    void TearDown() override {
        TestSupport::EndGameScene();
        GalleryFixture::TearDown();
    }
    // Shoots the open popup and checks its panel has ink.
    void ShootPopup(const std::string& name) {
        // Time for the opening to play out before the shot. The current popup is read after it, so
        // the checks apply to what is really on top by then.
        RunSeconds(0.5);
        Popup* open = popups->Current();
        ASSERT_NE(open, nullptr) << name;
        Engine::Transform* panel = open->transform()->Find("Panel");
        ASSERT_NE(panel, nullptr) << name;
        Shoot(name);
        // Ink is counted against the panel's cream, so an empty panel stays near zero and its
        // texts, pictures and buttons make up the 500 pixels.
        EXPECT_GT(InkPixels(ShotRect(panel), Gallery::Sdl(Engine::Color(0.97f, 0.95f, 0.9f, 1.0f))), 500) << name;
    }

    // Both are borrowed from the running scene and null until Start has filled them.
    PopupController* popups = nullptr;
    Vesk::World* world = nullptr;
};

TEST_F(RewardGalleryTest, HudWithAnOfferAndARunningBadge) {
    Start(false);
    // A power-up that is running gives the HUD its timer badge; the offer button beside it is put
    // up by BeginWait below.
    world->PowerUpManager()->goldPowerUpX4->Activate();
    auto* offer = Engine::Object::FindObjectOfType<PowerupViewActivator>();
    ASSERT_NE(offer, nullptr);
    offer->BeginWait();
    RunSeconds(1.0);
    auto* badge = Engine::Object::FindObjectOfType<PowerupViewTimer>();
    ASSERT_NE(badge, nullptr);
    Shoot("hud-offer-and-badge");
    EXPECT_GT(InkPixels(ShotRect(offer), Gallery::Sdl(Engine::Color(0.72f, 0.67f, 0.62f, 1.0f))), 200);
    // The texts under each button stay clear of the next button; the badge's ring is round.
    Engine::Transform* column = badge->transform()->parent();
    // Gathers the column's visible children in sibling order, so that neighbours in the list are
    // neighbours on the screen.
    std::vector<Engine::Transform*> shown;
    for (int i = 0; i < column->childCount(); ++i) {
        Engine::SceneObject* hud = column->GetChild(i)->sceneObject();
        auto* group = hud->GetComponent<Engine::UI::CanvasGroup>();
        // A HUD can be active yet faded out by its CanvasGroup, so alpha is checked too: 0.01 or
        // less counts as hidden, and a child with no group counts as shown.
        if (hud->activeInHierarchy() && (!group || group->alpha() > 0.01f)) shown.push_back(column->GetChild(i));
    }
    // With fewer than two the loop below would have no pair to compare and would pass without
    // checking anything.
    ASSERT_GE(shown.size(), 2u);
    // Strict comparisons let rectangles share an edge: one from x 0 with width 10 and one from x
    // 10 don't overlap, since 10 < 10 is false.
    const auto overlap = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    // Each button's texts are tested against the whole of the next button. Writing i + 1 < size
    // avoids size - 1, which would wrap round for an empty vector.
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        for (auto* text : shown[i]->sceneObject()->GetComponentsInChildren<Engine::UI::Text>(false)) {
            EXPECT_FALSE(overlap(ShotRect(text), ShotRect(shown[i + 1])))
                << text->sceneObject()->name() << " of " << shown[i]->sceneObject()->name() << " under the next button";
        }
    }
    auto* ring = badge->transform()->Find("Ring")->sceneObject()->GetComponent<Engine::UI::Image>();
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->sprite().empty()) << "a round ring, not a square";
}

TEST_F(RewardGalleryTest, TutorialHandAndTapHint) {
    Start(true);
    RunFrames(5);
    Shoot("tutorial-hand");
    {
        // The caption ends left of the repeats button above the row.
        MainGameTabs* tabs = TutorialUI::Current() ? TutorialUI::Current()->Tabs() : nullptr;
        // Tabs is null when there is no tutorial, and the && stops there before repeatsGroup is
        // read.
        ASSERT_TRUE(tabs && tabs->repeatsGroup);
        ASSERT_FALSE(TutorialUI::Current()->SpawnedItems().empty());
        Engine::Transform* hint = TutorialUI::Current()->SpawnedItems().front()->transform()->Find("Hint");
        ASSERT_TRUE(hint);
        // The caption's right edge against the button's left edge, both in shot pixels; touching
        // is allowed.
        EXPECT_LE(ShotRect(hint).x + ShotRect(hint).w, ShotRect(tabs->repeatsGroup->transform()).x) << "\"Tap to unlock\" is clear of the x1 button";
    }
    TutorialUI* tutorial = TutorialUI::Current();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_FALSE(tutorial->SpawnedItems().empty());
    // The hint is switched on directly, with its tab and room conditions both set to true, instead
    // of playing the game up to the step that would bring it.
    tutorial->tapFaster->SetActive(true);
    tutorial->SetTapFasterTabBased(true);
    tutorial->SetTapFasterRoomBased(true);
    RunFrames(2);
    Shoot("tutorial-tap-hint");
}

// The tutorial's other hands, each where its step puts it: under the Living tab, under the
// boosters' tab and under the repeats button. Each caption stays on the screen and off every
// control a tap reaches (the gallery's overlap check sees the texts' boxes as well).
TEST_F(RewardGalleryTest, TheOtherTutorialHands) {
    // The hands are placed by hand: the tutorial's own steps stay out of the way.
    for (auto step : {TutorialUI::TutorialStep::TapFaster, TutorialUI::TutorialStep::VisitLiving, TutorialUI::TutorialStep::UpgradeBoosters,
                      TutorialUI::TutorialStep::UpgradeQuicker}) {
        // Saved before Start, so the tutorial finds these steps done when it loads. Start(false)
        // adds UnlockSquat, and the hands spawned below are the ones the test asks for.
        TutorialUI::SetStepDone(step, true);
    }
    Start(false);
    TutorialUI* tutorial = TutorialUI::Current();
    ASSERT_NE(tutorial, nullptr);
    MainGameTabs* tabs = tutorial->Tabs();
    ASSERT_NE(tabs, nullptr);
    // One hand to picture: the object SpawnHand makes its copy from, and the control it is placed
    // at.
    struct Case {
        const char* picture;
        Engine::Ref<Engine::SceneObject> hand;
        Engine::Transform* anchor;
    };
    MainGameTabPointer* living = tutorial->TabButton(static_cast<std::int32_t>(MainGameTabs::TabType::Living));
    MainGameTabPointer* boosters = tutorial->TabButton(static_cast<std::int32_t>(MainGameTabs::TabType::Upgrade));
    ASSERT_TRUE(living && boosters && tabs->repeatsGroup);
    const Case cases[] = {{"tutorial-hand-visit-living", tutorial->visitLivingHand, living->transform()},
                          {"tutorial-hand-upgrade-boosters", tutorial->upgradeBoosters, boosters->transform()},
                          {"tutorial-hand-upgrade-quicker", tutorial->upgradeQuicker, tabs->repeatsGroup->transform()}};
    MainGameTabPointer* health = tutorial->TabButton(static_cast<std::int32_t>(MainGameTabs::TabType::Health));
    ASSERT_TRUE(health);
    // Every pass selects the page, spawns its hand, measures the caption and destroys the hand, so
    // the cases don't depend on their order.
    for (const Case& c : cases) {
        // Each hint shows on the Health page, where the player is when it comes.
        tabs->SelectTab(health);
        RunFrames(2);
        Engine::SceneObject* shown = tutorial->SpawnHand(c.hand, c.anchor);
        ASSERT_NE(shown, nullptr) << c.picture;
        RunFrames(3);
        Shoot(c.picture);
        Engine::Transform* hint = shown->transform()->Find("Hint");
        ASSERT_TRUE(hint) << c.picture;
        const SDL_Rect caption = ShotRect(hint);
        auto* text = hint->sceneObject()->GetComponent<Engine::UI::Text>();
        // LineWidth is in the text's own units and the caption in shot pixels, so the width is
        // scaled by the ratio of the two rectangles. A line of 200 units in a rectangle 400 wide
        // that covers 200 pixels comes to 200 * 200 / 400 = 100 pixels.
        ASSERT_TRUE(text);
        // The words themselves (the rectangle may be wider than the line).
        const float words = Engine::UI::FontMetrics::Provider().LineWidth(text->text(), {text->font(), text->fontSizeUsed(), text->fontStyle()}) *
                            static_cast<float>(caption.w) / text->rectTransform()->rect().width;
        // Where the words begin depends on the alignment. In a caption at x 100, 200 wide, words
        // of 80 pixels start at 220 when right-aligned and at 160 when centred; any alignment but
        // MiddleRight is taken as centred.
        const int left = text->alignment() == Engine::UI::TextAnchor::MiddleRight ? caption.x + caption.w - static_cast<int>(words)
                                                                                  : caption.x + (caption.w - static_cast<int>(words)) / 2;
        const SDL_Rect line{left, caption.y, static_cast<int>(words), caption.h};
        EXPECT_GE(line.x, 0) << c.picture;
        EXPECT_LE(line.x + line.w, Engine::Screen::width()) << c.picture;
        for (Engine::UI::Selectable* control : Engine::Object::FindObjectsOfType<Engine::UI::Selectable>()) {
            // Disabled or hidden controls can't take a tap, and anything that belongs to the hand
            // itself is naturally near its own caption.
            if (!control->isActiveAndEnabled() || control->transform()->IsChildOf(shown->transform())) continue;
            const SDL_Rect box = ShotRect(control);
            SDL_Rect both{};
            // SDL_IntersectRect fills in the shared area and returns false if there is none. An
            // overlap of up to 2 pixels in either direction is let through, which absorbs the
            // rounding of the rectangles to whole pixels.
            EXPECT_FALSE(SDL_IntersectRect(&line, &box, &both) && both.w > 2 && both.h > 2)
                << c.picture << ": the caption covers " << control->sceneObject()->name();
        }
        // The hand goes before the next case, or it would stand in that picture as well; the frame
        // after it lets the removal take effect.
        tutorial->DestroyHand(shown);
        RunFrames(1);
    }
}

// Each popup is dismissed before the next is shown, because ShootPopup works on whichever popup is
// current.
TEST_F(RewardGalleryTest, RewardPopups) {
    Start(false);
    popups->ShowOffline(SecuredDouble(12345.0));
    ShootPopup("popup-offline");
    popups->Container()->DismissAllPopups();

    auto snapshot = std::make_shared<Engine::Texture2D>(108, 96, Engine::TextureFormat::RGBA32, false);
    // A gradient in place of a flat colour shows whether the picture is stretched or turned: red
    // rises from 0.3 to about 0.66 from left to right, and blue from 0.31 to about 0.63 along y.
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 108; ++x) snapshot->SetPixel(x, y, Engine::Color(0.3f + x / 300.0f, 0.69f, 0.31f + y / 300.0f, 1.0f));
    }
    // Show takes its data as an Any, so the compiler can't match it to the popup: what MakeData
    // returns is what goes with UpgradeCongratzPopup, while EzMoneyPopup below gets a plain
    // double.
    popups->Show<UpgradeCongratzPopup>(true, Engine::Any(UpgradeCongratzPopup::MakeData(world->AspectHealth(), SecuredDouble(4500.0), snapshot)),
                                       false, true);
    ShootPopup("popup-congratulations");
    popups->Container()->DismissAllPopups();

    popups->Show<EzMoneyPopup>(true, Engine::Any(1.2345), true, true);
    ShootPopup("popup-easy-money");
    popups->Container()->DismissAllPopups();

    RewardPopup::Show(RewardType::Gold, SecuredDouble(3600.0), SecuredDouble(0.0), {}, false);
    ShootPopup("popup-reward-gold");
    popups->Container()->DismissAllPopups();
    RewardPopup::Show(RewardType::Diamond, SecuredDouble(25.0), SecuredDouble(0.0), {}, false);
    ShootPopup("popup-reward-diamonds");
    popups->Container()->DismissAllPopups();
    // For a boost the first number is the factor and the second its length in seconds: 2.0 is
    // shown as "x2", and 1800 s / 60 as "30:00".
    RewardPopup* boost = RewardPopup::Show(RewardType::MoneyBoost, SecuredDouble(2.0), SecuredDouble(1800.0), {}, false);
    ShootPopup("popup-reward-money-boost");
    ASSERT_TRUE(boost);
    // The path names the part of the popup meant for this reward type. It must be active as well
    // as present before its texts are worth reading.
    Engine::Transform* shown = boost->transform()->Find("Panel/Body/MoneyBoost");
    ASSERT_TRUE(shown && shown->sceneObject()->activeInHierarchy());
    EXPECT_EQ(TestSupport::TextAt(shown, "Factor"), "x2") << "the boost says how much it multiplies";
    EXPECT_EQ(TestSupport::TextAt(shown, "Value"), "30:00");
}

// A gold reward closed while the next popup opens: its coins fly on under that popup (drawn
// under its dim), none over it.
TEST_F(RewardGalleryTest, CoinsOfAClosedRewardFlyUnderTheNextPopup) {
    Start(false);
    RewardPopup::Show(RewardType::Gold, SecuredDouble(3600.0), SecuredDouble(0.0), {}, false);
    RunSeconds(0.5);
    // The reward closes and the offline popup opens with no frame run between them, so the coins
    // begin their flight just as the next popup arrives.
    popups->Container()->DismissAllPopups();
    popups->ShowOffline(SecuredDouble(12345.0));
    // Long enough for the offline popup to be up, short enough for the coins to be still in the
    // air; a much longer wait would empty the holder counted below.
    RunSeconds(0.3);
    CommonUI* effects = CommonUI::Current();
    ASSERT_TRUE(effects && effects->flyingCashParent && effects->flyingCashParentPopup);
    const auto inFlight = [](const Engine::Ref<Engine::Transform>& holder) { return holder->childCount(); };
    Shoot("flight-under-next-popup");
    EXPECT_GT(inFlight(effects->flyingCashParent), 0) << "the reward's coins are still on their way";
    EXPECT_EQ(inFlight(effects->flyingCashParentPopup), 0) << "none over the offline popup";
}

TEST_F(RewardGalleryTest, PrizeWheelIdleAndWithoutSpins) {
    Start(false);
    popups->ShowSpinPopup();
    ShootPopup("wheel-idle");
    // Both ways to turn the wheel have to go, the counted spins and the free one. The popup stays
    // open meanwhile, so the second picture also shows that it follows the change.
    SpinDataManager::Instance()->SetSpinCount(Vesk::SecuredInt(0));
    SpinDataManager::Instance()->SetIsFreeSpin(false);
    RunFrames(2);
    ShootPopup("wheel-no-spins");
}

TEST_F(RewardGalleryTest, PrizeWheelMidTurnAndWithItsPrize) {
    Start(false);
    popups->ShowSpinPopup();
    RunSeconds(0.5);
    auto* wheel = dynamic_cast<SpinPopup*>(popups->Current());
    ASSERT_NE(wheel, nullptr);
    // The test turns the wheel on its free spin, so one has to be there first.
    ASSERT_TRUE(wheel->FreeSpin());
    wheel->DoFreeSpin();
    RunSeconds(1.0);
    EXPECT_EQ(popups->Current(), wheel) << "still turning";
    Shoot("wheel-turning");
    // A second of the turn has passed already, so waiting its full length again ends about a
    // second after the wheel stops, with time for the reward to open.
    RunSeconds(SpinPopup::SpinSeconds);
    auto* reward = dynamic_cast<RewardPopup*>(popups->Current());
    ASSERT_NE(reward, nullptr) << "the turn ends in the prize's reward";
    ShootPopup("wheel-prize-reward");
    // The reward collected, the wheel under it still points at the prize.
    reward->OnCloseButtonClicked();
    RunSeconds(0.6);
    // The same pointer as before the turn: the wheel stayed open beneath the reward, and closing
    // the reward makes it current again.
    ASSERT_EQ(popups->Current(), wheel);
    Shoot("wheel-prize");
    CommonUI* effects = CommonUI::Current();
    ASSERT_TRUE(effects);
    EXPECT_EQ(effects->flyingGemParentPopup->childCount() + effects->flyingCashParentPopup->childCount(), 0)
        << "the prize flies under the wheel it came back to";
}

// The congratulations' fireworks, and a tap on the room with its effect.
TEST_F(RewardGalleryTest, FireworksAndTheTapEffect) {
    Start(false);
    auto snapshot = std::make_shared<Engine::Texture2D>(108, 96, Engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 108; ++x) snapshot->SetPixel(x, y, Engine::Color(0.3f + x / 300.0f, 0.69f, 0.31f + y / 300.0f, 1.0f));
    }
    popups->Show<UpgradeCongratzPopup>(true, Engine::Any(UpgradeCongratzPopup::MakeData(world->AspectHealth(), SecuredDouble(4500.0), snapshot)),
                                       false, true);
    CommonUI* effects = CommonUI::Current();
    ASSERT_TRUE(effects && effects->congratzFirework);
    // Called directly, so that the bursts start at a known moment and the shot 0.6 s later finds
    // them spread out.
    effects->SpawnCongratzFireworks();
    RunSeconds(0.6);
    ASSERT_TRUE(effects->congratzFirework->activeInHierarchy());
    auto& shot = Shoot("fireworks-congratulations");
    // The bursts' sparks are drawn although no coin is in the air over the popups.
    int sparks = 0;
    for (int y = 0; y < shot.height(); ++y) {
        // Counts pixels close to the sparks' yellow over the whole shot, with a tolerance of 40
        // for sparks that are blended with what lies behind them.
        for (int x = 0; x < shot.width(); ++x) sparks += Gallery::SameColor(shot.PixelAt(x, y), {255, 214, 64, 255}, 40) ? 1 : 0;
    }
    EXPECT_GT(sparks, 20);
    popups->Container()->DismissAllPopups();
    // The congratulations' coins land first; the Health room shows.
    RunSeconds(2.0);
    TutorialUI* tutorial = TutorialUI::Current();
    ASSERT_TRUE(tutorial && tutorial->Tabs());
    // The tab and the room are selected separately: the first turns the page of the interface, the
    // second moves the world's view to the Health room.
    tutorial->Tabs()->SelectTab(tutorial->TabButton(static_cast<std::int32_t>(MainGameTabs::TabType::Health)));
    UniverseController::Current()->visualWorld()->rooms()->SelectRoom(::RoomType::Health, true);
    RunSeconds(1.0);

    // A tap on the middle of the room, as the room's tap processor reports it.
    auto* group = Engine::Object::FindObjectOfType<TapEffectGroup>();
    ASSERT_TRUE(group);
    // The static event is raised directly, so no touch has to be simulated. Its position is in
    // screen pixels with y counted from the bottom.
    TapProcessor::OnTapped.Invoke(Engine::Vector2{Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.6f});
    // No frame has run since the event, so the effect has to be spawned within the call itself.
    ASSERT_EQ(group->Spawned(), 1);
    // A brief wait, so the sparks are visible but still close to where they started.
    RunSeconds(0.08);
    auto& tapShot = Shoot("tap-effect");
    // Its sparks show at the finger (the group's canvas is seen through its own camera).
    const SDL_Point finger{tapShot.width() / 2, tapShot.height() - static_cast<int>(tapShot.height() * 0.6f)};
    int near = 0;
    // A square of 101 by 101 pixels round the finger. Searching just there ties the sparks to the
    // tap, since yellow elsewhere on the screen doesn't count.
    for (int y = finger.y - 50; y <= finger.y + 50; ++y) {
        for (int x = finger.x - 50; x <= finger.x + 50; ++x) near += Gallery::SameColor(tapShot.PixelAt(x, y), {255, 214, 64, 255}, 40) ? 1 : 0;
    }
    EXPECT_GT(near, 10);
}

TEST_F(RewardGalleryTest, EasyMoneyCharacter) {
    Start(false);
    auto* fairy = Engine::Object::FindObjectOfType<EzMoneyFairy>();
    ASSERT_NE(fairy, nullptr);
    // Brings the character on at once, without waiting for the game to send it; after two seconds
    // it has to be still on its way for the picture.
    fairy->ShowFairy();
    RunSeconds(2.0);
    ASSERT_TRUE(fairy->IsFlying());
    Shoot("easy-money-character");
}

}  // namespace
