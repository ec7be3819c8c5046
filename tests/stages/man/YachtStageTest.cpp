/*
 * Checks how the yacht's parts react to the room's speed, and how the waitress walks and rests on
 * her own clock. In the first fixture a speed set on the room reaches the boat through a listener
 * on the deck above it, and the tests read the result from an animator layer, a position, the
 * particle emission and an object's active flag. The second fixture has no room: the waitress goes
 * back and forth between walking and resting, and her states are timed. Both are wired while
 * hidden and start when shown.
 */
#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "stages/man/YachtStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

class YachtTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        room = MakeAspectRoom("Yacht Room", ::AspectType::Social);
        // The listener the reactions find above them; it outlives the environments below it.
        deck = MakeObjectWith<RoomSpeedUpListener>("Deck", room->sceneObject())->sceneObject();
        BuildEnvironment();
    }

    // The boat with its four reactions, wired while off and then shown, as a built scene is.
    void BuildEnvironment() {
        // Fills the fixture's fields anew, so it can run again under the same deck. The pointers
        // to an earlier environment are then replaced.
        env = MakeObject("Yacht", deck);
        env->SetActive(false);
        Engine::SceneObject* boat = MakeObject("Boat", env);
        // Two layers: the tests read the weight of layer 1 as the lean, 0 for upright and 1 for
        // full.
        animator = MakeAnimator(boat, {}, 2);
        wave = boat->AddComponent<YatchAnimatorWave>();
        Engine::SceneObject* model = MakeObject("Model", env);
        offset = model->AddComponent<YatchOffset>();
        offset->target = model->transform();
        Engine::SceneObject* normal = MakeObject("Normal", env);
        Engine::SceneObject* boosted = MakeObject("Boosted", env);
        // The normal locator stays at x = 0 and this one is at x = 2, so the model's x shows how
        // far the offset has gone.
        boosted->transform()->SetPosition({2.0f, 0.0f, 0.0f});
        offset->normalLocator = normal->transform();
        offset->boostedLocator = boosted->transform();
        Engine::SceneObject* wake = MakeObject("Wake", env);
        particles = wake->AddComponent<Engine::Render::ParticleSystem>();
        emit = wake->AddComponent<YatchParticleEmit>();
        emit->target = particles;
        emit->onBoosted = true;
        Engine::SceneObject* flags = MakeObject("Flags", env);
        toggled = MakeObject("Spray", env);
        toggle = flags->AddComponent<YatchToggle>();
        toggle->target = toggled;
        toggle->onBoosted = true;
        env->SetActive(true);
    }

    AspectRoom* room = nullptr;
    Engine::SceneObject* deck = nullptr;
    Engine::SceneObject* env = nullptr;
    Engine::Animation::Animator* animator = nullptr;
    YatchAnimatorWave* wave = nullptr;
    YatchOffset* offset = nullptr;
    Engine::Render::ParticleSystem* particles = nullptr;
    YatchParticleEmit* emit = nullptr;
    Engine::SceneObject* toggled = nullptr;
    YatchToggle* toggle = nullptr;
};

TEST_F(YachtTest, ExactlyOneAndAHalfSwitchesEffectsAndTogglesButNotTheLeanOrTheOffset) {
    // Nothing in the fixture hides the spray, so it is the toggle that has put it out on the show,
    // before a speed is set.
    EXPECT_FALSE(particles->emissionEnabled);
    EXPECT_FALSE(toggled->activeSelf());
    struct Case {
        double speed;
        bool effects;
        bool lean;
    };
    // The effects come on at 1.5 itself, while the lean and the offset need more than 1.5; 1.51
    // shows the difference. The last case goes back down from full boost, so switching off is
    // checked as well.
    for (const Case c : {Case{1.0, false, false}, Case{1.5, true, false}, Case{1.51, true, true}, Case{1.2, false, false}}) {
        SCOPED_TRACE(c.speed);
        SetRoomSpeed(c.speed);
        // One second is longer than the lean's 0.57 s, so the values are read at rest.
        RunSeconds(1.0);
        EXPECT_EQ(particles->emissionEnabled, c.effects);
        EXPECT_EQ(toggled->activeSelf(), c.effects);
        EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), c.lean ? 1.0f : 0.0f);
        EXPECT_NEAR(offset->transform()->position().x, c.lean ? 2.0f : 0.0f, 1e-3f);
    }
}

// The weight goes from 0 to 1 at 1.75 a second: 1 / 1.75 = 0.571 s. The room runs at double speed
// here, and if that sped up the lean it would take about 0.29 s, far outside the tolerance.
TEST_F(YachtTest, TheLeanTakesAboutFourSeventhsOfASecondOfPlainTime) {
    SetRoomSpeed(2.0);
    const float start = Engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return animator->GetLayerWeight(1) >= 1.0f; }, 2.0));
    EXPECT_NEAR(Engine::Time::time() - start, 1.0f / 1.75f, 0.03f);
}

TEST_F(YachtTest, TheOffsetTweensOnlyOnANewLocatorAndTurnsBackFromWhereItIs) {
    SetRoomSpeed(2.0);
    Step();
    // The tweens are looked up by the offset component itself, so the same id tells later whether
    // they are still running.
    EXPECT_TRUE(Engine::Tween::Tweens::IsTweening(Engine::Tween::TweenId(offset)));
    RunSeconds(0.1);
    const float midway = offset->transform()->position().x;
    EXPECT_GT(midway, 0.1f);
    EXPECT_LT(midway, 1.9f);
    // The same locator again: the running tweens go on.
    SetRoomSpeed(3.0);
    EXPECT_TRUE(Engine::Tween::Tweens::IsTweening(Engine::Tween::TweenId(offset)));
    RunSeconds(0.05);
    const float further = offset->transform()->position().x;
    EXPECT_GT(further, midway);
    // Back to the normal locator in mid-move. After one step the model must be no further out than
    // before, which a jump to the boosted end would break, and 0.3 s later it is home with no
    // tween left.
    SetRoomSpeed(1.0);
    Step();
    EXPECT_LE(offset->transform()->position().x, further + 1e-3f);
    RunSeconds(0.3);
    EXPECT_NEAR(offset->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_FALSE(Engine::Tween::Tweens::IsTweening(Engine::Tween::TweenId(offset)));
}

TEST_F(YachtTest, ASpeedChangeAfterTheEnvironmentIsReplacedTouchesNothing) {
    // A plain pointer cannot tell that its object is gone, so a Ref is taken before the
    // destruction.
    const Engine::Ref<YatchToggle> gone(toggle);
    Engine::Object::DestroyImmediate(env);
    ASSERT_FALSE(gone);
    // The listener on the deck is still there and hears this change while no reaction is left
    // below it.
    SetRoomSpeed(2.0);
    Step();
    BuildEnvironment();
    // Speed 1.5 is enough for the spray and the particles, so both being on shows that the new
    // parts are heard by the old listener.
    SetRoomSpeed(1.5);
    Step();
    EXPECT_TRUE(toggled->activeSelf());
    EXPECT_TRUE(particles->emissionEnabled);
}

// The path is 4 units long at speed 4, one second each way. The rests differ, 4 s at the far end
// and 2 s at the start, so a mix-up of the two would show.
class YachtWaitressTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        holder = MakeObject("Deck");
        holder->SetActive(false);
        Engine::SceneObject* object = MakeObject("Waitress", holder);
        waitress = object->AddComponent<YatchWaitress>();
        waitress->mover = object->AddComponent<SimplePathMover>();
        waitress->mover->moveSpeed = 4.0f;
        waitress->animator = MakeAnimator(object, {Bool("walk")});
        waitress->path = MakePath("Deck Path", {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, holder);
        waitress->waitTime = {4.0f, 4.0f};
        waitress->waitOutTime = {2.0f, 2.0f};
    }
    using State = YatchWaitress::State;
    Engine::SceneObject* holder = nullptr;
    YatchWaitress* waitress = nullptr;
};

TEST_F(YachtWaitressTest, SheRestsAtBothEndsForTheDrawnTimesShorterAtAHigherScale) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // Builds a new scene for each scale, the first included, so that the second pass does not
        // begin in the middle of a round. The scale is set before the show.
        TearDown();
        SetUp();
        waitress->timeScale = scale;
        holder->SetActive(true);
        EXPECT_EQ(waitress->state, State::GoingIn);
        EXPECT_TRUE(waitress->animator->GetBool("walk"));
        ASSERT_TRUE(RunUntil([&] { return waitress->state == State::Waiting; }, 2.0));
        EXPECT_NEAR(MoverPosition(waitress->mover.Get()).x, 4.0f, 1e-3f);
        EXPECT_FALSE(waitress->animator->GetBool("walk"));
        const float rested = Engine::Time::time();
        ASSERT_TRUE(RunUntil([&] { return waitress->state == State::GoingOut; }, 5.0));
        // The rest is divided by the scale: 4 s at scale 1 and 2 s at scale 2. The one at the
        // start goes from 2 s to 1 s in the same way.
        EXPECT_NEAR(Engine::Time::time() - rested, 4.0f / scale, 0.05f);
        ASSERT_TRUE(RunUntil([&] { return waitress->state == State::WaitingOut; }, 2.0));
        EXPECT_NEAR(MoverPosition(waitress->mover.Get()).x, 0.0f, 1e-3f);
        const float away = Engine::Time::time();
        ASSERT_TRUE(RunUntil([&] { return waitress->state == State::GoingIn; }, 3.0));
        EXPECT_NEAR(Engine::Time::time() - away, 2.0f / scale, 0.05f);
    }
}

TEST_F(YachtWaitressTest, ShownAgainWhileWalkingSheFinishesTheResumedRun) {
    holder->SetActive(true);
    RunSeconds(0.5);
    ASSERT_EQ(waitress->state, State::GoingIn);
    const float x = MoverPosition(waitress->mover.Get()).x;
    // Hidden halfway, near x = 2. The 3 s that follow would be enough to finish the run, so
    // finding her at the same x shows that she stood still while hidden.
    holder->SetActive(false);
    RunSeconds(3.0);
    holder->SetActive(true);
    Step();
    EXPECT_EQ(waitress->state, State::GoingIn);
    EXPECT_NEAR(MoverPosition(waitress->mover.Get()).x, x, 0.1f);
    // Two units are left, half a second of walking, so the run ends well within this second.
    ASSERT_TRUE(RunUntil([&] { return waitress->state == State::Waiting; }, 1.0));
    EXPECT_NEAR(MoverPosition(waitress->mover.Get()).x, 4.0f, 1e-3f);
}

}  // namespace
