/*
 * Steps small animation components through fixed frames and compares the resulting scale,
 * position, rotation or alpha with values worked out by hand. Objects are configured while
 * inactive and then shown, so the enable step starts from the wanted settings. The tests then
 * advance time, change speed or disable the component, and check both the motion and the return to
 * the rest state. Several tests look tweens up by their component, to prove that one was started,
 * replaced or removed. The timer tests build on the same fixture and record the frame and time of
 * the start and complete events.
 */
#include <gtest/gtest.h>

#include <functional>

#include "components/quick/Fader.h"
#include "components/quick/Glider.h"
#include "components/quick/Mover.h"
#include "components/quick/Pulser.h"
#include "components/quick/QuickTimer.h"
#include "components/quick/Roller.h"
#include "components/quick/Tilter.h"
#include "components/quick/Zoomer.h"
#include "platform/math/Quaternion.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Engine::Tween::Tweens;
using namespace Tolvane;

class QuickTweenTest : public TestSupport::EngineFixture {
protected:
    // The component is configured while its object is still inactive, then the object is shown:
    // the enable step sees the configuration.
    template <class T>
    T* Add(const char* name, const std::function<void(T&)>& configure = {}, Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject* object = MakeObject(name, parent);
        // AddComponent on an active object would run the enable step before configure had its
        // turn.
        object->SetActive(false);
        T* component = object->AddComponent<T>();
        if (configure) configure(*component);
        object->SetActive(true);
        return component;
    }

    // Compares orientations rather than Euler numbers, so -10 and 350 degrees count as the same
    // rotation.
    static float AngleTo(const Engine::Transform* t, const Vector3& euler) {
        return Quaternion::Angle(t->localRotation(), Quaternion::Euler(euler));
    }
};

TEST_F(QuickTweenTest, PulserPulsesOnItsClockAndSpeedShortensThePulse) {
    Pulser* pulser = Add<Pulser>("Button");
    auto* t = pulser->transform();
    const struct {
        int frames;
        float expected;
    } normal[] = {{3, 1.075f}, {5, 1.15f}, {9, 1.0f}};  // the scale of frame n shows the clock at (n - 1) * 0.1
    // Carries on from one row to the next: the rows run 3, then 2, then 4 further frames on the
    // same pulser, not 3, 5 and 9 fresh ones.
    int done = 0;
    for (const auto& c : normal) {
        for (; done < c.frames; ++done) Step(0.1);
        EXPECT_NEAR(t->localScale().x, c.expected, 1e-4f) << "after " << c.frames << " frames";
    }

    Pulser* fast = Add<Pulser>("Fast", [](Pulser& p) { p.speedScale = 2.0f; });
    Step(0.1);
    Step(0.1);
    Step(0.1);  // the clock runs 0.2 per frame: 0.4 of clock, the peak, after 0.2 s
    EXPECT_NEAR(fast->transform()->localScale().x, 1.15f, 1e-4f);
    Step(0.1);
    Step(0.1);  // 0.8 of clock after 0.4 s: the pulse is over
    EXPECT_NEAR(fast->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(QuickTweenTest, PulserRestartsFromTheCurrentScaleAndForgetsItAtRevert) {
    Pulser* pulser = Add<Pulser>("Button", [](Pulser& p) { p.transform()->SetLocalScale({2, 2, 2}); });
    for (int i = 0; i < 5; ++i) Step(0.1);
    // The pulse adds to the starting scale instead of multiplying it: five frames put the clock at
    // its 0.4 peak, and 2 + 0.15 = 2.15.
    EXPECT_NEAR(pulser->transform()->localScale().x, 2.15f, 1e-4f);
    pulser->SetEnabled(false);
    EXPECT_FLOAT_EQ(pulser->transform()->localScale().x, 2.0f);
    // An emptied cache means that no scale from this run can leak into a later one.
    EXPECT_FALSE(pulser->cachedScale.has_value());

    Pulser* still = Add<Pulser>("Still", [](Pulser& p) { p.time = 0.0f; });
    // Written after the enable step, so the rest scale is still 1 and the next frame overwrites
    // the 3.
    still->transform()->SetLocalScale({3, 3, 3});
    Step(0.1);
    EXPECT_FLOAT_EQ(still->transform()->localScale().x, 1.0f);  // the rest scale, no division by zero
    EXPECT_FLOAT_EQ(still->t, 0.0f);
}

TEST_F(QuickTweenTest, TilterSwingsTenDegreesEitherWay) {
    Tilter* tilter = Add<Tilter>("Sign");
    // The angle follows 10 * sin(30 degrees * clock). The first frame shows clock 0, so 31 frames
    // reach 3 s, where sin(90) gives +10; 60 more reach 9 s, where sin(270) gives -10.
    for (int i = 0; i < 31; ++i) Step(0.1);  // clock 3 s
    EXPECT_LT(AngleTo(tilter->transform(), {0, 0, 10}), 0.05f);
    for (int i = 0; i < 60; ++i) Step(0.1);  // clock 9 s
    EXPECT_LT(AngleTo(tilter->transform(), {0, 0, -10}), 0.05f);
    tilter->TurnOff(true);
    EXPECT_LT(AngleTo(tilter->transform(), {0, 0, 0}), 1e-3f);

    // With easing, a frame covers only part of the way to the swing's angle: 0.4 of 0.523 is about
    // 0.209 degrees.
    Tilter* eased = Add<Tilter>("Eased", [](Tilter& t) { t.easing = true; });
    Step(0.1);
    Step(0.1);  // clock 0.1: sin(3 deg) * 10 = 0.523, eased by 0.4
    EXPECT_NEAR(Quaternion::Angle(eased->transform()->localRotation(), Quaternion::identity()), 0.523f * 0.4f, 0.01f);
}

TEST_F(QuickTweenTest, MoverMeasuresItsOffsetInWorldUnitsUnderAScaledParent) {
    Engine::SceneObject* parent = MakeObject("Parent");
    // One local unit under this parent is 2 world units. At 4 units per second a leg lasts 0.5 s
    // in world space, but 0.25 s when the speed is measured locally.
    parent->transform()->SetLocalScale({2, 2, 2});
    Mover* mover = Add<Mover>("Lift", {}, parent);
    // Five steps of 0.05 s are half a leg, hence local 0.5. Unlike the pulser's clock, the first
    // step already counts.
    for (int i = 0; i < 5; ++i) Step(0.05);
    EXPECT_NEAR(mover->transform()->localPosition().y, 0.5f, 1e-4f);
    for (int i = 0; i < 5; ++i) Step(0.05);  // 0.5 s: one leg of 2 world units at 4 per second
    EXPECT_NEAR(mover->transform()->localPosition().y, 1.0f, 1e-4f);
    // Another 0.5 s is the return leg, back to the starting point.
    for (int i = 0; i < 10; ++i) Step(0.05);
    EXPECT_NEAR(mover->transform()->localPosition().y, 0.0f, 1e-4f);

    Mover* local = Add<Mover>("Local", [](Mover& m) { m.speedSpace = Mover::SpeedSpace::Local; }, parent);
    for (int i = 0; i < 5; ++i) Step(0.05);
    EXPECT_NEAR(local->transform()->localPosition().y, 1.0f, 1e-4f);  // 1 local unit: a leg of 0.25 s
    EXPECT_NEAR(local->TargetWorldPos().y, 4.0f, 1e-4f);              // from the current position, through the parent
    // World 6 is local 3 under the parent; less the current local 1, that leaves an offset of 2.
    local->SetTargetWorldPos({0, 6, 0});
    EXPECT_NEAR(local->targetOffset.y, 2.0f, 1e-4f);

    // A time of zero must leave the object where it is instead of jumping or dividing by zero.
    Mover* timeless = Add<Mover>("Timeless", [](Mover& m) { m.timeMode = Mover::TimeMode::TimeBased; m.time = 0.0f; });
    Step(0.1);
    EXPECT_FLOAT_EQ(timeless->transform()->localPosition().y, 0.0f);
}

TEST_F(QuickTweenTest, GliderFromRelativeJumpsAndGlidesBackAndRevertsMidway) {
    Glider* glider = Add<Glider>("Panel", [](Glider& g) {
        g.transform()->SetLocalPosition({1, 0, 0});
        g.offset = {0, 1, 0};
        // Reverses the glide: the object starts at position plus offset, (1, 1, 0), and travels
        // back to (1, 0, 0).
        g.from = true;
    });
    EXPECT_FLOAT_EQ(glider->transform()->localPosition().y, 1.0f);  // jumped at enable
    Step(0.1);
    const float y = glider->transform()->localPosition().y;
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, 1.0f);
    glider->SetEnabled(false);
    EXPECT_FLOAT_EQ(glider->transform()->localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(glider->transform()->localPosition().x, 1.0f);
    // Lets time pass after the revert, since a tween that survived would move the panel again.
    Step(0.5);
    EXPECT_FLOAT_EQ(glider->transform()->localPosition().y, 0.0f);  // the glide is gone
    EXPECT_FALSE(Tweens::IsTweening(glider));
}

TEST_F(QuickTweenTest, ZoomerGrowsFromZeroAndTurnOnStartsExactlyOneZoom) {
    Zoomer* zoomer = Add<Zoomer>("Badge", [](Zoomer& z) { z.transform()->SetLocalScale({2, 2, 2}); });
    // Growing starts at zero as soon as the object is shown, and the configured scale of 2 becomes
    // the target.
    EXPECT_FLOAT_EQ(zoomer->transform()->localScale().x, 0.0f);
    Step(0.2);
    EXPECT_GT(zoomer->transform()->localScale().x, 0.5f);
    Step(0.2);
    EXPECT_FLOAT_EQ(zoomer->transform()->localScale().x, 2.0f);

    int starts = 0;
    Zoomer* off = Add<Zoomer>("Off", [&](Zoomer& z) {
        // Disabled before the object is shown, so activation alone must not start a zoom or touch
        // the scale.
        z.SetEnabled(false);
        z.transform()->SetLocalScale({3, 3, 3});
        z.onStart.AddListener(&starts, "count", [&] { ++starts; });
    });
    EXPECT_FLOAT_EQ(off->transform()->localScale().x, 3.0f);  // disabled: nothing ran
    off->TurnOn();
    // The second call must not stack another tween, or the start event would be counted twice.
    off->TurnOn();
    EXPECT_EQ(Tweens::TweensById(off).size(), 1u);
    Step(0.1);
    EXPECT_EQ(starts, 1);
    EXPECT_LT(off->transform()->localScale().x, 3.0f);
    off->TurnOff(true);
    EXPECT_FLOAT_EQ(off->transform()->localScale().x, 3.0f);
    EXPECT_FALSE(off->enabled());
}

TEST_F(QuickTweenTest, FaderPlaysOnceForLoopsZeroAndAgainAndAgainForLoopsMinusOne) {
    struct Case {
        int loops;
        float alphaAfter1_5s;
        bool stillTweening;
    };
    // Both cases run for 1.5 s. Loops 0 has finished by then at alpha 0, with one complete event;
    // loops -1 is caught halfway through a later loop and has raised none.
    for (const Case& c : {Case{0, 0.0f, false}, Case{-1, 0.5f, true}}) {
        SCOPED_TRACE(c.loops);
        Engine::SceneObject* object = MakeObject("Icon");
        object->SetActive(false);
        auto* image = object->AddComponent<Engine::UI::Image>();
        int completes = 0;
        // The image is already on the object here, because the fader needs a graphic to work on
        // when the object is shown.
        Fader* fader = object->AddComponent<Fader>();
        fader->loops = c.loops;
        fader->onComplete.AddListener(&completes, "count", [&] { ++completes; });
        object->SetActive(true);
        EXPECT_EQ(fader->TargetGraphic(), image);
        for (int i = 0; i < 15; ++i) Step(0.1);
        EXPECT_NEAR(image->color().a, c.alphaAfter1_5s, 1e-4f);
        EXPECT_EQ(Tweens::IsTweening(fader), c.stillTweening);
        EXPECT_EQ(completes, c.stillTweening ? 0 : 1);
        fader->SetEnabled(false);
        // Disabling restores the full alpha whether the fade had finished or was still running.
        EXPECT_FLOAT_EQ(image->color().a, 1.0f);
    }

    Fader* lonely = Add<Fader>("NoGraphic");  // nothing to fade: Begin does nothing
    EXPECT_FALSE(Tweens::IsTweening(lonely));
    lonely->SetEnabled(false);
}

TEST_F(QuickTweenTest, SetSpeedRetimesALiveGlideAndTheNextEnableKeepsTheSpeed) {
    Glider* glider = Add<Glider>("Panel", [](Glider& g) {
        g.offset = {10, 0, 0};
        g.time = 1.0f;
    });
    for (int i = 0; i < 5; ++i) Step(0.1);
    // Ten units in one second: 0.5 s gives 5. After SetSpeed(2), 0.2 s counts as 0.4 s and adds 4,
    // giving 9.
    EXPECT_NEAR(glider->transform()->localPosition().x, 5.0f, 1e-3f);
    glider->SetSpeed(2.0f);
    for (int i = 0; i < 2; ++i) Step(0.1);
    EXPECT_NEAR(glider->transform()->localPosition().x, 9.0f, 1e-3f);  // the rest runs twice as fast

    glider->SetEnabled(false);
    // A fresh glide starts from the rest position but keeps the speed: 0.2 s at double speed gives
    // 4 rather than 2.
    glider->SetEnabled(true);
    auto live = Tweens::TweensById(glider);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_FLOAT_EQ(live[0].timeScale(), 2.0f);
    for (int i = 0; i < 2; ++i) Step(0.1);
    EXPECT_NEAR(glider->transform()->localPosition().x, 4.0f, 1e-3f);
}

TEST_F(QuickTweenTest, SetSpeedWhileDisabledAppliesAtTheNextEnable) {
    Glider* glider = Add<Glider>("Panel", [](Glider& g) { g.offset = {10, 0, 0}; });
    glider->SetEnabled(false);
    // No tween exists to retime here, so the speed is only stored and the next enable applies it
    // to the new tween.
    glider->SetSpeed(3.0f);
    EXPECT_FLOAT_EQ(glider->speedScale, 3.0f);
    EXPECT_FALSE(Tweens::IsTweening(glider));
    glider->SetEnabled(true);
    ASSERT_EQ(Tweens::TweensById(glider).size(), 1u);
    EXPECT_FLOAT_EQ(Tweens::TweensById(glider)[0].timeScale(), 3.0f);
}

TEST_F(QuickTweenTest, TurnOffWithoutRevertStillRevertsThroughTheDisableStep) {
    Glider* glider = Add<Glider>("Panel", [](Glider& g) { g.offset = {10, 0, 0}; });
    Step(0.1);
    ASSERT_GT(glider->transform()->localPosition().x, 0.0f);
    // The argument skips the explicit revert, but disabling the component restores the position by
    // itself.
    glider->TurnOff(false);
    EXPECT_FALSE(glider->enabled());
    EXPECT_FLOAT_EQ(glider->transform()->localPosition().x, 0.0f);
    glider->TurnOff(true);  // already off: nothing
    EXPECT_FALSE(glider->enabled());
}

TEST_F(QuickTweenTest, RollerRollsIncrementallyWithPauses) {
    Roller* roller = Add<Roller>("Wheel", [](Roller& r) {
        // Each loop adds 90 degrees to the rotation reached so far. The steps below fit one second
        // of roll plus one second of pause: 1.5 s shows 90, 4 s shows 180 and 4.5 s shows 225.
        r.angle = {0, 0, 90};
        r.ease = Engine::Tween::Ease::Linear;
    });
    for (int i = 0; i < 15; ++i) Step(0.1);  // the first roll and half of its pause
    EXPECT_LT(AngleTo(roller->transform(), {0, 0, 90}), 0.05f);
    for (int i = 0; i < 25; ++i) Step(0.1);  // two loops of roll + pause
    EXPECT_LT(AngleTo(roller->transform(), {0, 0, 180}), 0.05f);
    for (int i = 0; i < 5; ++i) Step(0.1);  // half of the third roll
    EXPECT_LT(AngleTo(roller->transform(), {0, 0, 225}), 0.05f);
    roller->SetEnabled(false);
    // Goes back over all the rolls to the rotation before the first one, not just to the start of
    // the current roll.
    EXPECT_LT(AngleTo(roller->transform(), {0, 0, 0}), 0.05f);
    EXPECT_FALSE(Tweens::IsTweening(roller));
}

// Inherits Add, so the timers too are configured before their enable step, and keeps the event
// counts with the latest frame and time of each event.
class QuickTimerTest : public QuickTweenTest {
protected:
    QuickTimer* Timer(QuickTimer::WaitType type, float value, float scale = 1.0f, bool playOnce = false) {
        return Add<QuickTimer>("Timer", [&](QuickTimer& t) {
            t.delayType = QuickTimer::WaitType::NextFrames;
            // Equal ends make the random range yield one known value; the same is done for the
            // time below.
            t.delay = RangeFloat(0.0f, 0.0f);
            t.timerType = type;
            t.time = RangeFloat(value, value);
            t.SetTimeScale(scale);
            t.playOnce = playOnce;
            t.onStart.AddListener(this, "start", [this] {
                ++starts;
                startFrame = Engine::Time::frameCount();
                startTime = Engine::Time::time();
            });
            t.onComplete.AddListener(this, "complete", [this] {
                ++completes;
                completeFrame = Engine::Time::frameCount();
                completeTime = Engine::Time::time();
            });
        });
    }
    int starts = 0;
    int completes = 0;
    std::int64_t startFrame = -1;
    std::int64_t completeFrame = -1;
    float startTime = 0.0f;
    float completeTime = 0.0f;
};

TEST_F(QuickTimerTest, NextFramesWaitsTheRoundedUpCountOfFrames) {
    Timer(QuickTimer::WaitType::NextFrames, 2.5f);
    // Runs the start event by itself, so startFrame is set before the waiting frames are counted.
    Step();  // the delay of no frames is still a nested routine, resumed in the next frame
    EXPECT_EQ(starts, 1);
    RunFrames(5);
    EXPECT_EQ(completes, 1);
    // 2.5 frames round up to 3.
    EXPECT_EQ(completeFrame - startFrame, 3);
}

TEST_F(QuickTimerTest, SecondsFollowTheTimersTimeScale) {
    Timer(QuickTimer::WaitType::Seconds, 2.0f, 2.0f);
    // Stops at the first completion but gives up after 3 s. A timer that ignored its scale would
    // finish after 2 s, within that limit, and fail on the time check below.
    for (int i = 0; i < 30 && completes == 0; ++i) Step(0.1);
    ASSERT_EQ(completes, 1);
    // Two seconds at scale 2 last one real second. The tolerance is wider than one 0.1 s frame,
    // because completion can only fall on a frame.
    EXPECT_NEAR(completeTime - startTime, 1.0f, 0.15f);
}

TEST_F(QuickTimerTest, PlayOnceBlocksLaterEnables) {
    QuickTimer* timer = Timer(QuickTimer::WaitType::NextFrame, 0.0f, 1.0f, true);
    RunFrames(2);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(timer->blocked);
    // The block outlives the disable, so this new enable raises neither event.
    timer->SetEnabled(false);
    timer->SetEnabled(true);
    RunFrames(3);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(QuickTimerTest, EachEnableStartsARunAndDisablingDoesNotStopIt) {
    QuickTimer* timer = Timer(QuickTimer::WaitType::NextFrames, 3.0f);
    // Timer already enabled the component once. That first run goes on through the disable, so
    // together with the second enable two runs start and two complete.
    timer->SetEnabled(false);
    timer->SetEnabled(true);
    RunFrames(5);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(completes, 2);
}

}  // namespace
