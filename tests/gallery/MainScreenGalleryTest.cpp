// The gallery page of the main screen, as the game scene builds it: the Health page with rows in
// every state, the collapsed panel, a locked aspect, the boosters, the living page and the header.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/Booster.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingLife.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "economy/world/WorldPersistentData.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "tests/support/ScreenText.h"
#include "ui/main/CanvasGroupAlpha.h"
#include "ui/main/GeneratorView.h"
#include "ui/main/LivingViews.h"
#include "ui/main/MainGameTabContent.h"
#include "ui/main/MainGameHeader.h"
#include "ui/main/MainGameTabAspect.h"
#include "ui/main/MainGameTabLocked.h"
#include "ui/main/MainGameTabPointer.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/UIViewsController.h"

namespace {

using TT = MainGameTabs::TabType;

// Starts the real game scene and drives it as a player would, by clicking tabs and buttons, while
// gold and levels are written straight into the economy's world to reach a state quickly. The
// waits after each change let the views catch up before they are read or photographed.
class MainScreenGalleryTest : public Gallery::GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        TestSupport::StartGameSceneWithoutLauncher();
        Step();
        TestSupport::CloseStartPopups();
        RunSeconds(0.5);
        // panel and world are plain pointers into the running scene and universe, fetched afresh
        // for each test and not owned by the fixture.
        panel = UniverseController::Current()->uiViewsController()->mainGameTabs();
        ASSERT_NE(panel, nullptr);
        world = Universe::Instance()->World();
    }
    void TearDown() override {
        // Neither panel nor world should be used after this call.
        TestSupport::EndGameScene();
        GalleryFixture::TearDown();
    }

    // Pointers of another class are skipped by the cast, and the first tab of the wanted type
    // wins. The result is null when there is none, and callers use it without a check, so they
    // must ask for a tab this screen has.
    MainGameTabPointer* TabOf(TT type) const {
        for (TabPointer* pointer : panel->TabPointers()) {
            auto* tab = dynamic_cast<MainGameTabPointer*>(pointer);
            if (tab && tab->TabType == type) return tab;
        }
        return nullptr;
    }
    void Press(TT type) {
        Click(TabOf(type));
        // Gives the chosen page time to replace the previous one before a test reads its rows.
        RunSeconds(0.3);
    }
    // Ink of the shot inside an element: something is drawn there.
    int Ink(const Engine::Component* element, SDL_Color background = {0, 0, 0, 0}) const {
        return InkPixels(ShotRect(element), background);
    }

    MainGameTabs* panel = nullptr;
    Vesk::World* world = nullptr;
};

TEST_F(MainScreenGalleryTest, TheHealthPageWithRowsInEveryState) {
    // Enough for the first row's upgrade, which the test requires to be affordable before it
    // clicks.
    world->SetGold(Vesk::SecuredDouble(5000));
    Press(TT::Health);
    ASSERT_EQ(panel->SelectedPointer(), TabOf(TT::Health));
    auto* page = dynamic_cast<MainGameTabAspect*>(TabOf(TT::Health)->TargetContent());
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->generatorViews().size(), 4u);
    // One level bought: an unlocked row, an affordable next one, then locked and far-locked rows.
    GeneratorView* first = page->generatorViews()[0];
    ASSERT_TRUE(first->CanUpgrade());
    Click(first->upgradeBtnTransform.Get());
    RunSeconds(0.5);
    EXPECT_EQ(first->Generator()->CurrentLevel(), 1) << "the upgrade button bought a level";
    EXPECT_TRUE(first->Unlocked());
    // Either state is accepted for the third row, as it depends on the price and on the gold left
    // after the purchase.
    EXPECT_TRUE(page->generatorViews()[2]->IsLocked() || page->generatorViews()[2]->CanUpgrade());
    EXPECT_TRUE(page->generatorViews().back()->IsFarLocked());
    auto& shot = Shoot("main-health-page");
    EXPECT_GT(Ink(first), 500);
    EXPECT_GT(Ink(TabOf(TT::Health)), 200);
    // Whole pixels, so this allows a right edge of exactly kWidth and nothing beyond it.
    EXPECT_LT(ShotRect(first).x + ShotRect(first).w, Gallery::kWidth + 1) << "the row stays inside the screen";
    static_cast<void>(shot);
}

TEST_F(MainScreenGalleryTest, TheCollapsedPanelKeepsTheTabRowAndItsArrow) {
    Press(TT::Health);
    // Copied into a float before the click, because the observed value itself changes when the
    // panel collapses.
    const float expanded = MainGameTabs::DesiredCamBottomY().value();
    Click(panel->collapseBtnIcon.Get());
    RunSeconds(0.6);
    EXPECT_TRUE(panel->ContainerCollapsed);
    // The collapsed height is not zero: 220 units remain for the tab row and the arrow, which is
    // the way back.
    EXPECT_FLOAT_EQ(panel->ContainerHeight(), 220.0f);
    EXPECT_LT(MainGameTabs::DesiredCamBottomY().value(), expanded) << "the room camera gets more of the screen";
    // The pages' parent is switched off, not merely moved out of sight.
    EXPECT_FALSE(panel->tabContentsParent->sceneObject()->activeSelf());
    Shoot("main-collapsed-panel");
    // The arrow is still on the screen, and it brings the pages back.
    const SDL_Rect arrow = ShotRect(panel->collapseBtnIcon.Get());
    EXPECT_GE(arrow.y, 0);
    EXPECT_LE(arrow.y + arrow.h, Gallery::kHeight);
    Click(panel->collapseBtnIcon.Get());
    RunSeconds(0.6);
    EXPECT_FALSE(panel->ContainerCollapsed);
    EXPECT_TRUE(panel->tabContentsParent->sceneObject()->activeSelf());
}

TEST_F(MainScreenGalleryTest, ALockedAspectShowsItsUnlockPanel) {
    Press(TT::Career);
    MainGameTabLocked* locked = panel->lockedPanel.Get();
    ASSERT_TRUE(locked->Visible());
    // No gold has been given yet, so the panel shows but the price is out of reach.
    EXPECT_FALSE(locked->Unlockable());
    Shoot("main-locked-career");
    // Ten more than the panel's own price, so the test keeps working when that price is
    // rebalanced.
    world->SetGold(Vesk::SecuredDouble(locked->UnlockCost().Value() + 10));
    RunSeconds(0.2);
    EXPECT_TRUE(locked->Unlockable());
    // The tab's badge follows affordability even while its own page is open.
    EXPECT_TRUE(TabOf(TT::Career)->noti->activeSelf());
    Shoot("main-locked-career-affordable");
    // Calls the handler directly, so this covers what unlocking does and not whether the button
    // can be hit.
    locked->OnUnlockPressed();
    RunSeconds(0.3);
    EXPECT_FALSE(locked->Visible());
    // Unlocking reaches beyond the panel: the visual world must now be showing the Career room.
    EXPECT_EQ(UniverseController::Current()->visualWorld()->rooms()->CurrentRoom()->roomType(), RoomType::Career);
}

TEST_F(MainScreenGalleryTest, TheBoostersPage) {
    Generator* first = world->AspectHealth()->SortedGenerators().at(0).Get();
    // Set directly, without spending gold, and before the page opens so that the boosters page
    // starts from this state.
    first->SetCurrentLevel(5);
    world->SetGold(Vesk::SecuredDouble(100000));
    Press(TT::Upgrade);
    RunSeconds(0.2);
    Shoot("main-boosters-page");
    EXPECT_EQ(panel->SelectedPointer(), TabOf(TT::Upgrade));
    // The repeats button belongs to pages that sell levels in bulk, and this one does not offer
    // it.
    EXPECT_FALSE(panel->TabHasRepeatsGroup());
}

// The repeats button at x10 and x100: each row's button then prices that many levels, and at its
// last level a row shows no price at all.
TEST_F(MainScreenGalleryTest, TheRepeatsAtTenAndAHundredAndARowAtItsLastLevel) {
    // Large enough to pay for the remaining levels in a single press at x100 later on.
    world->SetGold(Vesk::SecuredDouble(5.0e9));
    Press(TT::Health);
    auto* page = dynamic_cast<MainGameTabAspect*>(TabOf(TT::Health)->TargetContent());
    ASSERT_NE(page, nullptr);
    GeneratorView* first = page->generatorViews()[0];
    Generator* generator = first->Generator();
    generator->SetCurrentLevel(3);
    RunSeconds(0.3);
    // Relies on the button's cycle of 1, 10, 100 and back to 1, and on a fresh world starting at
    // 1. Each pass clicks once, so the order of the pairs has to match the cycle.
    for (const auto& [repeats, picture] : {std::pair{10, "main-repeats-x10"}, std::pair{100, "main-repeats-x100"}}) {
        Click(panel->repeatsGroup->transform());
        RunSeconds(0.3);
        // Checked before the picture is taken, so a wrong step never ends up filed under the other
        // amount's name.
        ASSERT_EQ(world->PersistentData()->UpgradeRepeats().value(), repeats) << picture;
        Shoot(picture);
        EXPECT_EQ(TestSupport::TextAt(panel->repeatsGroup->transform(), "Text"), "x" + std::to_string(repeats)) << picture;
    }
    // At x100 the button buys the rest of the levels.
    Click(first->upgradeBtnTransform.Get());
    RunSeconds(0.3);
    // From level 3 this holds only while no more than 100 levels remain; a generator with a higher
    // last level would need another press.
    EXPECT_TRUE(generator->MaxUpgraded());
    // The third click closes the cycle, so the picture shows the other rows priced for a single
    // level.
    Click(panel->repeatsGroup->transform());
    RunSeconds(0.3);
    ASSERT_EQ(world->PersistentData()->UpgradeRepeats().value(), 1);
    Shoot("main-max-level-row");
    Engine::Transform* row = first->transform();
    // activeInHierarchy also takes the parents into account, so the mark must really be showing
    // and not just be switched on inside a hidden row.
    EXPECT_TRUE(row->Find("Max")->sceneObject()->activeInHierarchy());
    EXPECT_FALSE(row->Find("Upgrade")->sceneObject()->activeInHierarchy()) << "no level left to sell";
    // Every row's name stays left of its visual-change star (the second row's is long).
    for (GeneratorView* view : page->generatorViews()) {
        Engine::Transform* name = view->transform()->Find("Name");
        Engine::Transform* star = view->transform()->Find("Visual Change");
        ASSERT_TRUE(name && star);
        // The name's right edge may touch the star's left edge but not pass it. For a star at x =
        // 300, a name from 80 with a width of 220 just fits.
        EXPECT_LE(ShotRect(name).x + ShotRect(name).w, ShotRect(star).x) << TestSupport::TextAt(view->transform(), "Name");
    }
}

// A booster one level short of its last: that level is won by a video, and its row says so.
TEST_F(MainScreenGalleryTest, TheBoostersPageWithAVideoRow) {
    world->AspectHealth()->SortedGenerators().at(0)->SetCurrentLevel(5);
    world->SetGold(Vesk::SecuredDouble(100000));
    const std::vector<Engine::Ref<Booster>> shown = world->BoosterManager()->DisplayBoosters();
    ASSERT_FALSE(shown.empty());
    Booster* booster = shown.front().Get();
    // With a last level of 10 this would set 9, leaving one level to win. It is read from the
    // booster, so the test does not depend on which booster is listed first.
    booster->SetCurrentLevel(booster->MaxLevel().Value() - 1);
    // Confirms the state before the page is opened, as the picture alone would not fail on an
    // ordinary row.
    ASSERT_TRUE(booster->VideoRequired());
    Press(TT::Upgrade);
    RunSeconds(0.3);
    Shoot("main-boosters-video-row");
}

TEST_F(MainScreenGalleryTest, TheLivingPageWithARoomCardAndTheSwitch) {
    Press(TT::Living);
    world->SetGold(Vesk::SecuredDouble(2000));
    RunSeconds(0.3);
    Shoot("main-living-page");
    LivingLife* life = world->LivingLife();
    ASSERT_NE(life, nullptr);
    // More than one room has to exist, otherwise there would be nothing to switch between.
    EXPECT_GT(life->SortedEnvs().size(), 1u);
}

// The living page's environment cards (the rooms still locked, after the furniture) and, once a
// second room is open, the switch above the list.
TEST_F(MainScreenGalleryTest, TheLivingPagesEnvironmentCardAndItsSwitch) {
    Press(TT::Living);
    auto* page = dynamic_cast<MainGameTabContent*>(TabOf(TT::Living)->TargetContent());
    ASSERT_TRUE(page && page->scrollRect);
    world->SetGold(Vesk::SecuredDouble(2000));
    RunSeconds(0.3);
    // Zero is the bottom of the list, where the cards of the locked rooms come after the
    // furniture.
    page->scrollRect->SetVerticalNormalizedPosition(0.0f);
    RunSeconds(0.3);
    auto* card = page->sceneObject()->GetComponentInChildren<LivingEnvView>();
    ASSERT_TRUE(card) << "a locked room has its card";
    Shoot("main-living-env-card");
    const SDL_Rect screen{0, 0, Gallery::kWidth, Gallery::kHeight};
    const SDL_Rect cardRect = ShotRect(card);
    SDL_Rect shown{};
    // SDL reports false when the rectangles do not overlap, so a card scrolled wholly off the
    // screen stops the test here.
    ASSERT_TRUE(SDL_IntersectRect(&cardRect, &screen, &shown)) << "scrolled into view";
    // More than half of the card's height must be visible: a card 120 pixels high needs at least
    // 61 on the screen. Its ink is then counted in the visible part alone.
    EXPECT_GT(shown.h, cardRect.h / 2);
    EXPECT_GT(InkPixels(shown, {0, 0, 0, 0}), 500);

    LivingLife* life = world->LivingLife();
    LivingEnv* second = nullptr;
    for (const auto& env : life->SortedEnvs()) {
        // Keeps the first locked room in sorted order; once second is set, later ones are passed
        // over. Empty entries are skipped.
        if (env && !env->IsUnlocked().value() && !second) second = env.Get();
    }
    ASSERT_TRUE(second);
    // Opens the room through its observable value, without paying, so whatever watches it is told
    // as the value changes.
    second->IsUnlocked().SetValue(true);
    RunSeconds(0.3);
    // The switch sits above the list, outside the page's own object, so the search starts from the
    // page's parent. The whole scene is searched only if that finds nothing.
    auto* switcher = page->sceneObject()->transform()->parent()->sceneObject()->GetComponentInChildren<LivingEnvSwitcher>();
    if (!switcher) switcher = Engine::Object::FindObjectOfType<LivingEnvSwitcher>();
    ASSERT_TRUE(switcher && switcher->SwitchAvailable());
    Engine::Transform* button = switcher->transform()->Find("Switch");
    ASSERT_TRUE(button && button->sceneObject()->activeInHierarchy()) << "two open rooms: the switch shows";
    // Back to the top of the list, since the earlier picture left it scrolled to the bottom.
    page->scrollRect->SetVerticalNormalizedPosition(1.0f);
    RunSeconds(0.3);
    Shoot("main-living-switch");
}

TEST_F(MainScreenGalleryTest, TheHeaderFollowsGoldAndIncome) {
    world->SetGold(Vesk::SecuredDouble(1234567));
    // A longer wait than in the other tests, so that the header has taken up the new amount before
    // the picture.
    RunSeconds(1.2);
    // The header is not part of the tabs panel, so the search goes up to the panel's parent and
    // down from there.
    auto* header = panel->sceneObject()->transform()->parent()->sceneObject()->GetComponentInChildren<MainGameHeader>(true);
    ASSERT_NE(header, nullptr);
    Shoot("main-header");
    EXPECT_GT(Ink(header), 1000);
}

}  // namespace
