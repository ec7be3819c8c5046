// The tutorial on the shipped game scene, from a fresh install.
#include <gtest/gtest.h>

#include "economy/items/Aspect.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/Generator.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "economy/world/WorldPersistentData.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/input/TapProcessor.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/services/ads/AdsFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabPointer.h"
#include "ui/main/MainGameTabs.h"
#include "ui/popups/PopupContainer.h"
#include "ui/popups/PopupController.h"
#include "ui/tutorial/TutorialUI.h"

namespace {

using Step = TutorialUI::TutorialStep;

// Runs the tutorial against the real scene and looks at its results: the spawned hands, the tap
// hint objects and the saved step flags. SetUp doesn't start the scene, so a test can first mark
// steps as done and enter the tutorial at a later point.
class TutorialHintsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Advert state is cleaned before and after each test, so nothing carries over between this
        // suite and others.
        AdsTest::CleanAdvertState();
        Engine::Screen::SetResolution(1080, 1920);
    }
    // Starts the scene, clears the popups that opened with it and fetches the objects the tests
    // use. Call it once, after any SetStepDone. An ASSERT that fails in here returns from Start()
    // only, not from the test that called it.
    void Start() {
        TestSupport::StartGameSceneWithoutLauncher();
        // This is the fixture's frame step. The alias Step above doesn't clash with it, because
        // C++ ignores functions when it looks up a name in front of `::`.
        Step();
        if (PopupController* popups = PopupController::Instance()) popups->Container()->DismissAllPopups();
        RunFrames(3);
        controller = UniverseController::Current();
        ASSERT_NE(controller, nullptr);
        tutorial = TutorialUI::Current();
        ASSERT_NE(tutorial, nullptr);
        world = Vesk::World::Current();
        ASSERT_NE(world, nullptr);
    }
    void TearDown() override {
        AdsTest::CleanAdvertState();
        EngineFixture::TearDown();
    }
    // The hands on screen now.
    int Hands() {
        int live = 0;
        // The entries may refer to objects already destroyed, so each one is tested before it is
        // asked whether it is active.
        for (const auto& hand : tutorial->SpawnedItems()) live += hand && hand->activeInHierarchy() ? 1 : 0;
        return live;
    }
    // Returns the first hand that still exists, active or not, or null. Callers assert Hands() ==
    // 1 beforehand, which makes the result unambiguous and not null.
    Engine::SceneObject* Hand() {
        for (const auto& hand : tutorial->SpawnedItems()) {
            if (hand) return hand.Get();
        }
        return nullptr;
    }
    // Needs a Health aspect with at least one generator, since front() on an empty list is
    // undefined.
    Generator* FirstHealth() { return world->AspectHealth()->SortedGenerators().front().Get(); }
    // The model's side of a purchase: the levels, without spending.
    void Buy(Generator& g, int levels = 1) { g.BulkUpgrades(levels); }
    // Raises the tap event directly, without going through touch input. The point lies inside the
    // 1080 x 1920 screen set in SetUp.
    void Tap() { TapProcessor::OnTapped.Invoke(Engine::Vector2(500.0f, 1200.0f)); }

    UniverseController* controller = nullptr;
    TutorialUI* tutorial = nullptr;
    // Belongs to the world that was current when it was read, so it has to be fetched again after
    // SwitchWorld.
    Vesk::World* world = nullptr;
};

TEST_F(TutorialHintsTest, AFreshInstallPointsAtTheFirstHealthGeneratorUntilItIsBought) {
    Start();
    RunFrames(5);
    AbstractRoom* room = controller->visualWorld()->rooms()->CurrentRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->roomType(), ::RoomType::Health);
    const TutorialUI::HealthAnchor anchor = tutorial->HealthPageAnchor();
    ASSERT_NE(anchor.upgradeButton, nullptr);
    EXPECT_EQ(anchor.generator, FirstHealth());
    ASSERT_EQ(Hands(), 1);
    // The hand is a child of the button it points at, so checking the parent shows which control
    // is hinted.
    EXPECT_EQ(Hand()->transform()->parent(), anchor.upgradeButton);
    EXPECT_FALSE(TutorialUI::GetStepDone(Step::UnlockSquat));

    Buy(*FirstHealth());
    RunFrames(3);
    EXPECT_EQ(Hands(), 0);
    // Reads the raw key instead of GetStepDone, which pins the saved name: another name would make
    // players with saved progress see the hint again.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("_tut_UnlockSquat", 0), 1);
}

TEST_F(TutorialHintsTest, TheTapHintComesFiveSecondsLaterAndEndsOnTheFifthRoomTap) {
    Start();
    RunFrames(3);
    Buy(*FirstHealth());
    // 4.8 seconds and then 0.4 more put the five-second mark between the two checks.
    RunSeconds(4.8);
    ASSERT_FALSE(tutorial->tapFaster->activeSelf());
    RunSeconds(0.4);
    ASSERT_TRUE(tutorial->tapFaster->activeSelf());
    // Four taps must leave the hint up, and the fifth below must end it. Frames run after each
    // group of taps so the tutorial can react.
    for (int i = 0; i < 4; ++i) Tap();
    RunFrames(3);
    EXPECT_TRUE(tutorial->tapFaster->activeSelf());
    EXPECT_FALSE(TutorialUI::GetStepDone(Step::TapFaster));
    Tap();
    RunFrames(3);
    EXPECT_FALSE(tutorial->tapFaster->activeSelf());
    EXPECT_TRUE(TutorialUI::GetStepDone(Step::TapFaster));
}

TEST_F(TutorialHintsTest, AWorldSwitchWhileAHintShowsLeavesOneHintAndOneTapCount) {
    Start();
    RunFrames(3);
    ASSERT_EQ(Hands(), 1);
    // Begins the tutorial again while its first hand is showing. If the earlier routine went on,
    // there would be two hands.
    tutorial->Begin();
    RunFrames(3);
    EXPECT_EQ(Hands(), 1) << "the old routine ended with its hand";

    Buy(*FirstHealth());
    RunSeconds(5.5);
    ASSERT_TRUE(tutorial->tapFaster->activeSelf());
    // Two taps are made before the switch and four after it. A count carried over would reach 6,
    // and a tap heard twice would give 8; either would pass 5 and end the hint too early.
    Tap();
    Tap();
    controller->SwitchWorld();
    RunSeconds(5.5);
    world = Vesk::World::Current();
    ASSERT_TRUE(tutorial->tapFaster->activeSelf());
    for (int i = 0; i < 4; ++i) Tap();
    RunFrames(3);
    EXPECT_TRUE(tutorial->tapFaster->activeSelf()) << "the count starts again and is not doubled";
    Tap();
    RunFrames(3);
    EXPECT_FALSE(tutorial->tapFaster->activeSelf());
}

TEST_F(TutorialHintsTest, TheLivingBoosterAndRepeatHintsFollowTheirConditions) {
    // With the first two steps already done, the tutorial starts at the Living hint.
    TutorialUI::SetStepDone(Step::UnlockSquat, true);
    TutorialUI::SetStepDone(Step::TapFaster, true);
    Start();
    RunFrames(5);
    EXPECT_EQ(Hands(), 0) << "the condition generator is not bought yet";
    Generator* condition = tutorial->VisitLivingGenerator();
    ASSERT_NE(condition, nullptr);
    // The player works in the Health room, as after the first hints.
    controller->visualWorld()->rooms()->SelectRoom(::RoomType::Health, true);
    RunFrames(3);
    Buy(*FirstHealth());
    // Both generators are bought while the Health room is selected, so the Living tab is still
    // there to be pointed at.
    Buy(*condition);
    RunFrames(3);
    ASSERT_EQ(Hands(), 1);
    MainGameTabPointer* living = tutorial->TabButton(static_cast<std::int32_t>(MainGameTabs::TabType::Living));
    ASSERT_NE(living, nullptr);
    EXPECT_EQ(Hand()->transform()->parent(), living->transform());
    // Goes through the tab's own selection request. Opening the tab completes the step, with no
    // further action inside the room.
    living->RequestSelect();
    RunFrames(3);
    EXPECT_TRUE(TutorialUI::GetStepDone(Step::VisitLiving));
    EXPECT_EQ(Hands(), 0);

    // The booster hint: a booster at level 0 that the gold pays.
    world->AddGold(Vesk::SecuredDouble(1e7));
    RunFrames(3);
    // Checked before the hand, so a failure tells a condition that doesn't hold from a hint that
    // isn't drawn.
    ASSERT_TRUE(tutorial->ConditionHolds(Step::UpgradeBoosters));
    ASSERT_EQ(Hands(), 1);
    MainGameTabPointer* upgrade = tutorial->TabButton(static_cast<std::int32_t>(MainGameTabs::TabType::Upgrade));
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(Hand()->transform()->parent(), upgrade->transform());
    upgrade->RequestSelect();
    RunFrames(3);
    EXPECT_TRUE(TutorialUI::GetStepDone(Step::UpgradeBoosters));

    // The repeat hint: a generator that can still take a hundred levels and the gold for them;
    // done when the count changes.
    FirstHealth()->SetMaxLevel(Vesk::SecuredInt(200));
    world->AddGold(Vesk::SecuredDouble(1e30));
    RunFrames(3);
    // The upgrade-count control shows on the aspect pages.
    controller->visualWorld()->rooms()->SelectRoom(::RoomType::Health, true);
    RunFrames(3);
    ASSERT_EQ(Hands(), 1);
    MainGameTabs* tabs = tutorial->Tabs();
    EXPECT_EQ(Hand()->transform()->parent(), tabs->repeatsGroup->transform());
    // Time alone must not complete this step; ten frames pass before the count is changed.
    RunFrames(10);
    EXPECT_FALSE(TutorialUI::GetStepDone(Step::UpgradeQuicker));
    tabs->OnUpgradeRepeatsPressed();
    RunFrames(3);
    EXPECT_TRUE(TutorialUI::GetStepDone(Step::UpgradeQuicker));
    EXPECT_EQ(Hands(), 0);
}

TEST_F(TutorialHintsTest, APlayerWhoNeverBuysTheConditionGeneratorSeesNoLaterHint) {
    TutorialUI::SetStepDone(Step::UnlockSquat, true);
    TutorialUI::SetStepDone(Step::TapFaster, true);
    Start();
    // The gold would cover the later hints, so their absence comes from the unbought condition
    // generator and not from a lack of money.
    world->AddGold(Vesk::SecuredDouble(1e30));
    RunSeconds(2.0);
    EXPECT_EQ(Hands(), 0);
    EXPECT_FALSE(TutorialUI::GetStepDone(Step::VisitLiving));
    EXPECT_FALSE(TutorialUI::GetStepDone(Step::UpgradeBoosters));
}

TEST_F(TutorialHintsTest, TheSubHintShowsExactlyWhileBothFlagsHold) {
    Start();
    Engine::SceneObject* sub = tutorial->tapFasterSub.Get();
    ASSERT_NE(sub, nullptr);
    struct Case {
        bool tab;
        bool room;
    };
    // The first four cases are all the combinations of the two flags. The fifth goes back to both
    // set, which shows that the hint returns after it was hidden.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}, Case{true, true}}) {
        tutorial->SetTapFasterTabBased(c.tab);
        tutorial->SetTapFasterRoomBased(c.room);
        EXPECT_EQ(sub->activeSelf(), c.tab && c.room) << c.tab << c.room;
    }
    EXPECT_EQ(TutorialUI::StepKey(Step::UpgradeQuicker), "_tut_UpgradeQuicker");
}

}  // namespace
