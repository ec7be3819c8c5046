// The interface of the assembled game scene, played through its openers and the stand-in store:
// what the screen shows (popups on top, texts) and what the game keeps (diamonds, purchases).
#include <gtest/gtest.h>

#include <cctype>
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
#include "tests/support/ScreenText.h"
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
#include "ui/popups/SkinColorPopup.h"
#include "ui/popups/ShopPopup.h"
#include "ui/popups/StarterPackPopup.h"
#include "ui/popups/SwitchWorldButton.h"
#include "ui/popups/SwitchWorldReqPopup.h"
#include "ui/popups/TopPopupController.h"
#include "ui/popups/VipPopup.h"
#include "ui/popups/VipRewardPopup.h"
#include "ui/popups/ShopPopupContentIAP.h"
#include "ui/main/CommonUI.h"
#include "ui/popups/VipRewardTrigger.h"
#include "ui/popups/ShopIAPView.h"
#include "ui/popups/ShopConfig.h"
#include "ui/popups/ShopPopupContentCustomize.h"
#include "ui/popups/SpecialOfferPopup.h"
#include "ui/popups/OfflineCashPopup.h"
#include "economy/items/Generator.h"
#include "economy/items/Aspect.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/time/Application.h"
#include "platform/sdk/AdNetwork.h"
#include "services/ads/Mediation.h"
#include "services/executors/MainThreadExecutor.h"
#include "presentation/custom/CustomizationView.h"
#include "presentation/custom/Customization.h"
#include "ui/popups/IAPItem.h"
#include "services/store/Inventory.h"
#include "services/store/ProductButton.h"
#include "economy/time/NtpTimeServer.h"
#include "economy/time/TimeController.h"
#include "services/vip/SubscriptionHandler.h"
#include "services/vip/SubscriptionView.h"
#include "tests/economy/time/LocalNtpServer.h"
#include <chrono>
#include <thread>
#include "platform/ui/Text.h"
#include "platform/ui/Button.h"
#include "ui/popups/ShopPopupCustomizeSection.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Toggle.h"

namespace {

// Works on a game scene whose start popups are closed and whose store is ready. There are two
// popup layers: main, read through Top, and top, which holds the VIP popups in its own container;
// the back key, sent by Back, goes to the upper layer first. Buy goes straight to the store and
// runs a few frames, after which tests look at both the popup shown and the value kept.
// SubscribeWithBothRewardsDue prepares the state that the VIP reward tests start from.
class InterfaceSceneTest : public TestSupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        RunFrames(3);
        // The start popups go first, so that a test finds the main layer empty. The store is
        // started after them and gets three frames before the tests use it.
        TestSupport::CloseStartPopups();
        RunSeconds(0.6);
        Store::ListProducts();
        Store::Initialize();
        RunFrames(3);
        main = PopupController::Instance();
        top = TopPopupController::Instance();
        escape = Engine::Object::FindObjectOfType<EscapePropagator>();
    }

    void Buy(const std::string& id) {
        // The grant and the popup it causes may arrive some frames later, hence the wait before
        // anything is checked.
        Store::Instance()->Purchase(id);
        RunFrames(5);
    }
    template <class T>
    T* Top() const {
        // Looks at the main layer alone: null when it is empty or shows another type, whatever the
        // upper layer holds.
        return dynamic_cast<T*>(main->Current());
    }
    double Diamonds() const { return Universe::Instance()->Diamond().Value(); }
    void Back() {
        escape->Propagate();
        RunSeconds(0.6);
    }

    // A subscription bought with its daily and its first weekly reward due, as the rewards popup
    // that the trigger opened shows them (null when it did not open).
    VipRewardPopup* SubscribeWithBothRewardsDue() {
        // The rewards fall due only on a synced clock: a local time server answers the device's time.
        const Engine::DateTime now(2030, 5, 6, Engine::DateTimeKind::Utc);
        // The device and the server are given the same moment, so synchronising does not shift the
        // time the rewards are measured by.
        SetDeviceUtcNow(now);
        TimeTests::LocalNtpServer server(TimeTests::Reply::Good, now);
        Vesk::NtpTimeServer::SetServer("127.0.0.1", server.port());
        Vesk::TimeController& clock = Vesk::TimeController::Instance();
        clock.Synchronize();
        // The server answers over a real socket, so the loop sleeps in real time, up to 5000 times
        // one millisecond or about five seconds, while steps of zero length let the game take the
        // answer without moving its own time.
        for (int i = 0; i < 5000 && !clock.Synced(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step(0.0f);
        }
        // Put back before the early return below: the local server ends with this function, and
        // its address would otherwise stay set for later tests.
        Vesk::NtpTimeServer::SetServer(Vesk::NtpTimeServer::NtpServer, Vesk::NtpTimeServer::DefaultPort);
        if (!clock.Synced()) return nullptr;
        Buy("vip");
        // A trial's first style comes after some days: let it be due now as well.
        Vesk::SubscriptionHandler* handler = Vesk::SubscriptionView::Handler();
        if (!handler) return nullptr;
        Vesk::RewardCounter& weekly = handler->WeeklyCounter();
        // The reference is moved to one second more than a full interval ago. With an interval of
        // 100 and a server time of 1000 it becomes 899, so 101 seconds have passed and the reward
        // is due.
        weekly.SetReferenceTimestamp(handler->CurrentServerSeconds() - weekly.Interval() - 1.0, false);
        RunSeconds(2.0);
        return dynamic_cast<VipRewardPopup*>(top->Container()->Current());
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

    // Taken before the purchase and used for both comparisons, so a second grant made while the
    // popup shows would appear as 500 and not 250.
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

    // Opened over the shop, so three kinds of popup lie on one another: shop, starter pack and the
    // rewards. Once bought, the pack is dropped from that pile, and closing the second reward
    // leads straight to the shop.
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
    // The current value is read first because the test does not rely on which way the setting
    // starts.
    const bool sound = Vesk::Settings::SfxEnabled();
    Top<SettingsPopup>()->ToggleSfx();
    EXPECT_NE(Vesk::Settings::SfxEnabled(), sound);
    // Now both layers hold a popup. One press of the back key must take the upper one and leave
    // the settings, and the next takes the settings.
    ASSERT_TRUE(top->ShowVipPopUp());
    RunSeconds(0.6);
    Back();
    EXPECT_FALSE(top->Container()->Current()) << "the VIP popup goes first";
    EXPECT_TRUE(Top<SettingsPopup>());
    Back();
    EXPECT_FALSE(main->Current());
}

TEST_F(InterfaceSceneTest, TheOtherWorldOpensWithTheStartWorldsCareerAndStaysOpenBothWays) {
    Universe* universe = Universe::Instance();
    Vesk::World* first = universe->World();
    ASSERT_TRUE(first);
    const auto shownButton = [](const Vesk::World* target) -> SwitchWorldButton* {
        // Inactive buttons are searched too and then filtered, since a button to the wanted world
        // may exist without being visible.
        for (SwitchWorldButton* button : Engine::Object::FindObjectsOfType<SwitchWorldButton>(true)) {
            if (button->targetWorld.Get() == target && button->sceneObject()->activeInHierarchy()) return button;
        }
        return nullptr;
    };
    SwitchWorldButton* there = nullptr;
    for (SwitchWorldButton* button : Engine::Object::FindObjectsOfType<SwitchWorldButton>(true)) {
        if (button->targetWorld.Get() != first && button->sceneObject()->activeInHierarchy()) there = button;
    }
    ASSERT_TRUE(there) << "the button to the other world shows";
    Aspect* career = first->AspectCareer();
    ASSERT_TRUE(career && !career->IsUnlocked().value());
    EXPECT_EQ(there->requireAspect.Get(), career) << "the requirement comes from the start world's content";
    EXPECT_FALSE(there->AreRequirementsMet());
    ASSERT_TRUE(there->animationObj);
    EXPECT_FALSE(there->animationObj->activeSelf()) << "no call to visit while the way is shut";

    there->OnPressed();
    RunSeconds(0.6);
    auto* requirements = Top<SwitchWorldReqPopup>();
    ASSERT_TRUE(requirements) << "a locked world explains itself";
    EXPECT_EQ(TestSupport::TextAt(requirements->transform(), "Panel/Body/Text"), "Unlock the Career aspect to start a new life");
    EXPECT_EQ(universe->World(), first) << "and nothing switches";
    requirements->Dismiss();
    RunSeconds(0.6);

    // Two frames are enough for the button to take up the change by itself; its animation is
    // checked before it is pressed.
    career->IsUnlocked().SetValue(true);
    RunFrames(2);
    EXPECT_TRUE(there->animationObj->activeSelf()) << "the open way calls for a first visit";
    there->OnPressed();
    RunSeconds(0.6);
    Vesk::World* second = universe->World();
    ASSERT_NE(second, first);
    EXPECT_TRUE(second->PersistentData()->HasVisited());
    // The new world's own career is still locked, which makes the return a real check that its
    // requirement is not asked for on the way back.
    ASSERT_FALSE(second->AspectCareer()->IsUnlocked().value());
    // Looked up after the switch, since the button that shows depends on the current world.
    SwitchWorldButton* back = shownButton(first);
    ASSERT_TRUE(back) << "the world buttons follow the switch";
    back->OnPressed();
    RunSeconds(0.6);
    EXPECT_EQ(universe->World(), first) << "the way back needs nothing of the new world";
}

TEST_F(InterfaceSceneTest, ARoomTapSparksWhereItLandsAndTheSparksGoBackToThePool) {
    auto* group = Engine::Object::FindObjectOfType<TapEffectGroup>();
    ASSERT_TRUE(group);
    auto* canvas = group->sceneObject()->GetComponentInParent<Engine::UI::Canvas>(true);
    ASSERT_TRUE(canvas && canvas->worldCamera()) << "a camera-space canvas";
    EXPECT_EQ(canvas->renderMode(), Engine::UI::RenderMode::ScreenSpaceCamera);
    TapProcessor::OnTapped.Invoke(Engine::Vector2{540.0f, 1200.0f});
    ASSERT_EQ(group->Spawned(), 1);
    // The newest spark is the last child of its group. The pointer is still read after the burst,
    // which works because the pool keeps a returned object instead of destroying it.
    Engine::Transform* effect = group->transform()->GetChild(group->transform()->childCount() - 1);
    ASSERT_TRUE(Engine::Pool::IsSpawned(effect->sceneObject()));
    // The effect's world position is projected back through the canvas's camera and must come
    // within one pixel of the tap.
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
    // Switching the object off and on starts the display time again, since the set-up has already
    // used up part of it.
    promo->sceneObject()->SetActive(false);
    promo->sceneObject()->SetActive(true);
    EXPECT_TRUE(promo->xpromo->activeSelf());
    const float shown = GameConfig::Instance()->crossDisplayTime;
    // Checked half a second on either side of the limit: first at shown - 0.5, then one second
    // later at shown + 0.5.
    RunSeconds(shown - 0.5);
    EXPECT_TRUE(promo->xpromo->activeSelf());
    RunSeconds(1.0);
    EXPECT_FALSE(promo->xpromo->activeSelf()) << "hidden after crossDisplayTime";
}

}  // namespace

namespace {

using TestSupport::TextAt;

TEST_F(InterfaceSceneTest, TheProductsTabShowsTheStoresTitlesAndPricesAndTheStarterPackLeavesItOnceBought) {
    Engine::Object::FindObjectOfType<ShopOpenerButton>()->OnPressed();
    RunSeconds(0.6);
    auto* shop = Top<ShopPopup>();
    ASSERT_TRUE(shop);
    Engine::Transform* content = shop->IAPShop()->ScrollRect()->content()->transform();
    Engine::Transform* pack = content->Find("Card gem_pack_2");
    ASSERT_TRUE(pack);
    EXPECT_EQ(TextAt(pack, "Title"), "250 diamonds");
    EXPECT_EQ(TextAt(pack, "Buy"), "$4.99");
    Engine::Transform* travel = content->Find("Card TimeTravel1h");
    ASSERT_TRUE(travel);
    EXPECT_EQ(TextAt(travel, "Title"), "1 hour of production");
    EXPECT_EQ(TextAt(travel, "Buy"), "20 diamonds");
    auto* buy = travel->Find("Buy")->sceneObject()->GetComponent<Engine::UI::Button>();
    // The price is 20, so 19 and 20 are the values on either side of the limit. No frame runs in
    // between: the button has to follow the amount at once.
    Universe::Instance()->SetDiamond(Vesk::SecuredDouble(19.0));
    EXPECT_FALSE(buy->interactable()) << "19 diamonds do not pay for 20";
    Universe::Instance()->SetDiamond(Vesk::SecuredDouble(20.0));
    EXPECT_TRUE(buy->interactable());

    Engine::Transform* starter = content->Find("Card starter_pack");
    ASSERT_TRUE(starter && starter->sceneObject()->activeSelf());
    Buy("starter_pack");
    EXPECT_FALSE(starter->sceneObject()->activeSelf()) << "sold once: the card goes at once";
}

TEST_F(InterfaceSceneTest, TheSettingsSwitchesShowTheSettingAndOnlyPressesChangeIt) {
    Engine::Object::FindObjectOfType<SettingsButton>()->OnPressed();
    RunSeconds(0.6);
    auto* settings = Top<SettingsPopup>();
    ASSERT_TRUE(settings);
    Engine::Transform* body = settings->transform()->Find("Panel/Body");
    ASSERT_TRUE(body);
    Engine::Transform* sound = body->Find("Switch");
    ASSERT_TRUE(sound);
    auto press = [&] { sound->sceneObject()->GetComponent<Engine::UI::Button>()->onClick.Invoke(); };
    // The switch is read from its Off mark alone: active means off, inactive means on.
    auto shows = [&] { return sound->Find("Off")->sceneObject()->activeSelf() ? std::string("Off") : std::string("On"); };
    const bool before = Vesk::Settings::SfxEnabled();
    EXPECT_EQ(shows(), before ? "On" : "Off");
    // Two presses bring the setting back to where it began, so both directions are tested
    // whichever value it started with.
    press();
    EXPECT_EQ(Vesk::Settings::SfxEnabled(), !before);
    EXPECT_EQ(shows(), before ? "Off" : "On");
    press();
    EXPECT_EQ(Vesk::Settings::SfxEnabled(), before);
    EXPECT_EQ(shows(), before ? "On" : "Off");
}

TEST_F(InterfaceSceneTest, TheSettingsChangeTheSkinAtOnceOrOpenTheSkinPopupOfAVisitedWorld) {
    Engine::Object::FindObjectOfType<SettingsButton>()->OnPressed();
    RunSeconds(0.6);
    auto* settings = Top<SettingsPopup>();
    ASSERT_TRUE(settings);
    Engine::Transform* skin = settings->transform()->Find("Panel/Body/Skin");
    ASSERT_TRUE(skin);
    Vesk::World* world = Universe::Instance()->World();
    // The checks below count on the man's world being current, which makes Him the visited one and
    // Her the one never entered.
    ASSERT_TRUE(world && world->IsMan());
    const auto press = [](Engine::Transform* element) { element->sceneObject()->GetComponent<Engine::UI::Button>()->onClick.Invoke(); };
    press(skin->Find("Dark"));
    EXPECT_EQ(world->PersistentData()->SkinColor().value(), SkinColor::Black);
    EXPECT_TRUE(skin->Find("Dark/Tick")->sceneObject()->activeSelf());
    EXPECT_FALSE(skin->Find("Light/Tick")->sceneObject()->activeSelf());

    EXPECT_TRUE(skin->Find("Him")->sceneObject()->GetComponent<Engine::UI::Button>()->interactable()) << "this world is visited";
    EXPECT_FALSE(skin->Find("Her")->sceneObject()->GetComponent<Engine::UI::Button>()->interactable()) << "never been there";
    press(skin->Find("Him"));
    RunSeconds(0.6);
    EXPECT_TRUE(Top<SkinColorPopup>()) << "the popup of the visited world";
}

TEST_F(InterfaceSceneTest, AVipSubscriptionOpensTheRewardsAndTheClaimsPayFlyAndDressTheAvatar) {
    VipRewardPopup* rewards = SubscribeWithBothRewardsDue();
    ASSERT_TRUE(rewards) << "the trigger's watch found the new rewards";
    Engine::Transform* body = rewards->transform()->Find("Panel/Body");
    ASSERT_TRUE(body);
    ASSERT_TRUE(rewards->HasWeeklyReward() && rewards->HasDailyReward());
    EXPECT_TRUE(body->Find("Weekly")->sceneObject()->activeSelf()) << "the weekly style comes first";
    EXPECT_FALSE(body->Find("Daily")->sceneObject()->activeSelf());

    // Kept before the claim, since WeeklyStyle may name another style or none once this one has
    // been received.
    const VIPConfig::Style* style = rewards->WeeklyStyle();
    ASSERT_TRUE(style && !style->clothes.empty());
    rewards->ClaimWeekly();
    for (const auto& clothes : style->clothes) {
        EXPECT_TRUE(clothes->IsBought()) << clothes->guid;
    }
    EXPECT_TRUE(rewards->IsShown()) << "the daily reward is still pending";
    EXPECT_TRUE(body->Find("Daily")->sceneObject()->activeSelf());
    EXPECT_EQ(TextAt(body, "Daily/Gems"), "50 diamonds");

    const double diamonds = Diamonds();
    const double gold = Vesk::World::Current()->Gold().Value();
    // The amount on show is kept before claiming, because the claim must pay that very figure and
    // closes the popup.
    const double shown = rewards->DailyGold.Value();
    rewards->ClaimDaily();
    EXPECT_DOUBLE_EQ(Diamonds() - diamonds, 50.0);
    EXPECT_DOUBLE_EQ(Vesk::World::Current()->Gold().Value() - gold, shown) << "the gold the popup showed";
    EXPECT_FALSE(top->Container()->Current()) << "nothing left to claim: the popup closed at once";
    // The two flights follow one another: gems are looked for after 0.1 seconds, coins after 0.5
    // in all.
    RunSeconds(0.1);
    EXPECT_GT(Engine::Object::FindObjectOfType<CommonUI>()->flyingGemParentPopup->childCount(), 0) << "the gems fly";
    RunSeconds(0.4);
    EXPECT_GT(Engine::Object::FindObjectOfType<CommonUI>()->flyingCashParentPopup->childCount(), 0) << "then the coins";
}

}  // namespace

namespace {

TEST_F(InterfaceSceneTest, EveryProductTheInterfaceSellsIsInTheCatalogueAndEveryShopItemCostsAndPays) {
    Inventory* catalogue = Inventory::Instance();
    ASSERT_TRUE(catalogue);
    std::vector<std::string> ids;
    // Three kinds of component name a product, and inactive ones are included because closed
    // popups and tabs sell as well.
    for (ProductButton* button : Engine::Object::FindObjectsOfType<ProductButton>(true)) ids.push_back(button->productId);
    for (ProductDataProvider* data : Engine::Object::FindObjectsOfType<ProductDataProvider>(true)) ids.push_back(data->productId);
    for (ShopIAPProductView* view : Engine::Object::FindObjectsOfType<ShopIAPProductView>(true)) ids.push_back(view->productID);
    // Guards the loop below, which would pass without checking anything if no component were
    // found. An id named by several components counts each time.
    EXPECT_GE(ids.size(), 12u) << "the products tab, the starter pack and the VIP offer sell through these";
    for (const std::string& id : ids) {
        EXPECT_TRUE(catalogue->Find(id)) << "no catalogue product '" << id << "'";
    }

    int priced = 0;
    for (ShopIAPBoosterView* view : Engine::Object::FindObjectsOfType<ShopIAPBoosterView>(true)) {
        const IAPItem* item = view->iapItem.Get();
        ASSERT_TRUE(item);
        EXPECT_GT(item->diamondCost.Value(), 0.0) << item->name();
        EXPECT_NE(item->type, IAPItem::Type::None) << item->name();
        // Time travel needs a value above zero and a boost needs both a duration and a power-up;
        // items of other types are accepted here as they are.
        const bool pays = item->type == IAPItem::Type::TimeTravel ? item->timeTravelValue > 0.0f
                          : item->type == IAPItem::Type::MoneyBoost ? item->moneyBoostDuration > 0.0f && item->moneyBoostPowerup.Value()
                                                                    : true;
        EXPECT_TRUE(pays) << item->name();
        ++priced;
    }
    // Without this the test would pass with no priced item in the scene.
    EXPECT_GT(priced, 0);
    for (ShopIAPFreeView* view : Engine::Object::FindObjectsOfType<ShopIAPFreeView>(true)) {
        const IAPItem* item = view->iapItem.Get();
        ASSERT_TRUE(item);
        // The view pays either diamonds or time travel, so the value that is tested depends on
        // which of them it offers.
        const double pays = view->RewardInGem() ? item->diamondValue.Value() : static_cast<double>(item->timeTravelValue);
        EXPECT_GT(pays, 0.0) << item->name() << ": a video for nothing";
    }
    for (const ShopConfig::Entry& entry : ShopConfig::Instance()->entries) {
        // Entries paid in another way have no diamond price to check, but their reward is checked
        // like the others.
        if (entry.costType == ShopConfig::Entry::CostType::Gem) {
            EXPECT_GT(entry.costGem.Value(), 0.0) << entry.debugName;
        }
        const double pays = entry.rewardType == ShopConfig::Entry::RewardType::Gem ? entry.rewardGem.Value() : entry.rewardTimeTravel.Value();
        EXPECT_GT(pays, 0.0) << entry.debugName;
    }
}

}  // namespace

namespace {

// The items the customisation tab's cells show, VIP ones apart.
struct Listed {
    // Cells without an item are not counted, so this is the number of items on show.
    std::size_t cells = 0;
    std::vector<const Customization*> vip;
};
Listed ListedItems(ShopPopupContentCustomize& tab) {
    Listed listed;
    // Inactive cells are included, so items on pages out of view are counted as well.
    for (CustomizationView* cell : tab.sceneObject()->GetComponentsInChildren<CustomizationView>(true)) {
        const Customization* item = cell->GetCustomization();
        if (!item) continue;
        ++listed.cells;
        if (item->isVip) listed.vip.push_back(item);
    }
    return listed;
}

TEST_F(InterfaceSceneTest, TheCustomisationTabListsTheNextVipStyleOnlyOnceSubscribed) {
    // Tab 2 of the shop is the customisation one, as the check on the tab below confirms.
    main->Show<ShopPopup>(true, Engine::Any(ShopPopup::Location{2, 0}), false, true);
    RunSeconds(0.6);
    auto* tab = Engine::Object::FindObjectOfType<ShopPopupContentCustomize>(true);
    ASSERT_TRUE(tab && tab->sceneObject()->activeInHierarchy());
    const Listed before = ListedItems(*tab);
    EXPECT_GT(before.cells, 8u) << "clothes, hairs and accessories are on sale";
    EXPECT_TRUE(before.vip.empty()) << "no unbought VIP item for a non-subscriber";
    // Each section's dots stand for its pages, the current one lit, and follow a page change.
    for (ShopPopupCustomizeSection* section : {tab->clothesSection.Get(), tab->hairsSection.Get(), tab->accessoriesSection.Get()}) {
        ASSERT_TRUE(section);
        Engine::Transform* dots = section->transform()->Find("Pagination");
        ASSERT_TRUE(dots);
        const int pages = section->ContentParent()->childCount();
        ASSERT_GT(pages, 0);
        EXPECT_EQ(dots->childCount(), pages) << section->sceneObject()->name();
        const auto lit = [dots](int i) { return dots->GetChild(i)->sceneObject()->GetComponent<Engine::UI::Toggle>()->isOn(); };
        EXPECT_TRUE(lit(0));
        // A section with a single page has no second dot, and asking for child 1 would go out of
        // range.
        if (pages > 1) {
            EXPECT_FALSE(lit(1));
            // Moved through the scroll element and not through the dots, so the dots have to
            // follow by themselves within two frames.
            section->scrollSnap->GoToPage(1, true);
            RunFrames(2);
            EXPECT_FALSE(lit(0)) << section->sceneObject()->name();
            EXPECT_TRUE(lit(1));
        }
    }

    Buy("vip");
    // Read after the purchase, so it is the style a subscriber gets next; the tab was not
    // reopened, and its cells are listed again from the same object.
    const VIPConfig::Style* style = VIPConfig::Instance()->NextStyleToReceive();
    ASSERT_TRUE(style);
    const Listed after = ListedItems(*tab);
    EXPECT_FALSE(after.vip.empty()) << "the subscription's purchase rebuilt the lists";
    for (const Customization* item : after.vip) {
        EXPECT_TRUE(style->Contains(item)) << item->guid;
    }
}

}  // namespace

namespace {

TEST_F(InterfaceSceneTest, TheOffersHoldTheirCloseButtonBackForAMoment) {
    Engine::Object::FindObjectOfType<StarterPackOpenerButton>()->Open();
    // Two frames after opening the button is hidden, 1.5 seconds later it still is, and one second
    // after that it shows, so the delay lies between about 1.5 and 2.5 seconds.
    RunFrames(2);
    auto* starter = Top<StarterPackPopup>();
    ASSERT_TRUE(starter);
    Engine::Transform* close = starter->transform()->Find("Panel/Close");
    ASSERT_TRUE(close);
    EXPECT_FALSE(close->sceneObject()->activeSelf()) << "the offer is read first";
    RunSeconds(1.5);
    EXPECT_FALSE(close->sceneObject()->activeSelf());
    RunSeconds(1.0);
    EXPECT_TRUE(close->sceneObject()->activeSelf());
    Back();
    EXPECT_FALSE(main->Current()) << "the back key closes the offer all the same";
}

}  // namespace

namespace {

TEST_F(InterfaceSceneTest, TheVipOfferNamesItsPriceAndPeriodAndTheBenefitsTheStoreSells) {
    ASSERT_TRUE(top->ShowVipPopUp());
    RunSeconds(0.6);
    auto* offer = dynamic_cast<VipPopup*>(top->Container()->Current());
    ASSERT_TRUE(offer);
    Engine::Transform* body = offer->transform()->Find("Panel/Body");
    ASSERT_TRUE(body);
    const Inventory::Product* vip = Inventory::Instance()->Find("vip");
    ASSERT_TRUE(vip);
    // The popup's text says a week in fixed words, so it is true just as long as the product
    // renews each single week.
    EXPECT_EQ(vip->Subscription().period, 1);
    EXPECT_EQ(vip->Subscription().periodUnit, Inventory::PeriodUnit::Week) << "the button's text says a week";
    EXPECT_EQ(TestSupport::TextAt(body, "Subscribe/Price"), vip->LocalizedPriceString() + " a week after a free trial");
    std::string benefits = TestSupport::TextAt(body, "Offer");
    ASSERT_FALSE(benefits.empty());
    // In the store's description the same sentence follows the prefix, so its first letter is
    // small: "No adverts" would become "no adverts". The cast to unsigned char is needed because
    // tolower is undefined for negative values other than EOF, and the check above ensures there
    // is a first letter.
    benefits[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(benefits[0])));
    EXPECT_EQ(vip->description, "VIP: " + benefits) << "the popup and the store's confirmation promise the same";
}

// A later launch reads the remind period before any screen has opened the VIP configuration.
TEST_F(InterfaceSceneTest, ALaterLaunchOffersTheVipBeforeAnyScreenHasReadItsConfiguration) {
    Vesk::Settings::SetLaunchCount(2);
    // Cleared here so that the error count covers the new trigger and not the set-up.
    Logs().Clear();
    // The view is assigned before any frame runs, so the trigger has it when it starts.
    MakeObjectWith<VipRewardTrigger>("Trigger")->subscriptionView = MakeObjectWith<Vesk::SubscriptionView>("View");
    RunSeconds(0.6);
    EXPECT_TRUE(dynamic_cast<VipPopup*>(top->Container()->Current()));
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0u) << (Logs().Messages(Engine::LogLevel::Error).empty()
                                                                 ? std::string()
                                                                 : Logs().Messages(Engine::LogLevel::Error)[0]);
}

TEST_F(InterfaceSceneTest, ANonSubscriberIsOfferedTheVipOnceARemindPeriodAndNeverAtTheFirstLaunch) {
    EXPECT_FALSE(top->Container()->Current()) << "the scene's own trigger offered nothing at the first launch";
    const double period = VIPConfig::Instance()->DailyRemindInterval();
    ASSERT_GT(period, 0.0);
    // Just after a period starts, so that a few seconds later the same period still runs.
    Engine::DateTime now(2030, 5, 6, Engine::DateTimeKind::Utc);
    SetDeviceUtcNow(now);
    // A launch: a trigger starting on a ready store.
    auto launch = [&] {
        MakeObjectWith<VipRewardTrigger>("Trigger")->subscriptionView = MakeObjectWith<Vesk::SubscriptionView>("View");
        RunSeconds(0.6);
        auto* offer = dynamic_cast<VipPopup*>(top->Container()->Current());
        if (offer) {
            // The offer is dismissed so that the layer is empty again; otherwise the next launch
            // would find this popup and report an offer that was not made.
            offer->Dismiss(false, 0.2f);
            RunSeconds(0.3);
        }
        return offer != nullptr;
    };
    // The order matters: the first launch must neither offer nor use up the period, since the
    // second launch has to offer within the same period.
    Vesk::Settings::SetLaunchCount(1);
    EXPECT_FALSE(launch()) << "never at the first launch";
    Vesk::Settings::SetLaunchCount(2);
    EXPECT_TRUE(launch()) << "a later launch offers it";
    EXPECT_FALSE(launch()) << "once in the period";
    // One second past a full period, counted from a moment just after a period began, falls in the
    // next period.
    SetDeviceUtcNow(now.AddSeconds(period + 1.0));
    EXPECT_TRUE(launch()) << "the next period offers it again";
}

}  // namespace

namespace {

TEST_F(InterfaceSceneTest, ADailyClaimWithTheWeeklyStylePendingKeepsTheRewardsOpenOnTheStyle) {
    VipRewardPopup* rewards = SubscribeWithBothRewardsDue();
    ASSERT_TRUE(rewards);
    Engine::Transform* body = rewards->transform()->Find("Panel/Body");
    const double diamonds = Diamonds();
    // Claimed in the reverse order of the other reward test: with the style still due the popup
    // must stay.
    rewards->ClaimDaily();
    EXPECT_DOUBLE_EQ(Diamonds() - diamonds, 50.0);
    EXPECT_EQ(top->Container()->Current(), rewards) << "the style is still to be claimed";
    EXPECT_TRUE(body->Find("Weekly")->sceneObject()->activeSelf());
    EXPECT_FALSE(body->Find("Done")->sceneObject()->activeSelf());
    // A second claim in the same day must pay nothing; the difference is still taken from the
    // amount before the first.
    rewards->ClaimDaily();
    EXPECT_DOUBLE_EQ(Diamonds() - diamonds, 50.0) << "one daily reward a day";
    rewards->ClaimWeekly();
    EXPECT_FALSE(top->Container()->Current());
}

}  // namespace

namespace {

TEST_F(InterfaceSceneTest, TheSpecialOfferShowsItsProductAndClosesAtOnceWhenBoughtFromIt) {
    main->ShowSpecialOffer();
    RunSeconds(0.6);
    auto* offer = Top<SpecialOfferPopup>();
    ASSERT_TRUE(offer);
    ASSERT_TRUE(offer->View() && offer->View()->Product());
    Inventory::Product* product = offer->View()->Product();
    Engine::Transform* body = offer->transform()->Find("Panel/Body");
    EXPECT_EQ(TextAt(body, "Product"), product->LocalizedDescription());
    EXPECT_EQ(TextAt(body, "Buy"), product->LocalizedPriceString());
    body->Find("Buy")->sceneObject()->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    // Frames and not the usual 0.6 seconds: the offer has to be closed by the purchase itself,
    // without waiting for a closing animation.
    RunFrames(5);
    EXPECT_TRUE(product->HasBought());
    EXPECT_FALSE(offer->IsShown()) << "bought: the offer closed";
}

}  // namespace

namespace {

TEST_F(InterfaceSceneTest, APauseAndResumeOffersTheIncomeAwayWhichTheBackKeyLeavesAndCollectOrAVideoPays) {
    // The scripted network is started first so that the mediation finds it when it initialises.
    Engine::Sdk::AdNetwork::StartScripted();
    Mediation::Initialize();
    Vesk::World* world = Vesk::World::Current();
    Generator* first = world->AspectHealth()->SortedGenerators().at(0).Get();
    // Buys one level, so that the world earns something while the player is away.
    world->SpendGold(first->BulkUpgrades(1));
    RunSeconds(2.0);
    auto awayAnHour = [&] {
        Engine::Application::Pause(true);
        // The clock jumps between the pause and the resume, so the hour counts as time away and
        // not as time played.
        SetDeviceUtcNow(Engine::DeviceClock::UtcNow().AddSeconds(3600.0));
        Engine::Application::Pause(false);
        RunSeconds(0.6);
        return Top<OfflineCashPopup>();
    };
    OfflineCashPopup* offline = awayAnHour();
    ASSERT_TRUE(offline) << "the income of the time away is on offer";
    const double bonus = offline->Bonus.Value();
    EXPECT_GT(bonus, 0.0);
    Back();
    EXPECT_EQ(Top<OfflineCashPopup>(), offline) << "the back key leaves the offer alone";
    // No frame runs between this reading, the close and the comparison, so income from later
    // frames cannot blur the sum and the margin can be tiny.
    double gold = world->Gold().Value();
    offline->Close();
    EXPECT_NEAR(world->Gold().Value() - gold, bonus, 1e-6) << "collected once";
    RunSeconds(0.6);
    EXPECT_FALSE(Top<OfflineCashPopup>());

    offline = awayAnHour();
    ASSERT_TRUE(offline);
    const double second = offline->Bonus.Value();
    auto push = [&](Engine::Sdk::AdNotice notice, bool available = false) {
        Engine::Sdk::AdNoticeData data;
        data.notice = notice;
        data.available = available;
        data.placement = {"RV", "Offline", 1};
        Engine::Sdk::AdNetwork::Push(data);
        // The notice reaches the game through the main thread's queue, so frames are run until it
        // is empty, at most twenty.
        for (int i = 0; i < 20 && MainThreadExecutor::Pending() > 0; ++i) Step();
    };
    // Availability comes before the press, since the button needs a video to play; then the reward
    // notice comes before the closing one, and the payment is checked once both have arrived.
    push(Engine::Sdk::AdNotice::RewardedAvailabilityChanged, true);
    offline->OnVideoButtonPressed();
    gold = world->Gold().Value();
    push(Engine::Sdk::AdNotice::RewardedRewarded);
    push(Engine::Sdk::AdNotice::RewardedClosed);
    RunSeconds(0.6);
    // The bonus was read while the offer was open: one of 50 must bring 100 in all.
    EXPECT_NEAR(world->Gold().Value() - gold, 2.0 * second, 1e-6) << "the video doubles it";
    EXPECT_FALSE(Top<OfflineCashPopup>());
}

}  // namespace
