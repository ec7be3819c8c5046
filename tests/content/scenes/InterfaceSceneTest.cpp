// The interface of the assembled game scene, played through its openers and the stand-in store:
// what the screen shows (popups on top, texts) and what the game keeps (diamonds, purchases).
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/GameScene.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "economy/world/WorldPersistentData.h"
#include "platform/core/Object.h"
#include "services/store/Store.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "platform/pool/Pool.h"
#include "platform/ui/Canvas.h"
#include "presentation/camera/GameConfig.h"
#include "presentation/input/TapProcessor.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/ScreenEffects.h"
#include "ui/popups/EscapePropagator.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/QuitGamePopup.h"
#include "ui/popups/RewardPopup.h"
#include "ui/popups/SettingsButton.h"
#include "ui/popups/SettingsPopup.h"
#include "ui/popups/ShopPopup.h"
#include "ui/popups/StarterPackPopup.h"
#include "ui/popups/SwitchWorldButton.h"
#include "ui/popups/TopPopupController.h"
#include "ui/popups/VipPopup.h"

namespace {

class InterfaceSceneTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TestSupport::ForgetGameProcessState();
        MainGameTabs::ResetForTests();
        TestSupport::StartGameSceneWithoutLauncher();
        RunFrames(3);
        TestSupport::CloseStartPopups();
        RunSeconds(0.6);
        Store::ListProducts();
        Store::Initialize();
        RunFrames(3);
        main = PopupController::Instance();
        top = TopPopupController::Instance();
        escape = Engine::Object::FindObjectOfType<EscapePropagator>();
    }
    void TearDown() override {
        SaveWriter::Instance().Wait();
        static_cast<void>(SaveWriter::Instance().TakeResults());
        TestSupport::ForgetGameProcessState();
        EngineFixture::TearDown();
    }

    void Buy(const std::string& id) {
        Store::Instance()->Purchase(id);
        RunFrames(5);
    }
    template <class T>
    T* Top() const {
        return dynamic_cast<T*>(main->Current());
    }
    double Diamonds() const { return Universe::Instance()->Diamond().Value(); }
    void Back() {
        escape->Propagate();
        RunSeconds(0.6);
    }

    PopupController* main = nullptr;
    TopPopupController* top = nullptr;
    EscapePropagator* escape = nullptr;
};

TEST_F(InterfaceSceneTest, ADiamondPackAndTheStarterPackBoughtInTheShopShowTheirRewards) {
    ASSERT_TRUE(main && top && escape);
    ASSERT_TRUE(Store::Instance() && Store::Instance()->Ready());
    Engine::Object::FindObjectOfType<ShopOpenerButton>()->OnPressed();
    RunSeconds(0.6);
    ASSERT_TRUE(Top<ShopPopup>());

    const double before = Diamonds();
    Buy("gem_pack_2");
    EXPECT_DOUBLE_EQ(Diamonds() - before, 250.0) << "the economy granted the pack";
    auto* reward = Top<RewardPopup>();
    ASSERT_TRUE(reward) << "the effect shows on top of the shop";
    EXPECT_EQ(reward->Data().type, RewardType::Diamond);
    EXPECT_DOUBLE_EQ(reward->Data().value.Value(), 250.0);
    EXPECT_DOUBLE_EQ(Diamonds() - before, 250.0) << "showing it grants nothing more";
    Back();
    EXPECT_TRUE(Top<ShopPopup>()) << "the back key closes the reward, the shop comes back";

    Engine::Object::FindObjectOfType<StarterPackOpenerButton>()->Open();
    RunSeconds(0.6);
    ASSERT_TRUE(Top<StarterPackPopup>());
    Buy("starter_pack");
    EXPECT_TRUE(Store::HasBoughtStarterPack());
    ASSERT_TRUE(Top<RewardPopup>());
    EXPECT_EQ(Top<RewardPopup>()->Data().type, RewardType::Diamond) << "diamonds on top of the boost";
    Back();
    ASSERT_TRUE(Top<RewardPopup>());
    EXPECT_EQ(Top<RewardPopup>()->Data().type, RewardType::MoneyBoost);
    Back();
    EXPECT_TRUE(Top<ShopPopup>()) << "the starter pack does not come back once bought";
    Back();
    EXPECT_FALSE(main->Current()) << "nested popups close one by one";
    Back();
    EXPECT_TRUE(Top<QuitGamePopup>()) << "on an empty layer the back key asks to quit";
}

TEST_F(InterfaceSceneTest, TheVipOfferTakesTheBackKeyBeforeTheMainLayerAndSettingsOpenOnTop) {
    Engine::Object::FindObjectOfType<SettingsButton>()->OnPressed();
    RunSeconds(0.6);
    ASSERT_TRUE(Top<SettingsPopup>());
    const bool sound = Vesk::Settings::SfxEnabled();
    Top<SettingsPopup>()->ToggleSfx();
    EXPECT_NE(Vesk::Settings::SfxEnabled(), sound);
    ASSERT_TRUE(top->ShowVipPopUp());
    RunSeconds(0.6);
    Back();
    EXPECT_FALSE(top->Container()->Current()) << "the VIP popup goes first";
    EXPECT_TRUE(Top<SettingsPopup>());
    Back();
    EXPECT_FALSE(main->Current());
}

TEST_F(InterfaceSceneTest, SwitchingToTheOtherWorldAndBack) {
    Universe* universe = Universe::Instance();
    Vesk::World* first = universe->World();
    ASSERT_TRUE(first);
    SwitchWorldButton* there = nullptr;
    for (SwitchWorldButton* button : Engine::Object::FindObjectsOfType<SwitchWorldButton>(true)) {
        if (button->targetWorld.Get() != first && button->sceneObject()->activeInHierarchy()) there = button;
    }
    ASSERT_TRUE(there) << "the button to the other world shows";
    there->DoSwitchWorld();
    RunSeconds(0.6);
    Vesk::World* second = universe->World();
    ASSERT_NE(second, first);
    EXPECT_TRUE(second->PersistentData()->HasVisited());
    SwitchWorldButton* back = nullptr;
    for (SwitchWorldButton* button : Engine::Object::FindObjectsOfType<SwitchWorldButton>(true)) {
        if (button->targetWorld.Get() == first && button->sceneObject()->activeInHierarchy()) back = button;
    }
    ASSERT_TRUE(back) << "the world buttons follow the switch";
    back->OnPressed();
    RunSeconds(0.6);
    EXPECT_EQ(universe->World(), first);
}

TEST_F(InterfaceSceneTest, ARoomTapSparksWhereItLandsAndTheSparksGoBackToThePool) {
    auto* group = Engine::Object::FindObjectOfType<TapEffectGroup>();
    ASSERT_TRUE(group);
    auto* canvas = group->sceneObject()->GetComponentInParent<Engine::UI::Canvas>(true);
    ASSERT_TRUE(canvas && canvas->worldCamera()) << "a camera-space canvas";
    EXPECT_EQ(canvas->renderMode(), Engine::UI::RenderMode::ScreenSpaceCamera);
    TapProcessor::OnTapped.Invoke(Engine::Vector2{540.0f, 1200.0f});
    ASSERT_EQ(group->Spawned(), 1);
    Engine::Transform* effect = group->transform()->GetChild(group->transform()->childCount() - 1);
    ASSERT_TRUE(Engine::Pool::IsSpawned(effect->sceneObject()));
    const Engine::Vector3 at = canvas->worldCamera()->WorldToScreenPoint(effect->position());
    EXPECT_NEAR(at.x, 540.0f, 1.0f) << "under the finger";
    EXPECT_NEAR(at.y, 1200.0f, 1.0f);
    RunSeconds(1.0);
    EXPECT_EQ(group->Spawned(), 0) << "its burst over, the effect went back";
    EXPECT_FALSE(Engine::Pool::IsSpawned(effect->sceneObject()));
}

TEST_F(InterfaceSceneTest, TheCrossPromotionBannerShowsForItsTimeWhileAdvertsAreShown) {
    auto* promo = Engine::Object::FindObjectOfType<CrossPromoUI>();
    ASSERT_TRUE(promo && promo->xpromo);
    ASSERT_TRUE(Store::ShouldShowAds());
    promo->sceneObject()->SetActive(false);
    promo->sceneObject()->SetActive(true);
    EXPECT_TRUE(promo->xpromo->activeSelf());
    const float shown = GameConfig::Instance()->crossDisplayTime;
    RunSeconds(shown - 0.5);
    EXPECT_TRUE(promo->xpromo->activeSelf());
    RunSeconds(1.0);
    EXPECT_FALSE(promo->xpromo->activeSelf()) << "hidden after crossDisplayTime";
}

}  // namespace
