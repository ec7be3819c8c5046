/*
 * Tests the helpers that stages share: scaled waits and countdowns, spawning from the pool, state
 * routines, animator and particle steps, and random picks. KitStage starts a wait in a coroutine
 * that notes the game time when it ends, and the fixture puts the stage into a room whose speed
 * drives its time scale. Frames are stepped by hand, mostly 0.01 s long, so durations are compared
 * in game time with a little slack for the polling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "stages/common/AnimatorSteps.h"
#include "stages/common/ParticleSteps.h"
#include "stages/common/PickOther.h"
#include "stages/common/StageBoost.h"
#include "stages/common/StageSpawn.h"
#include "stages/common/StageTime.h"
#include "stages/common/StateDispatch.h"
#include "tests/support/StageHarness.h"
#include "tests/support/ReflectAtLoad.h"

namespace {

// A stage with the three timing forms, each measured in game time from its start.
class KitStage : public AbstractRoomObject<AspectRoom> {
public:
    float timeScale = 1.0f;
    float countdown = 0.0f;
    int enables = 0;
    double started = -1.0;
    // A negative value means that the wait has not ended. Both Start methods set it back to -1, so
    // the end of an earlier run cannot pass for the end of the new one.
    double ended = -1.0;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void StartScaled(float seconds) {
        started = Engine::Time::timeAsDouble();
        ended = -1.0;
        StartCoroutine(ScaledRoutine(this, seconds));
    }
    void StartCountdown() {
        started = Engine::Time::timeAsDouble();
        ended = -1.0;
        StartCoroutine(CountdownRoutine(this));
    }

protected:
    // Counts enables and starts no routine, so after the room was hidden a test has to start its
    // wait again itself.
    void OnEnable() override { ++enables; }

private:
    // The routine is static and gets the stage as an argument, which is copied into the
    // coroutine's frame. If the routine is dropped while it waits, the line after the wait does
    // not run and the end stays unset.
    static Engine::Routine ScaledRoutine(KitStage* self, float seconds) {
        auto wait = StageTime::Scaled(seconds, self);
        co_await wait;
        self->ended = Engine::Time::timeAsDouble();
    }
    static Engine::Routine CountdownRoutine(KitStage* self) {
        // The wait counts down the stage's own field through a member pointer. The remainder
        // therefore lives in the stage and survives the loss of the routine.
        auto wait = StageTime::Countdown(self, &KitStage::countdown);
        co_await wait;
        self->ended = Engine::Time::timeAsDouble();
    }
};

}  // namespace

// The registration stands outside the unnamed namespace, which is closed before it and opened
// again after it; the type is still visible because it belongs to the same source file.
TEST_REFLECT(KitStage) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &KitStage::TimeScale, &KitStage::SetTimeScale);
}

namespace {

class StageKitTest : public TestSupport::StageHarness {
protected:
    KitStage* MakeStage() {
        // The room comes first because the stage is made as its child, which is also what lets the
        // room's speed reach it.
        MakeAspectRoom();
        auto* stage = MakeObjectWith<KitStage>("Stage", Room()->sceneObject());
        BindTimeScale(stage);
        return stage;
    }
    // Valid after the wait has ended; before that the end is -1 and the difference means nothing.
    static double Took(const KitStage* stage) { return stage->ended - stage->started; }
};

constexpr double kDt = 0.01;
// A wait ends at the first poll after the one that completed it, and polls start a frame after
// the wait began: two frames beyond the nominal time, plus rounding.
constexpr double kSlack = 2.5 * kDt;

// Both waits last their nominal time at scale 1 and half of it at 2 (within a frame).
TEST_F(StageKitTest, ScaledWaitAndCountdownFollowTheStageTimeScale) {
    struct Case {
        double roomSpeed;
        double expected;
    };
    for (const Case& c : {Case{1.0, 1.0}, Case{2.0, 0.5}}) {
        SCOPED_TRACE(c.roomSpeed);
        KitStage* stage = MakeStage();
        SetRoomSpeed(c.roomSpeed);
        EXPECT_FLOAT_EQ(stage->timeScale, static_cast<float>(c.roomSpeed));
        stage->StartScaled(1.0f);
        ASSERT_TRUE(RunUntil([&] { return stage->ended >= 0.0; }, 3.0, kDt));
        EXPECT_NEAR(Took(stage), c.expected, kSlack);
        // A countdown uses up its field, so it has to be filled again before it is started.
        stage->countdown = 1.0f;
        stage->StartCountdown();
        ASSERT_TRUE(RunUntil([&] { return stage->ended >= 0.0; }, 3.0, kDt));
        EXPECT_NEAR(Took(stage), c.expected, kSlack);
        // The stage is a child of the room and goes with it, which leaves the next round free to
        // build a new room.
        Engine::Object::DestroyImmediate(Room()->sceneObject());
    }
    EXPECT_FLOAT_EQ(StageTime::ScaledDuration(0.5f, 2.0f), 0.25f);
    EXPECT_FLOAT_EQ(StageTime::ScaledDuration(0.5f, 1.0f), 0.5f);
}

// Half a second at scale 1, then the room doubles: the remaining half takes a quarter.
TEST_F(StageKitTest, AScaleChangeMidWaitAltersOnlyTheRest) {
    KitStage* stage = MakeStage();
    stage->StartScaled(1.0f);
    RunSeconds(0.5, kDt);
    SetRoomSpeed(2.0);
    ASSERT_TRUE(RunUntil([&] { return stage->ended >= 0.0; }, 3.0, kDt));
    // 0.5 s at scale 1 cover half of the wait; the other 0.5 s pass in 0.25 s at scale 2, so 0.75
    // s in total.
    EXPECT_NEAR(Took(stage), 0.75, kSlack);
}

// A scaled tween's duration is fixed when it starts: doubling the speed later changes nothing.
TEST_F(StageKitTest, AScaleChangeMidTweenChangesNothing) {
    KitStage* stage = MakeStage();
    float value = 0.0f;
    bool done = false;
    // The duration is worked out once, here, as 1 s at scale 1. The getter and setter refer to
    // locals of this test, so the tween has to finish before the test returns.
    Engine::Tween::Tweens::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f,
                                     StageTime::ScaledDuration(1.0f, stage->timeScale))
        .OnComplete([&] { done = true; });
    RunSeconds(0.5, kDt);
    SetRoomSpeed(2.0);
    RunSeconds(0.3, kDt);
    // 0.8 s have passed. A tween that followed the new speed would have ended at 0.75 s; this one
    // ends at 1 s, within the next 0.25 s.
    EXPECT_FALSE(done);
    RunSeconds(0.25, kDt);
    EXPECT_TRUE(done);
}

// Hiding drops the routine: a scaled wait starts over, a countdown keeps what was left.
TEST_F(StageKitTest, HideRestartsAScaledWaitAndKeepsACountdownsRemainder) {
    KitStage* stage = MakeStage();
    stage->StartScaled(1.0f);
    RunSeconds(0.6, kDt);
    HideRoom();
    RunSeconds(2.0, kDt);
    // The end is still unset after 2.6 s, far beyond the nominal second, so the hidden routine is
    // gone and was not just delayed.
    EXPECT_LT(stage->ended, 0.0);
    ShowRoom();
    stage->StartScaled(1.0f);
    ASSERT_TRUE(RunUntil([&] { return stage->ended >= 0.0; }, 3.0, kDt));
    // The new start sets the start time again, and the full second is needed: the 0.6 s from
    // before the hide are not credited.
    EXPECT_NEAR(Took(stage), 1.0, kSlack);

    stage->countdown = 1.0f;
    stage->StartCountdown();
    RunSeconds(0.6, kDt);
    HideRoom();
    RunSeconds(2.0, kDt);
    // 1 s less the 0.6 s that ran while visible; the two hidden seconds take nothing off.
    EXPECT_NEAR(stage->countdown, 0.4f, kSlack);
    ShowRoom();
    stage->StartCountdown();
    ASSERT_TRUE(RunUntil([&] { return stage->ended >= 0.0; }, 3.0, kDt));
    EXPECT_NEAR(Took(stage), 0.4, kSlack);
}

TEST_F(StageKitTest, TheUnsetSentinelDrawsAFreshCountdownOnce) {
    float field = StageTime::kUnsetCountdown;
    int draws = 0;
    auto draw = [&] {
        ++draws;
        return 3.0f;
    };
    // The field holds the sentinel, so a value is drawn, stored and reported with true.
    EXPECT_TRUE(StageTime::DrawIfUnset(field, draw));
    EXPECT_FLOAT_EQ(field, 3.0f);
    field = 0.5f;
    // A countdown that is partly used is kept, and the draw function is not even called, as the
    // count of one shows.
    EXPECT_FALSE(StageTime::DrawIfUnset(field, draw));
    EXPECT_FLOAT_EQ(field, 0.5f);
    EXPECT_EQ(draws, 1);
    EXPECT_FLOAT_EQ(StageTime::kUnsetCountdown, -99999.0f);
}

// The listener forces the room's current speed on every enable, so a speed that changed while
// hidden reaches the stage the moment the room is shown.
TEST_F(StageKitTest, TheScaleIsSetAtOnceOnShow) {
    KitStage* stage = MakeStage();
    HideRoom();
    SetRoomSpeed(3.0);
    // A hidden stage does not hear of the change, so the old scale stands until the room is shown.
    EXPECT_FLOAT_EQ(stage->timeScale, 1.0f);
    ShowRoom();
    EXPECT_FLOAT_EQ(stage->timeScale, 3.0f);
}

// A wait whose owner is gone reads scale 1 and a countdown over a gone owner ends.
TEST_F(StageKitTest, WaitsOverAGoneOwnerReadScaleOneAndEnd) {
    KitStage* stage = MakeStage();
    // The scale is set to 4 so that reading 1 later shows the fallback and not the last value of
    // the stage.
    stage->timeScale = 4.0f;
    auto scaled = StageTime::Scaled(1.0f, stage);
    auto countdown = StageTime::Countdown(stage, &KitStage::countdown);
    stage->countdown = 1.0f;
    Engine::Object::DestroyImmediate(stage->sceneObject());
    EXPECT_FLOAT_EQ(scaled.timeScaleGetter(), 1.0f);
    // A full second was left on the countdown. The wait still ends, because a field that is gone
    // could not run down and the routine would hang.
    EXPECT_FALSE(countdown.keepWaiting());
}

TEST_F(StageKitTest, RoomBoostNeedsARoomAboveOne) {
    auto* outside = MakeObjectWith<KitStage>("Outside");
    // A stage outside a room counts as not boosted instead of failing.
    EXPECT_FALSE(StageBoost::IsRoomBoosted(*outside));
    KitStage* stage = MakeStage();
    struct Case {
        double speed;
        bool boosted;
    };
    // The limit itself is excluded: 1.0 is not boosted, 1.01 is.
    for (const Case& c : {Case{1.0, false}, Case{0.5, false}, Case{1.01, true}, Case{2.0, true}}) {
        SetRoomSpeed(c.speed);
        EXPECT_EQ(StageBoost::IsRoomBoosted(*stage), c.boosted) << c.speed;
    }
}

// The spawned copy runs its disable and enable handlers once more before the stage uses it.
TEST_F(StageKitTest, SpawnRestartsTheCopyAndCanParentThePool) {
    MakeAspectRoom();
    Engine::SceneObject* holder = MakeTemplate("Actor");
    auto* actorTemplate = holder->AddComponent<KitStage>();
    Engine::SceneObject* parent = MakeObject("Parent", Room()->sceneObject());
    KitStage* copy = StageSpawn::Spawn(*actorTemplate, parent->transform(), {1, 2, 3}, Engine::Quaternion::identity(),
                                       StageSpawn::PoolParent::UseParent);
    ASSERT_NE(copy, nullptr);
    // One enable comes from creating the copy, the second from the restart.
    EXPECT_EQ(copy->enables, 2);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_NEAR(copy->transform()->position().y, 2.0f, 1e-5f);
    // The parent given to the pool applies to this spawn alone and is cleared afterwards, so later
    // spawns do not land below it.
    EXPECT_EQ(Engine::Pool::CurrentParent(), nullptr);
    bool containerBelowParent = false;
    // UseParent also places the pool's container below the parent, which shows only in the
    // registry.
    for (const auto& entry : Engine::Pool::Registry()) {
        if (entry.container && entry.container->transform()->parent() == parent->transform()) containerBelowParent = true;
    }
    EXPECT_TRUE(containerBelowParent);
    EXPECT_EQ(SpawnedCopies("Actor"), 1);
    Engine::Pool::Despawn(copy);
    EXPECT_EQ(SpawnedCopies("Actor"), 0);
}

// An actor whose state steps through A (one frame), B (0.5 s), then back to A.
class Dispatched : public Engine::Behaviour {
public:
    enum class State { A, B };
    State state = State::A;
    std::vector<std::string> journal;
    // The first function is asked for the state when a routine is to start, the second makes the
    // routine for it. Both capture this object, so it must stay at its address.
    StateDispatch<State> dispatch{[this] { return state; }, [this](State s) { return Run(this, s); }};

protected:
    void OnEnable() override { dispatch.Start(this); }

private:
    static Engine::Routine Run(Dispatched* self, State s) {
        self->journal.push_back(s == State::A ? "A" : "B");
        if (s == State::A) {
            co_await Engine::NextFrame{};
            // The next state has to be set before the routine returns, because the dispatcher
            // reads it then to choose what runs next.
            self->state = State::B;
        } else {
            co_await Engine::WaitForSeconds(0.5f);
            self->state = State::A;
        }
    }
};

TEST_F(StageKitTest, StateDispatchRunsTheStatesRoutineAndDispatchesAgainRestartedOnEnable) {
    auto* actor = MakeObjectWith<Dispatched>("Actor");
    RunSeconds(0.3, kDt);
    // A took one frame and B is about 0.3 s into its 0.5 s.
    EXPECT_EQ(actor->journal, (std::vector<std::string>{"A", "B"}));
    // Hidden mid-B: B runs again from its start on show, and its whole half second is needed.
    actor->sceneObject()->SetActive(false);
    EXPECT_FALSE(actor->dispatch.IsRunning());
    RunSeconds(1.0, kDt);
    actor->sceneObject()->SetActive(true);
    EXPECT_EQ(actor->journal.back(), "B");
    RunSeconds(0.4, kDt);
    // Had the 0.3 s before the hide been credited, B would have ended after 0.2 s and a fourth
    // entry would be here.
    EXPECT_EQ(actor->journal.size(), 3u);
    ASSERT_TRUE(RunUntil([&] { return actor->journal.size() == 4u; }, 0.2, kDt));
    EXPECT_EQ(actor->journal, (std::vector<std::string>{"A", "B", "B", "A"}));
    // A second start replaces the running loop instead of adding one.
    actor->dispatch.Start(actor);
    // The state is still A, and Start runs its routine up to the first wait at once, so the entry
    // is there without a frame passing.
    EXPECT_EQ(actor->journal.size(), 5u);
    RunFrames(3, kDt);
    // A single B follows the two A entries; an old loop that was still running would have added a
    // second one.
    EXPECT_EQ(actor->journal, (std::vector<std::string>{"A", "B", "B", "A", "A", "B"}));
}

TEST_F(StageKitTest, AnimatorStepsResetTriggersAndTweenFromTheGivenStart) {
    auto* animator = MakeAnimator(MakeObject("Boss"), {Trigger("idle"), Trigger("talk"), Float("moveBlend")}, 2);
    // The trigger is set beforehand so that its reset by SetOnlyTrigger can be seen.
    animator->SetTrigger("idle");
    AnimatorSteps::SetOnlyTrigger(animator, {"idle", "talk"}, "talk");
    EXPECT_FALSE(animator->GetBool("idle"));
    EXPECT_TRUE(animator->GetBool("talk"));

    animator->SetFloat("moveBlend", 0.7f);
    AnimatorSteps::TweenFloat(animator, "moveBlend", 0.0f, 1.0f, 0.5f);
    // The start value is written at once, in place of the 0.7 set before, without waiting for a
    // frame.
    EXPECT_FLOAT_EQ(animator->GetFloat("moveBlend"), 0.0f);
    AnimatorSteps::TweenLayerWeight(animator, 1, 0.0f, 1.0f, 0.2f);
    RunSeconds(0.1, kDt);
    // 0.1 s of 0.2 s gives a weight of 0.5. One frame moves it by 0.05, so the tolerance allows
    // for a frame more or less.
    EXPECT_NEAR(animator->GetLayerWeight(1), 0.5f, 0.06f);
    RunSeconds(0.45, kDt);
    EXPECT_FLOAT_EQ(animator->GetFloat("moveBlend"), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);

    // A tween over an animator that goes away dies without touching it.
    AnimatorSteps::TweenFloat(animator, "moveBlend", 1.0f, 0.0f, 1.0f);
    Engine::Object::DestroyImmediate(animator->sceneObject());
    RunSeconds(0.2, kDt);
    EXPECT_EQ(Engine::Tween::Tweens::ActiveCount(), 0);
}

TEST_F(StageKitTest, ParticleStepsRestartSwitchAndBurst) {
    auto* particles = MakeObjectWith<Engine::Render::ParticleSystem>("Work");
    // With no steady emission the particles come from the burst alone, so the count can be checked
    // exactly.
    particles->rateOverTime = 0.0f;
    ParticleSteps::BurstAt(particles, {2.0f, 1.0f, 0.0f}, 5);
    EXPECT_EQ(particles->particleCount(), 5);
    EXPECT_FLOAT_EQ(particles->transform()->position().x, 2.0f);
    ParticleSteps::Restart(particles);
    // Restart removes the live particles and plays again from the beginning.
    EXPECT_EQ(particles->particleCount(), 0);
    EXPECT_TRUE(particles->isPlaying());
    ParticleSteps::SetEmission(particles, false);
    EXPECT_FALSE(particles->emissionEnabled);
    ParticleSteps::SetEmission(particles, true);
    EXPECT_TRUE(particles->emissionEnabled);
    // A missing particle system is accepted and ignored.
    ParticleSteps::Restart(nullptr);
}

TEST_F(StageKitTest, PickOtherNeverPicksTheCurrentAndGivesNoneWithoutAnother) {
    const std::vector<int> empty;
    EXPECT_FALSE(PickOther(empty, 1).has_value());
    EXPECT_FALSE(PickOther(std::vector<int>{4}, 4).has_value());
    // Values are compared, not positions: three copies of the current value leave nothing to pick.
    EXPECT_FALSE(PickOther(std::vector<int>{4, 4, 4}, 4).has_value());
    // The current value need not be in the list; the single entry differs from 5 and is picked.
    EXPECT_EQ(PickOther(std::vector<int>{4}, 5), 4);
    const std::vector<int> three{1, 2, 3};
    // 1.0 is the upper end of the draw, where a plain scaling to an index would run past the last
    // candidate.
    for (float u : {0.0f, 0.5f, 1.0f}) {
        ForceDraws({u});
        const auto picked = PickOther(three, 2);
        ASSERT_TRUE(picked.has_value());
        EXPECT_NE(*picked, 2);
    }
    ForceDraws({0.0f});
    // Without the 2 the candidates are 1 and 3: a draw of 0 gives the first, 0.99 the last.
    EXPECT_EQ(PickOther(three, 2), 1);
    ForceDraws({0.99f});
    EXPECT_EQ(PickOther(three, 2), 3);
}

}  // namespace
