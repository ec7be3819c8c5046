// The bottom tab panel: tab presses against rooms and locks, the locked panel's unlock, the
// collapse and the camera share, the repeat button, world switches, and handlers at unload.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "economy/world/WorldPersistentData.h"
#include "foundation/events/EventDispatcher.h"
#include "platform/tween/Tweens.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "tests/support/ReflectAtLoad.h"
#include "ui/main/TabPanelDragExpander.h"

// Exercises the tab panel with recording pages, which count the calls they get, so the tests can
// check what the panel tells its pages as well as what it shows. Each test starts the game, then
// presses tabs, changes gold, drags or switches worlds, and compares the panel, the current room,
// the locked panel and the log. Tweened changes need simulated time to pass before their end state
// can be read. The registration here makes the recording page known to reflection as a kind of tab
// page.
TEST_REFLECT(MainScreenTests::RecordingPage) { reflect.Base<MainGameTabContent>(); }

namespace MainScreenTests {
namespace {

using TT = MainGameTabs::TabType;

class MainGameTabsTest : public MainScreenFixture {
protected:
    // The recorder is attached after start-up, so flags_ holds none of the notifications sent
    // while the panel was being built and the first tab selected.
    void Start() {
        BuildPanel();
        StartGame();
        panel->AddOnDataChangedEvent(DataChangedHandler(this, "record", [this](IDataProvider*, std::int32_t flags, const Engine::Any&) {
            flags_.push_back(flags);
        }));
    }
    std::vector<std::int32_t> flags_;
};

TEST_F(MainGameTabsTest, StartUpMakesOneButtonAndPagePerTypeAndSelectsTheLivingTab) {
    Start();
    ASSERT_EQ(panel->TabPointers().size(), 5u);
    for (TT type : {TT::Health, TT::Career, TT::Social, TT::Living, TT::Upgrade}) {
        ASSERT_NE(PageOf(type), nullptr);
        EXPECT_EQ(PageOf(type)->TabType, type);
        EXPECT_EQ(PageOf(type)->inits, 1);
        // Exactly one entry means that start-up announced the first world once to each page, with
        // no repeat from the listener or the panel.
        EXPECT_EQ(PageOf(type)->worlds, std::vector<Vesk::World*>{&W(0)}) << static_cast<int>(type);
    }
    EXPECT_EQ(CurrentRoom(), RoomType::Living);
    EXPECT_EQ(panel->SelectedPointer(), Tab(TT::Living));
    EXPECT_TRUE(PageOf(TT::Living)->isShowing);
    EXPECT_FALSE(PageOf(TT::Health)->sceneObject()->activeSelf());
    // The recording page appends its tab type's number to its text, so 999 also proves that the
    // text comes from the living page.
    EXPECT_EQ(panel->CurrentTabDesc(), "page 999");
    EXPECT_FALSE(panel->TabHasRepeatsGroup());
    // BuildPanel() lays the container out at 300, so a height of 700 can only come from the
    // panel's own start-up.
    EXPECT_FLOAT_EQ(panel->ContainerHeight(), 700.0f) << "the panel starts expanded";
    EXPECT_FALSE(panel->ContainerCollapsed);
}

TEST_F(MainGameTabsTest, TabPressesFollowRoomsLocksAndAdvertOpportunities) {
    Start();
    struct Case {
        const char* what;
        RoomType roomBefore;
        TT press;
        RoomType roomAfter;
        bool lockedVisible;
        std::size_t interstitials;
    };
    const std::vector<Case> cases = {
        {"unlocked aspect over another room", RoomType::Career, TT::Health, RoomType::Health, false, 1},
        {"locked aspect", RoomType::Health, TT::Social, RoomType::Health, true, 0},
        {"upgrade tab has no room", RoomType::Health, TT::Upgrade, RoomType::Health, false, 1},
        {"living tab", RoomType::Health, TT::Living, RoomType::Living, false, 1},
    };
    for (const Case& c : cases) {
        // Puts the room in place before the recordings are cleared, so that only the press itself
        // is measured.
        rooms->SelectRoom(c.roomBefore, true);
        flags_.clear();
        // Interstitials are counted from log lines, so old lines would add to this case's count.
        Logs().Clear();
        Tab(c.press)->RequestSelect();
        EXPECT_EQ(CurrentRoom(), c.roomAfter) << c.what;
        EXPECT_EQ(panel->SelectedPointer(), Tab(c.press)) << c.what;
        EXPECT_TRUE(PageOf(c.press)->isShowing) << c.what;
        EXPECT_EQ(flags_, (std::vector<std::int32_t>{2, 4})) << c.what << ": tabDesc, then tabSwitch";
        EXPECT_EQ(locked->Visible(), c.lockedVisible) << c.what;
        // The value is 0 while the locked panel is up and 1 otherwise, the inverse of its
        // visibility.
        EXPECT_FLOAT_EQ(locked->HideOtherCanvasFloat(), c.lockedVisible ? 0.0f : 1.0f) << c.what;
        EXPECT_EQ(Interstitials(), c.interstitials) << c.what;
    }
}

TEST_F(MainGameTabsTest, PressingAnAspectTabOverItsOwnRoomSelectsItAgain) {
    Start();
    rooms->SelectRoom(RoomType::Health, true);
    // A locked aspect doesn't change the room, so Health stays current under the Social page. The
    // next press on Health therefore brings no room change, and a panel that waited for one would
    // stay on Social.
    Tab(TT::Social)->RequestSelect();  // locked: shown over the health room
    ASSERT_EQ(panel->SelectedPointer(), Tab(TT::Social));
    Tab(TT::Health)->RequestSelect();
    EXPECT_EQ(panel->SelectedPointer(), Tab(TT::Health));
    EXPECT_FALSE(PageOf(TT::Social)->isShowing);
    EXPECT_FALSE(locked->Visible());
}

TEST_F(MainGameTabsTest, UnlockNeedsTheGoldThenSpendsItAndSelectsTheRoom) {
    Start();
    Tab(TT::Career)->RequestSelect();
    ASSERT_TRUE(locked->Visible());
    EXPECT_DOUBLE_EQ(locked->UnlockCost().Value(), 1000.0);
    EXPECT_FALSE(locked->Unlockable());
    EXPECT_FALSE(Tab(TT::Career)->noti->activeSelf());
    // The world holds 100 gold against a cost of 1000, so this press must change neither the lock
    // nor the balance.
    locked->OnUnlockPressed();
    EXPECT_FALSE(worlds[0].career->IsUnlocked().value());
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 100.0);

    std::vector<std::int32_t> lockedFlags;
    locked->AddOnDataChangedEvent(DataChangedHandler(this, "locked", [&](IDataProvider*, std::int32_t f, const Engine::Any&) {
        lockedFlags.push_back(f);
    }));
    // Raises the balance from 100 to 1100, enough for the unlock with the original 100 left over.
    W(0).AddGold(1000);
    EXPECT_EQ(lockedFlags, std::vector<std::int32_t>{2}) << "a gold change is a dynamic refresh";
    EXPECT_TRUE(locked->Unlockable());
    EXPECT_TRUE(Tab(TT::Career)->noti->activeSelf()) << "the dot asks for the affordable unlock";
    // Leaves the career tab and returns, so the unlock is pressed on a locked panel that was
    // closed and opened again.
    rooms->SelectRoom(RoomType::Health, true);
    Tab(TT::Career)->RequestSelect();
    locked->OnUnlockPressed();
    EXPECT_TRUE(worlds[0].career->IsUnlocked().value());
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 100.0);
    EXPECT_EQ(CurrentRoom(), RoomType::Career);
    EXPECT_EQ(panel->SelectedPointer(), Tab(TT::Career));
    EXPECT_FALSE(locked->Visible());
    EXPECT_FALSE(Tab(TT::Career)->noti->activeSelf());
    EXPECT_TRUE(Tab(TT::Career)->onState->activeSelf());
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "OnAspectUnlocked"));
}

TEST_F(MainGameTabsTest, CollapsingTweensTheHeightAndTheCameraShareAndHidesPagesAtTheEnd) {
    Start();
    auto& share = MainGameTabs::DesiredCamBottomY();
    // The canvas is 960 high, so an expanded panel of 700 covers about 0.729 of the screen and a
    // collapsed one of 140 about 0.146.
    EXPECT_NEAR(share.value(), 700.0f / 960.0f, 1e-4);
    std::vector<float> seen;
    share.OnValueChanged.Add(Engine::Delegate<void()>(this, "share", [&] { seen.push_back(share.value()); }));
    Engine::Transform* pages = panel->tabContentsParent.Get();
    // Start-up may already have notified the page, so the later checks count from this value and
    // not from zero.
    const int changesBefore = PageOf(TT::Living)->activeChanges;

    panel->ToggleContainerCollapse();
    EXPECT_TRUE(panel->ContainerCollapsed);
    // The first 0.2 seconds end inside the tween and the next 0.2 carry it past its end, so its
    // duration must lie between 0.2 and 0.4 seconds for these checks to hold.
    RunSeconds(0.2);
    EXPECT_GT(panel->ContainerHeight(), 140.0f);
    EXPECT_LT(panel->ContainerHeight(), 700.0f);
    EXPECT_TRUE(pages->sceneObject()->activeSelf()) << "pages stay until the height arrives";
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(panel->ContainerHeight(), 140.0f);
    EXPECT_FALSE(pages->sceneObject()->activeSelf());
    EXPECT_EQ(PageOf(TT::Living)->activeChanges, changesBefore + 1);
    // A jump straight to the end would give a single sample and pass the ordering check below, so
    // enough samples are required first.
    ASSERT_GE(seen.size(), 10u);
    // The share may pause but must not rise on the way down, which would make the camera jerk
    // back.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
    EXPECT_NEAR(seen.back(), 140.0f / 960.0f, 1e-4);
    EXPECT_NEAR(panel->collapseBtnIcon->localEulerAngles().z, 0.0f, 0.01f);

    panel->ToggleContainerCollapse();
    Step();
    EXPECT_TRUE(pages->sceneObject()->activeSelf()) << "expanding shows the pages at the first step";
    EXPECT_EQ(PageOf(TT::Living)->activeChanges, changesBefore + 2);
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(panel->ContainerHeight(), 700.0f);
    // Angles that differ by full turns are equal, so this folds them into one range: -180 + 360
    // gives 180, and 180 + 360 gives 540, which also leaves 180.
    EXPECT_NEAR(std::fmod(panel->collapseBtnIcon->localEulerAngles().z + 360.0f, 360.0f), 180.0f, 0.01f);
}

TEST_F(MainGameTabsTest, ACollapsedPanelOpensAgainOnATabPressAnUpwardDragOrAWorldSwitch) {
    Start();
    auto* drag = panel->container->sceneObject()->AddComponent<TabPanelDragExpander>();
    drag->panel = panel;
    // Each case needs its own collapse, because most of the cases before it leave the panel
    // expanded.
    const auto collapse = [this] {
        panel->SetContainerCollapse(true, true);
        ASSERT_TRUE(panel->ContainerCollapsed);
    };
    // Only the press and release points are filled in, and rise is their vertical difference,
    // positive upward. The drag is judged at its end, so no begin or move events are needed.
    const auto dragBy = [drag](float rise) {
        Engine::UI::PointerEventData data;
        data.pressPosition = {300.0f, 100.0f};
        data.position = {300.0f, 100.0f + rise};
        drag->OnEndDrag(data);
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        bool expanded;
    };
    // The two upward drags, 100 and 5, lie on either side of the expander's threshold. The world
    // switch comes last because it leaves the second world active.
    const std::vector<Case> cases = {
        {"an unlocked tab", [this] { Tab(TT::Health)->RequestSelect(); }, true},
        {"a locked tab", [this] { Tab(TT::Social)->RequestSelect(); }, true},
        {"the upgrade tab", [this] { Tab(TT::Upgrade)->RequestSelect(); }, true},
        {"a drag up", [&] { dragBy(100.0f); }, true},
        {"a drag up too short to mean it", [&] { dragBy(5.0f); }, false},
        {"a drag down", [&] { dragBy(-100.0f); }, false},
        {"a world switch", [this] { controller->SwitchWorld(&W(1)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        collapse();
        c.act();
        // Long enough for the tween to finish, so height and page visibility are read in their
        // final state. After a refused drag it also shows that nothing starts late.
        RunSeconds(0.4);
        EXPECT_EQ(panel->ContainerCollapsed, !c.expanded);
        EXPECT_FLOAT_EQ(panel->ContainerHeight(), c.expanded ? 700.0f : 140.0f);
        EXPECT_EQ(panel->tabContentsParent->sceneObject()->activeSelf(), c.expanded);
    }
    // An expanded panel stays as it is under a drag up.
    panel->SetContainerCollapse(false, true);
    dragBy(100.0f);
    EXPECT_FALSE(panel->ContainerCollapsed);
}

TEST_F(MainGameTabsTest, ASecondToggleMidwayKillsTheFirstTweenAndStartsFromTheCurrentHeight) {
    Start();
    panel->ToggleContainerCollapse();
    // Stops partway down, so the second toggle has a height that is neither 700 nor 140 to start
    // from.
    RunSeconds(0.15);
    const float midway = panel->ContainerHeight();
    ASSERT_LT(midway, 700.0f);
    panel->ToggleContainerCollapse();
    // The id pairs the panel's address with a name, and the cast gives the pointer the const type
    // used in the key. Each toggle starts two tweens, so four here would mean that the first pair
    // was still running against the second.
    EXPECT_EQ(Engine::Tween::Tweens::TweensById(Engine::Tween::TweenId(std::make_pair(
                                                    static_cast<const MainGameTabs*>(panel), "containerCollapse")))
                  .size(),
              2u)
        << "one height and one arrow tween";
    Step();
    // One step after reversing, the height is already above the midway value. A tween that started
    // again from the collapsed 140 would still be below it.
    EXPECT_GT(panel->ContainerHeight(), midway);
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(panel->ContainerHeight(), 700.0f);
    EXPECT_FALSE(panel->ContainerCollapsed);
}

// The share is (panel top - bottom) / (top - bottom), held between 0 and 1. For the last case,
// (300 - 100) / (900 - 100) gives 0.25; for the third, 700 / 500 gives 1.4 and is cut to 1.
// Coinciding locators have no distance to divide by and give 0.
TEST_F(MainGameTabsTest, TheCameraShareIsThePanelTopBetweenTheScreenLocators) {
    Start();
    struct Case { const char* what; float bottom; float top; float panelTop; float share; };
    const std::vector<Case> cases = {
        {"coinciding locators", 100, 100, 300, 0.0f},
        {"panel top below the screen bottom", 200, 800, 100, 0.0f},
        {"panel top above the screen top", 0, 500, 700, 1.0f},
        {"in between", 100, 900, 300, 0.25f},
    };
    for (const Case& c : cases) {
        panel->screenBottomLocator->SetLocalPosition({0, c.bottom, 0});
        panel->screenTopLocator->SetLocalPosition({0, c.top, 0});
        // BuildPanel() hangs this locator under the container. Moving it beside the other two puts
        // all three local positions in the same space, so the table's numbers can be compared
        // directly.
        panel->topLocator->SetParent(panel->transform());
        panel->topLocator->SetLocalPosition({0, c.panelTop, 0});
        // Moving locators by hand doesn't resize the container, so the recalculation is called
        // directly.
        panel->OnContainerHeightChanged();
        EXPECT_NEAR(MainGameTabs::DesiredCamBottomY().value(), c.share, 1e-5) << c.what;
    }
}

TEST_F(MainGameTabsTest, TheRepeatButtonCyclesOneTenHundred) {
    Start();
    // Starting from 1, the third press wraps round to 1 and the fourth shows that the cycle begins
    // again.
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        panel->OnUpgradeRepeatsPressed();
        seen.push_back(W(0).PersistentData()->UpgradeRepeats().value());
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 100, 1, 10}));
}

TEST_F(MainGameTabsTest, AWorldSwitchRetargetsTheButtonsAndTheirDots) {
    Start();
    // Makes the second world rich while the first is still active: the career dot must stay off,
    // as the active world can't pay 1000.
    W(1).AddGold(5000);
    EXPECT_EQ(Tab(TT::Career)->TargetObject(), worlds[0].career);
    EXPECT_FALSE(Tab(TT::Career)->noti->activeSelf());
    controller->SwitchWorld(&W(1));
    EXPECT_EQ(Tab(TT::Career)->TargetObject(), worlds[1].career);
    EXPECT_EQ(Tab(TT::Living)->TargetObject(), W(1).LivingLife());
    EXPECT_TRUE(Tab(TT::Career)->noti->activeSelf()) << "the woman world's gold pays the unlock";
    EXPECT_EQ(PageOf(TT::Health)->worlds.back(), &W(1));
    // Now the first world could pay and the second can't. A button still listening to the old
    // world would light its dot here.
    W(0).AddGold(5000);
    W(1).SpendGold(5000);
    EXPECT_FALSE(Tab(TT::Career)->noti->activeSelf()) << "the old world's gold no longer counts";
}

TEST_F(MainGameTabsTest, DestroyingTheScreenLeavesNoHandlerBehind) {
    // Taken before Start(), because the shared room controller may already have handlers from the
    // fixture; only the difference belongs to the panel.
    const std::size_t roomHandlersBefore = rooms->onRoomChanged.Count();
    Start();
    EXPECT_EQ(rooms->onRoomChanged.Count(), roomHandlersBefore + 1);
    // The panel and the locked panel live under the canvas, so destroying it takes them all down
    // at once while the rooms and worlds live on.
    Engine::Object::DestroyImmediate(canvasObject);
    EXPECT_EQ(rooms->onRoomChanged.Count(), roomHandlersBefore);
    // Drops whatever was logged up to and including the destruction, so the error count covers
    // only the events fired below.
    Logs().Clear();
    // A room change, a gold change and a dispatched gold event each reach a source that the
    // destroyed screen could have subscribed to.
    rooms->SelectRoom(RoomType::Health, true);
    W(0).AddGold(10);
    Vesk::EventDispatcher::Instance().Dispatch(Vesk::EventType::GoldChanged, Engine::Any());
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace MainScreenTests
