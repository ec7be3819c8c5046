// The gallery page of the main screen, as the game scene builds it: the Health page with rows in
// every state, the collapsed panel, a locked aspect, the boosters, the living page and the header.
#include <gtest/gtest.h>

#include <string>

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingLife.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/CanvasGroupAlpha.h"
#include "ui/main/GeneratorView.h"
#include "ui/main/MainGameHeader.h"
#include "ui/main/MainGameTabAspect.h"
#include "ui/main/MainGameTabLocked.h"
#include "ui/main/MainGameTabPointer.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/UIViewsController.h"

namespace {

using TT = MainGameTabs::TabType;

class MainScreenGalleryTest : public Gallery::GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        TestSupport::StartGameSceneWithoutLauncher();
        Step();
        TestSupport::CloseStartPopups();
        RunSeconds(0.5);
        panel = UniverseController::Current()->uiViewsController()->mainGameTabs();
        ASSERT_NE(panel, nullptr);
        world = Universe::Instance()->World();
    }
    void TearDown() override {
        TestSupport::EndGameScene();
        GalleryFixture::TearDown();
    }

    MainGameTabPointer* TabOf(TT type) const {
        for (TabPointer* pointer : panel->TabPointers()) {
            auto* tab = dynamic_cast<MainGameTabPointer*>(pointer);
            if (tab && tab->TabType == type) return tab;
        }
        return nullptr;
    }
    void Press(TT type) {
        Click(TabOf(type));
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
    EXPECT_TRUE(page->generatorViews()[2]->IsLocked() || page->generatorViews()[2]->CanUpgrade());
    EXPECT_TRUE(page->generatorViews().back()->IsFarLocked());
    auto& shot = Shoot("main-health-page");
    EXPECT_GT(Ink(first), 500);
    EXPECT_GT(Ink(TabOf(TT::Health)), 200);
    EXPECT_LT(ShotRect(first).x + ShotRect(first).w, Gallery::kWidth + 1) << "the row stays inside the screen";
    static_cast<void>(shot);
}

TEST_F(MainScreenGalleryTest, TheCollapsedPanelKeepsTheTabRowAndItsArrow) {
    Press(TT::Health);
    const float expanded = MainGameTabs::DesiredCamBottomY().value();
    Click(panel->collapseBtnIcon.Get());
    RunSeconds(0.6);
    EXPECT_TRUE(panel->ContainerCollapsed);
    EXPECT_FLOAT_EQ(panel->ContainerHeight(), 220.0f);
    EXPECT_LT(MainGameTabs::DesiredCamBottomY().value(), expanded) << "the room camera gets more of the screen";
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
    EXPECT_FALSE(locked->Unlockable());
    Shoot("main-locked-career");
    world->SetGold(Vesk::SecuredDouble(locked->UnlockCost().Value() + 10));
    RunSeconds(0.2);
    EXPECT_TRUE(locked->Unlockable());
    EXPECT_TRUE(TabOf(TT::Career)->noti->activeSelf());
    Shoot("main-locked-career-affordable");
    locked->OnUnlockPressed();
    RunSeconds(0.3);
    EXPECT_FALSE(locked->Visible());
    EXPECT_EQ(UniverseController::Current()->visualWorld()->rooms()->CurrentRoom()->roomType(), RoomType::Career);
}

TEST_F(MainScreenGalleryTest, TheBoostersPage) {
    Generator* first = world->AspectHealth()->SortedGenerators().at(0).Get();
    first->SetCurrentLevel(5);
    world->SetGold(Vesk::SecuredDouble(100000));
    Press(TT::Upgrade);
    RunSeconds(0.2);
    Shoot("main-boosters-page");
    EXPECT_EQ(panel->SelectedPointer(), TabOf(TT::Upgrade));
    EXPECT_FALSE(panel->TabHasRepeatsGroup());
}

TEST_F(MainScreenGalleryTest, TheLivingPageWithARoomCardAndTheSwitch) {
    Press(TT::Living);
    world->SetGold(Vesk::SecuredDouble(2000));
    RunSeconds(0.3);
    Shoot("main-living-page");
    LivingLife* life = world->LivingLife();
    ASSERT_NE(life, nullptr);
    EXPECT_GT(life->SortedEnvs().size(), 1u);
}

TEST_F(MainScreenGalleryTest, TheHeaderFollowsGoldAndIncome) {
    world->SetGold(Vesk::SecuredDouble(1234567));
    RunSeconds(1.2);
    auto* header = panel->sceneObject()->transform()->parent()->sceneObject()->GetComponentInChildren<MainGameHeader>(true);
    ASSERT_NE(header, nullptr);
    Shoot("main-header");
    EXPECT_GT(Ink(header), 1000);
}

}  // namespace
