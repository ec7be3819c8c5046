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
#include "platform/core/Texture.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/PowerupViewActivator.h"
#include "ui/main/PowerupViewTimer.h"
#include "ui/popups/EzMoneyFairy.h"
#include "ui/popups/EzMoneyPopup.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/ScreenText.h"
#include "ui/popups/PopupContainer.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RewardPopup.h"
#include "ui/popups/SpinDataManager.h"
#include "ui/popups/UpgradeCongratzPopup.h"
#include "ui/tutorial/TutorialUI.h"

namespace {

using Vesk::SecuredDouble;

class RewardGalleryTest : public Gallery::GalleryFixture {
protected:
    void Start(bool freshTutorial) {
        if (!freshTutorial) TutorialUI::SetStepDone(TutorialUI::TutorialStep::UnlockSquat, true);
        TestSupport::StartGameSceneWithoutLauncher();
        RunFrames(2);
        popups = PopupController::Instance();
        ASSERT_NE(popups, nullptr);
        popups->Container()->DismissAllPopups();
        RunFrames(3);
        world = Vesk::World::Current();
    }
    void TearDown() override {
        TestSupport::EndGameScene();
        GalleryFixture::TearDown();
    }
    // Shoots the open popup and checks its panel has ink.
    void ShootPopup(const std::string& name) {
        RunSeconds(0.5);
        Popup* open = popups->Current();
        ASSERT_NE(open, nullptr) << name;
        Engine::Transform* panel = open->transform()->Find("Panel");
        ASSERT_NE(panel, nullptr) << name;
        Shoot(name);
        EXPECT_GT(InkPixels(ShotRect(panel), Gallery::Sdl(Engine::Color(0.97f, 0.95f, 0.9f, 1.0f))), 500) << name;
    }

    PopupController* popups = nullptr;
    Vesk::World* world = nullptr;
};

TEST_F(RewardGalleryTest, HudWithAnOfferAndARunningBadge) {
    Start(false);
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
    std::vector<Engine::Transform*> shown;
    for (int i = 0; i < column->childCount(); ++i) {
        Engine::SceneObject* hud = column->GetChild(i)->sceneObject();
        auto* group = hud->GetComponent<Engine::UI::CanvasGroup>();
        if (hud->activeInHierarchy() && (!group || group->alpha() > 0.01f)) shown.push_back(column->GetChild(i));
    }
    ASSERT_GE(shown.size(), 2u);
    const auto overlap = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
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
    TutorialUI* tutorial = TutorialUI::Current();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_FALSE(tutorial->SpawnedItems().empty());
    tutorial->tapFaster->SetActive(true);
    tutorial->SetTapFasterTabBased(true);
    tutorial->SetTapFasterRoomBased(true);
    RunFrames(2);
    Shoot("tutorial-tap-hint");
}

TEST_F(RewardGalleryTest, RewardPopups) {
    Start(false);
    popups->ShowOffline(SecuredDouble(12345.0));
    ShootPopup("popup-offline");
    popups->Container()->DismissAllPopups();

    auto snapshot = std::make_shared<Engine::Texture2D>(108, 96, Engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 108; ++x) snapshot->SetPixel(x, y, Engine::Color(0.3f + x / 300.0f, 0.69f, 0.31f + y / 300.0f, 1.0f));
    }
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
    RewardPopup* boost = RewardPopup::Show(RewardType::MoneyBoost, SecuredDouble(2.0), SecuredDouble(1800.0), {}, false);
    ShootPopup("popup-reward-money-boost");
    ASSERT_TRUE(boost);
    Engine::Transform* shown = boost->transform()->Find("Panel/Body/MoneyBoost");
    ASSERT_TRUE(shown && shown->sceneObject()->activeInHierarchy());
    EXPECT_EQ(TestSupport::TextAt(shown, "Factor"), "x2") << "the boost says how much it multiplies";
    EXPECT_EQ(TestSupport::TextAt(shown, "Value"), "30:00");
}

TEST_F(RewardGalleryTest, PrizeWheelIdleAndWithoutSpins) {
    Start(false);
    popups->ShowSpinPopup();
    ShootPopup("wheel-idle");
    SpinDataManager::Instance()->SetSpinCount(Vesk::SecuredInt(0));
    SpinDataManager::Instance()->SetIsFreeSpin(false);
    RunFrames(2);
    ShootPopup("wheel-no-spins");
}

TEST_F(RewardGalleryTest, EasyMoneyCharacter) {
    Start(false);
    auto* fairy = Engine::Object::FindObjectOfType<EzMoneyFairy>();
    ASSERT_NE(fairy, nullptr);
    fairy->ShowFairy();
    RunSeconds(2.0);
    ASSERT_TRUE(fairy->IsFlying());
    Shoot("easy-money-character");
}

}  // namespace
