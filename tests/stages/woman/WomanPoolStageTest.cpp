/*
 * Moves a woman between her chair, conversation and the pool as the room's speed changes, and
 * checks what the guitar player and the waiter do meanwhile. SetRoomSpeed reaches the scene
 * through the listener, which passes the value to the stage's time scale and to her Swim; exactly
 * 2 sends her swimming and exactly 1 calls her back, while the other values tried leave her as she
 * is. The jump and the climb are carried on by clip events, which the tests fire by hand, Submerge
 * and later ClimbOut, once the matching trigger is up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "stages/woman/WomanPoolStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;
using Engine::Animation::AnimatorControllerParameterType;
using State = WomanPoolMainCharacter::State;

// Her chair at x = 0, the pool edge at x = 4, the lane from x = 6 to 10 below the surface, the
// ladder at x = 6. The stage's own speed-up listener drives both its time scale and her Swim, as
// the scene binds them.
class WomanPoolStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Pool", Room()->sceneObject());
        env->SetActive(false);
        Engine::SceneObject* stageObject = MakeObject("Stage", env);
        stage = stageObject->AddComponent<WomanPoolStageController>();
        listener = stageObject->AddComponent<RoomSpeedUpListener>();

        Engine::SceneObject* womanObject = MakeObject("Woman", env);
        woman = womanObject->AddComponent<WomanPoolMainCharacter>();
        woman->mover = Mover(womanObject);
        // Fast enough that the 4 units to the pool edge take 0.2 s, which keeps travel small next
        // to the timeouts.
        woman->walkSpeed = 20.0f;
        woman->swimSpeed = 20.0f;
        woman->animator = MakeAnimator(womanObject, {Bool("walk"), Bool("chill"), Bool("talk"), Param{"talkRand", AnimatorControllerParameterType::Int},
                                                     Trigger("jump"), Bool("swim"), Trigger("climb")});
        woman->poolPath = MakePath("Pool Path", {{0, 0, 0}, {4, 0, 0}}, env);
        woman->swimPath = MakePath("Swim Path", {{6, 0, 0}, {10, 0, 0}}, env);
        // Tests follow her by x alone: 0 is the chair, 6 the ladder and 10 the far end of the
        // lane.
        woman->climbUpPoint = Point("Ladder", {6, -1, 0});
        woman->climbOutPoint = Point("Climb Out", {5, 0, 0});
        woman->chairPoint = Point("Chair", {0, 0, 0});
        woman->jumpPoint = Point("Jump", {5, 0, 0});
        woman->submergePoint = Point("Submerge", {6, -2, 0});
        woman->emergePoint = Point("Surface", {6, -1, 0});
        woman->actionTime = {3.0f, 3.0f};
        woman->drink = MakeObject("Her Glass", womanObject);
        woman->drink->SetActive(false);

        Engine::SceneObject* friendObject = MakeObject("Friend", env);
        buddy = friendObject->AddComponent<WomanPoolFriend>();
        buddy->mover = Mover(friendObject);
        buddy->animator = MakeAnimator(friendObject, {Bool("walk"), Bool("clap")});
        buddy->poolPath = MakePath("Friend Path", {{-1, 0, 0}, {3, 0, 0}}, env);
        woman->friend_ = buddy;

        Engine::SceneObject* waiterObject = MakeObject("Waiter", env);
        waiter = waiterObject->AddComponent<WomanPoolWaiter>();
        waiter->mover = Mover(waiterObject);
        waiter->animator = MakeAnimator(waiterObject, {Bool("walk")});
        waiter->path = MakePath("Waiter Path", {{-6, 0, 0}, {-1, 0, 0}}, env);
        waiter->woman = woman;
        waiter->drinkObj = MakeObject("His Glass", waiterObject);
        waiter->workInterval = {0.3f, 0.3f};
        waiter->drinkActiveTime = {2.0f, 2.0f};

        Engine::SceneObject* guitarObject = MakeObject("Guitar Man", env);
        guitar = guitarObject->AddComponent<WomanPoolGuitarMan>();
        guitar->animator = MakeAnimator(guitarObject, {Bool("play")});
        guitar->guitare = MakeObject("Guitar", guitarObject);
        guitar->guitare->SetActive(false);
        guitar->playInterval = {0.3f, 0.3f};

        stage->woman = woman;
        stage->waitress = waiter;
        stage->guitarMan = guitar;
        listener->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(stage), "timeScale");
        listener->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(woman), "Swim");
    }

    SimplePathMover* Mover(Engine::SceneObject* object) {
        auto* mover = object->AddComponent<SimplePathMover>();
        mover->moveSpeed = 20.0f;
        return mover;
    }
    Engine::Transform* Point(const std::string& name, Vector3 at) {
        Engine::Transform* t = MakeObject(name, env)->transform();
        t->SetPosition(at);
        return t;
    }
    void Open() {
        env->SetActive(true);
        // The stage starts on the first frame and applies the current speed shortly after. Three
        // frames cover both, so later speed changes take effect at once.
        RunFrames(3);
    }
    bool Armed(const char* name) const { return woman->animator->GetBool(name); }
    float X() const { return woman->transform()->position().x; }

    // Boosted: she walks to the edge, jumps (the clip's Submerge) and surfaces for her first lap.
    void IntoTheWater() {
        // Call Open first, as a change before the stage has started is ignored. A failed ASSERT in
        // this helper returns from the helper alone, and the calling test carries on.
        SetRoomSpeed(2.0);
        ASSERT_TRUE(woman->IsSwimming);
        ASSERT_TRUE(RunUntil([&] { return Armed("jump"); }, 3.0));
        FireClipEvent(woman->animator.Get(), "Submerge");
    }

    Engine::SceneObject* env = nullptr;
    WomanPoolStageController* stage = nullptr;
    RoomSpeedUpListener* listener = nullptr;
    WomanPoolMainCharacter* woman = nullptr;
    WomanPoolFriend* buddy = nullptr;
    WomanPoolWaiter* waiter = nullptr;
    WomanPoolGuitarMan* guitar = nullptr;
};

TEST_F(WomanPoolStageTest, OnlyAnExactTwoSendsHerSwimming) {
    Open();
    ASSERT_EQ(woman->CurrentState, State::Chill);
    for (double speed : {1.5, 2.5, 3.0, 1.999}) {
        SetRoomSpeed(speed);
        RunFrames(5);
        EXPECT_FALSE(woman->IsSwimming) << speed;
        EXPECT_NE(woman->CurrentState, State::Swim) << speed;
    }
    // Back to normal first, so that 2 arrives as a change from 1. Swimming is then set within the
    // call, with no frame in between.
    SetRoomSpeed(1.0);
    SetRoomSpeed(2.0);
    EXPECT_TRUE(woman->IsSwimming);
    EXPECT_EQ(woman->CurrentState, State::Swim);
    // The Swim state covers the walk to the edge as well, so she is still walking here.
    EXPECT_TRUE(woman->animator->GetBool("walk"));
    EXPECT_FALSE(woman->drink->activeSelf());
}

TEST_F(WomanPoolStageTest, OnlyAnExactOneBringsHerOutOfTheWater) {
    Open();
    IntoTheWater();
    // IsInPool stays false during the first lap, so this waits for more than her entering the
    // water.
    ASSERT_TRUE(RunUntil([&] { return woman->IsInPool; }, 3.0));
    for (double speed : {1.5, 2.5, 0.5}) {
        SetRoomSpeed(speed);
        RunFrames(5);
        EXPECT_TRUE(woman->IsSwimming) << speed;
        EXPECT_TRUE(woman->mover->isMoving()) << "still swimming laps at " << speed;
    }
    SetRoomSpeed(1.0);
    // Past the first lap the call back takes hold at once. During that lap it is kept in
    // ShouldGetOut and she goes on swimming until the lap ends.
    EXPECT_FALSE(woman->IsSwimming);
    ASSERT_TRUE(RunUntil([&] { return Armed("climb"); }, 3.0));
    EXPECT_NEAR(X(), 6.0f, 0.01f);
    EXPECT_FALSE(woman->animator->GetBool("swim"));

    FireClipEvent(woman->animator.Get(), "ClimbOut");
    ASSERT_TRUE(RunUntil([&] { return woman->CurrentState == State::Chill; }, 3.0));
    EXPECT_FALSE(woman->IsInPool);
    EXPECT_FALSE(woman->ShouldGetOut);
    EXPECT_NEAR(X(), 0.0f, 0.01f);
    EXPECT_TRUE(woman->animator->GetBool("chill"));
}

TEST_F(WomanPoolStageTest, ABoostEndingDuringTheFirstLapFinishesTheLapFirst) {
    woman->swimSpeed = 4.0f;  // one lap takes a second
    Open();
    IntoTheWater();
    RunSeconds(1.3);  // surfaced, a little way along the lane
    ASSERT_FALSE(woman->IsInPool);
    SetRoomSpeed(1.0);
    EXPECT_TRUE(woman->ShouldGetOut);
    EXPECT_TRUE(woman->IsSwimming);
    float furthest = X();
    ASSERT_TRUE(RunUntil([&] {
        // Updated on every poll before the trigger is read, since by the time she climbs she is
        // back at x = 6 and the turn at 10 would be lost.
        furthest = std::max(furthest, X());
        return Armed("climb");
    }, 3.0));
    EXPECT_NEAR(furthest, 10.0f, 0.05f) << "the lap ends at the far side before she heads for the ladder";
    EXPECT_FALSE(woman->IsSwimming);
}

TEST_F(WomanPoolStageTest, TheFirstListenerEventIsIgnoredAndTheDelayedCheckAppliesTheSpeed) {
    // Set while everything is inactive, so the listener reports 2 on activation, before the stage
    // has started, and Swim lets that event pass. One frame starts the stage, and within two more
    // the speed is applied.
    SetRoomSpeed(2.0);
    env->SetActive(true);
    EXPECT_FLOAT_EQ(listener->SpeedMult(), 2.0f) << "the listener told her 2 while the stage had not started";
    EXPECT_FALSE(woman->IsSwimming);
    Step();
    EXPECT_TRUE(stage->Started);
    RunFrames(2);
    EXPECT_TRUE(woman->IsSwimming);
}

TEST_F(WomanPoolStageTest, WhileSheSwimsTheGuitarStaysSilentAndTheWaiterDoesNotCome) {
    Open();
    IntoTheWater();
    // Ten times the 0.3 s intervals of the guitar player and the waiter, so their silence is not a
    // matter of waiting too briefly.
    RunSeconds(3.0);
    EXPECT_EQ(guitar->currentState, WomanPoolGuitarMan::State::Idle);
    EXPECT_FALSE(guitar->guitare->activeSelf());
    EXPECT_FALSE(waiter->IsWorking);
    EXPECT_FALSE(waiter->mover->isMoving());
    EXPECT_NEAR(waiter->transform()->position().x, -6.0f, 0.01f);
    EXPECT_FALSE(woman->drink->activeSelf());
}

TEST_F(WomanPoolStageTest, OnLandTheGuitarPlaysAndTheWaiterBringsHerAGlass) {
    Open();
    ASSERT_TRUE(RunUntil([&] { return guitar->currentState == WomanPoolGuitarMan::State::Playing; }, 1.0));
    EXPECT_TRUE(guitar->guitare->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return woman->drink->activeSelf(); }, 2.0));
    EXPECT_FALSE(waiter->drinkObj->activeSelf());
    // Handing over the glass does not end his round; IsWorking drops after the walk back to the
    // start of his path at x = -6.
    EXPECT_TRUE(waiter->IsWorking);
    ASSERT_TRUE(RunUntil([&] { return !waiter->IsWorking; }, 3.0));
    EXPECT_NEAR(waiter->transform()->position().x, -6.0f, 0.01f);
}

TEST_F(WomanPoolStageTest, TheStageOpensChillingThenAlternatesWithTalking) {
    Open();
    EXPECT_EQ(woman->CurrentState, State::Chill);
    EXPECT_TRUE(woman->animator->GetBool("chill"));
    // Just past the 3 s phase, so the talk has barely begun when the speed changes.
    RunSeconds(3.1);
    EXPECT_EQ(woman->CurrentState, State::Talk);
    EXPECT_TRUE(woman->animator->GetBool("talk"));
    // A faster room shortens the phase (3 s at 1.5 is 2 s) without sending her swimming.
    SetRoomSpeed(1.5);
    // At 1.5 these 2.1 s count as 3.15 s of phase time, just over the 3 s it needs.
    RunSeconds(2.1);
    EXPECT_EQ(woman->CurrentState, State::Chill);
}

}  // namespace
