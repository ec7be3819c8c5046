// The gallery pages of the game scene's interface: the main screen with its openers, then every
// popup of the shop, settings, rating, world and VIP screens as the game scene builds them, each
// opened through its own opener or controller.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/GameScene.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/core/Object.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"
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

class ShopScreensGalleryTest : public Gallery::GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        MainGameTabs::ResetForTests();
        TestSupport::StartGameSceneWithoutLauncher();
        RunFrames(3);
        TestSupport::CloseStartPopups();
        RunSeconds(0.6);
    }
    void TearDown() override {
        TestSupport::EndGameScene();
        GalleryFixture::TearDown();
    }

    // Lets a popup's show animation finish, draws it and checks that its panel has ink.
    template <class T>
    void ShootPopup(const std::string& name, T* popup) {
        ASSERT_TRUE(popup) << name;
        RunSeconds(0.6);
        EXPECT_TRUE(popup->IsShown()) << name;
        Shoot(name);
        auto* panel = popup->transform()->Find("Panel");
        ASSERT_TRUE(panel) << name;
        const SDL_Rect rect = ShotRect(panel);
        EXPECT_GT(rect.w, 100) << name;
        EXPECT_GT(InkPixels(rect, {0, 0, 0, 0}), 1000) << name;
        popup->Dismiss(false, 0.2f);
        RunFrames(2);
    }
};

TEST_F(ShopScreensGalleryTest, TheMainScreenAndEveryPopupOfTheShopSettingsWorldAndVipScreens) {
    Shoot("interface-main-screen");
    PopupController* main = PopupController::Instance();
    TopPopupController* top = TopPopupController::Instance();
    ASSERT_TRUE(main && top);

    auto* shopOpener = Engine::Object::FindObjectOfType<ShopOpenerButton>();
    ASSERT_TRUE(shopOpener);
    shopOpener->OnPressed();
    auto* shop = dynamic_cast<ShopPopup*>(main->Current());
    ShootPopup("interface-shop-products", shop);
    main->Show<ShopPopup>(true, Engine::Any(ShopPopup::Location{1, 0}), false, true);
    ShootPopup("interface-shop-boost", dynamic_cast<ShopPopup*>(main->Current()));
    main->Show<ShopPopup>(true, Engine::Any(ShopPopup::Location{2, 0}), false, true);
    ShootPopup("interface-shop-customize", dynamic_cast<ShopPopup*>(main->Current()));

    Engine::Object::FindObjectOfType<SettingsButton>()->OnPressed();
    ShootPopup("interface-settings", dynamic_cast<SettingsPopup*>(main->Current()));
    ShootPopup("interface-game-info", main->Show<GameInfoPopup>(true, Engine::Any(), false, true));
    ShootPopup("interface-rating", main->Show<RatingPopup>(true, Engine::Any(), false, true));
    ShootPopup("interface-starter-pack", main->Show<StarterPackPopup>(true, Engine::Any(), false, true));
    ShootPopup("interface-special-offer", main->Show<SpecialOfferPopup>(true, Engine::Any(), false, true));
    ShootPopup("interface-world-requirements", main->Show<SwitchWorldReqPopup>(true, Engine::Any(), false, true));
    ShootPopup("interface-skin-colour", main->Show<SkinColorPopup>(true, Engine::Any(Vesk::World::Current()), false, true));
    ShootPopup("interface-vip-offer", top->ShowVipPopUp());
    ShootPopup("interface-vip-rewards", top->ShowUnlessOpen<VipRewardPopup>());
}

}  // namespace
