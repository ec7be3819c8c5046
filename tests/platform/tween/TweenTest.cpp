/*
 * Checks single tweens: how values, loops, delays and callbacks follow time, and how tweens are
 * controlled through handles, ids and targets. The tests create tweens over local variables,
 * advance the engine with Step(), then look at the variables, the fixture's log and the handle
 * state. A handle refers to a running tween without being the tween itself, so a tween also runs
 * when its handle is dropped, and a handle may outlast its tween. Later tests cover the harder
 * cases, where callbacks kill, create or extend tweens while a pass or a control call is still
 * under way.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/math/Quaternion.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenFixture.h"

namespace TweenTests {
namespace {

using namespace Engine::Tween;

class TweenTest : public TweenFixture {};

// OutQuad gives 1 - (1 - 0.5)^2 = 0.75 at half time, hence 7.5 of 10. The end value is written as
// the tween finishes, and the handle goes inactive in that same step.
TEST_F(TweenTest, ValueFollowsTheDefaultEaseAndLandsOnTheEnd) {
    float value = 0.0f;
    Tween tween = FloatTween(value, 10.0f, 1.0f);
    Step(0.5);
    EXPECT_NEAR(value, 7.5f, 1e-4);  // OutQuad at half time
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float value = 0.0f;
    FloatTween(value, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Step(0.25);
    EXPECT_EQ(value, 0.0f);
    value = 4.0f;  // changed while the tween waits
    Step(0.5);     // 0.25 s into the run
    // The run goes from 4 to 10, so a quarter of it is 4 + 6 * 0.25 = 5.5. A start read at
    // creation would give 2.5.
    EXPECT_NEAR(value, 5.5f, 1e-4);
}

TEST_F(TweenTest, CurveEaseAndTypedValues) {
    Engine::Vector3 position;
    Engine::Color color(1, 1, 1, 0);
    Engine::Quaternion rotation = Engine::Quaternion::identity();
    double precise = 0.0;
    Tweens::To<Engine::Vector3>([&] { return position; }, [&](const Engine::Vector3& v) { position = v; },
                                {2, 4, 6}, 1.0f)
        .SetEase(Engine::AnimationCurve::Linear(0, 0, 1, 1));
    Tweens::To<Engine::Color>([&] { return color; }, [&](const Engine::Color& c) { color = c; },
                              Engine::Color(0, 0, 0, 1), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To<Engine::Quaternion>([&] { return rotation; }, [&](const Engine::Quaternion& q) { rotation = q; },
                                   Engine::Quaternion::Euler(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear);
    // The large end value shows that doubles are not interpolated through float: near 5e8
    // neighbouring floats are 32 apart, so the 0.25 would be lost.
    Tweens::To<double>([&] { return precise; }, [&](const double& d) { precise = d; }, 1e9 + 0.5, 1.0f)
        .SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_TRUE(position == Engine::Vector3(1, 2, 3)) << position.ToString();
    EXPECT_NEAR(color.r, 0.5f, 1e-4);
    EXPECT_NEAR(color.a, 0.5f, 1e-4);
    // Compared as an angle in degrees, since q and -q are the same rotation and their components
    // would differ.
    EXPECT_NEAR(Engine::Quaternion::Angle(rotation, Engine::Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(precise, 5e8 + 0.25, 1e-3);
}

struct LoopCase {
    LoopType type;
    const char* name;
    // Linear 0 -> 10 over 1 s, three cycles; the value after each 0.5 s frame.
    std::vector<float> values;
};

TEST_F(TweenTest, LoopsOfEachKindOverSeveralCycles) {
    // A frame that lands on a cycle boundary shows the next cycle's start for Restart, so 0 and
    // not 10, except after the last cycle. Yoyo ends on 10 because the third of three cycles runs
    // forwards again.
    const std::vector<LoopCase> cases = {
        {LoopType::Restart, "Restart", {5, 0, 5, 0, 5, 10}},
        {LoopType::Yoyo, "Yoyo", {5, 10, 5, 0, 5, 10}},
        {LoopType::Incremental, "Incremental", {5, 10, 15, 20, 25, 30}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0.0f;
        int steps = 0;
        Tween tween = FloatTween(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, c.type).OnStepComplete([&] { ++steps; });
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            Step(0.5);
            EXPECT_NEAR(value, c.values[i], 1e-3) << "frame " << i;
        }
        // The step callback also fires for the final cycle, so three loops give three calls.
        EXPECT_EQ(steps, 3);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, EndlessIncrementalLoopKeepsAccumulatingAcrossALongFrame) {
    float value = 1.0f;
    int steps = 0;
    Tween tween = FloatTween(value, 3.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental).OnStepComplete([&] { ++steps; });
    Step(4.5);  // four whole cycles and half of the fifth, in one frame
    // Each cycle adds the distance 3 - 1 = 2: start 1, four full cycles 8, half a cycle 1,
    // together 10.
    EXPECT_NEAR(value, 1.0f + 4 * 2.0f + 1.0f, 1e-3);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(tween.IsActive());
}

TEST_F(TweenTest, CallbacksComeInOrderWithStartOnceAfterTheDelay) {
    float value = 0.0f;
    int updates = 0;
    // The delay is spent once, before the first cycle, and not again between loops: the run ends
    // at 0.25 + 2 * 0.5 = 1.25 s.
    Tween tween = FloatTween(value, 1.0f, 0.5f).SetDelay(0.25f).SetLoops(2);
    tween.OnStart(Note("start")).OnStart(Note("start2")).OnStepComplete(Note("step")).OnComplete(Note("complete"))
        .OnKill(Note("kill")).OnUpdate([&] { ++updates; });
    Step(0.125);
    EXPECT_TRUE(log.empty());
    // Thirteen steps in all reach 1.625 s, past the end, so a callback that fired again after the
    // kill would show up in the log.
    for (int i = 0; i < 12; ++i) Step(0.125);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "start2", "step", "step", "complete", "kill"}));
    // From the frame that ends the delay (0.25 s) to the one that ends the run (1.25 s).
    EXPECT_EQ(updates, 9);
}

TEST_F(TweenTest, KillWithoutCompletingSkipsOnCompleteAndKillWithCompletingJumpsToTheEnd) {
    float a = 0.0f;
    float b = 0.0f;
    Tween first = FloatTween(a, 10.0f, 1.0f).OnComplete(Note("a complete")).OnKill(Note("a kill"));
    Tween second = FloatTween(b, 10.0f, 1.0f).OnComplete(Note("b complete")).OnKill(Note("b kill"));
    Step(0.1);
    first.Kill();
    second.Kill(true);
    // Completing first writes the end value and fires OnComplete, then OnKill; a plain kill fires
    // OnKill alone and leaves the value where it was.
    EXPECT_EQ(log, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    EXPECT_LT(a, 10.0f);
    EXPECT_EQ(b, 10.0f);
    first.Kill();  // dead handles do nothing
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, ControlByIdAndByTargetReturnsCounts) {
    auto* owner = MakeObject("Owner");
    auto* other = MakeObject("Other");
    float v[5] = {};
    FloatTween(v[0], 1, 1).SetId(owner);
    FloatTween(v[1], 1, 1).SetId(owner);
    FloatTween(v[2], 1, 1).SetId(std::string("walk"));
    // A pair is an id of its own: neither the owner alone nor "walk" alone matches it, which the
    // counts below rely on.
    FloatTween(v[3], 1, 1).SetId(std::make_pair(owner, "walk"));
    FloatTween(v[4], 1, 1).SetTarget(other->transform());

    // The count covers tweens whose state really changed, so repeating the pause returns 0.
    EXPECT_EQ(Tweens::Pause(owner), 2);
    EXPECT_EQ(Tweens::Pause(owner), 0);  // already paused
    EXPECT_TRUE(Tweens::IsTweening(owner));  // paused ones count
    EXPECT_EQ(Tweens::TweensById(owner).size(), 2u);
    Step(0.5);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_GT(v[2], 0.0f);
    EXPECT_EQ(Tweens::Play(owner), 2);

    EXPECT_EQ(Tweens::Kill("walk"), 1);  // a literal matches the std::string id
    // Pairs match part by part after conversion: the Ref and the string built here equal the raw
    // pointer and the literal given at creation.
    EXPECT_EQ(Tweens::Kill(std::make_pair(Engine::Ref<Engine::SceneObject>(owner), std::string("walk"))), 1);
    EXPECT_EQ(Tweens::PauseTarget(other->transform()), 1);
    EXPECT_TRUE(Tweens::IsTweeningTarget(other->transform()));
    EXPECT_EQ(Tweens::KillTarget(other->transform()), 1);
    EXPECT_FALSE(Tweens::IsTweeningTarget(other->transform()));
    // Completing by id removes the last two tweens, the other three having been killed above, so
    // the active count falls to 0.
    EXPECT_EQ(Tweens::Complete(owner), 2);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_FALSE(Tweens::IsTweening(owner));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, IdsOfDifferentTypesNeverMatch) {
    EXPECT_FALSE(TweenId(1) == TweenId(1.0f));
    EXPECT_TRUE(TweenId(std::string("a")) == TweenId("a"));
    // An empty id does not even equal another empty one, so tweens without an id cannot be taken
    // for a group.
    EXPECT_FALSE(TweenId() == TweenId());
    auto* object = MakeObject("O");
    EXPECT_TRUE(TweenId(object) == TweenId(Engine::Ref<Engine::SceneObject>(object)));
}

TEST_F(TweenTest, TimeScaleChangedWhileRunning) {
    float value = 0.0f;
    Tween tween = FloatTween(value, 10.0f, 2.0f).SetEase(Ease::Linear).SetId("walker");
    Step(0.5);
    EXPECT_NEAR(value, 2.5f, 1e-3);
    // The handles from the lookup refer to the same tween as the local one, which is why its
    // timeScale() reads 3 afterwards.
    for (Tween& t : Tweens::TweensById("walker")) t.SetTimeScale(3.0f);
    Step(0.25);
    // The change applies from here on and does not rescale time already spent: 0.5 + 0.25 * 3 =
    // 1.25 s of 2 s, so 6.25.
    EXPECT_NEAR(value, 6.25f, 1e-3);
    EXPECT_FLOAT_EQ(tween.timeScale(), 3.0f);
}

TEST_F(TweenTest, UnscaledAndUpdateKinds) {
    float normal = 0.0f;
    float unscaled = 0.0f;
    float late = 0.0f;
    float fixed = 0.0f;
    FloatTween(normal, 1, 1).SetEase(Ease::Linear);
    FloatTween(unscaled, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    FloatTween(late, 1, 1).SetEase(Ease::Linear).SetUpdate(UpdateType::Late);
    FloatTween(fixed, 1, 1).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    Engine::Time::SetFixedDeltaTime(0.1f);
    Step(0.25);
    // With game time stopped, the second step moves only the unscaled tween, from 0.25 to 0.5.
    Engine::Time::SetTimeScale(0.0f);
    Step(0.25);
    EXPECT_NEAR(normal, 0.25f, 1e-4);
    EXPECT_NEAR(late, 0.25f, 1e-4);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4);
    EXPECT_NEAR(fixed, 0.2f, 1e-4);  // two fixed steps fit in 0.25 s of game time
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    Tween self = FloatTween(a, 1, 1);
    self.OnUpdate([&] { self.Kill(); }).OnKill(Note("self killed"));
    Tween other = FloatTween(c, 1, 1).SetId("other").OnKill(Note("other killed"));
    // This tween lasts 0.1 s and so ends in the first 0.2 s step, while the pass that calls its
    // callback is still running.
    FloatTween(b, 1, 0.1f).OnComplete([&] {
        log.push_back("b complete");
        Tweens::Kill("other");
        FloatTween(c, 5, 1);  // created inside the pass: runs from the next frame
    });
    Step(0.2);
    Step(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"self killed", "b complete", "other killed"}));
    EXPECT_FALSE(self.IsActive());
    EXPECT_GT(c, 0.0f);
}

TEST_F(TweenTest, CallbackExceptionIsLoggedAndEndsOnlyThatCall) {
    float value = 0.0f;
    // The exception is caught around each callback: the second OnComplete still runs, and the end
    // value has been written.
    FloatTween(value, 1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); }).OnComplete(Note("second"));
    Step(0.2);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "boom"));
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutTouchingIt) {
    auto* object = MakeObject("Doomed");
    int writes = 0;
    float value = 0.0f;
    Tween tween = Tweens::To<float>([&] { return value; }, [&](const float& v) { value = v; ++writes; }, 1, 1)
                      .SetTarget(object)
                      .OnKill(Note("killed"));
    Step(0.1);
    EXPECT_EQ(writes, 1);
    // The setter may reach into the object it animates, so after the destruction it must not run
    // once more, while OnKill still has to report the end.
    Engine::Object::DestroyImmediate(object);
    Step(0.1);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(log, std::vector<std::string>{"killed"});
}

TEST_F(TweenTest, HiddenTargetKeepsRunning) {
    auto* object = MakeObject("Hidden");
    float value = 0.0f;
    FloatTween(value, 1, 1).SetEase(Ease::Linear).SetTarget(object->transform());
    // Only destruction of the target ends a tween; deactivating its object does not even pause it.
    object->SetActive(false);
    Step(0.5);
    EXPECT_NEAR(value, 0.5f, 1e-4);
}

TEST_F(TweenTest, RestartGotoAndPauseByHandle) {
    float value = 0.0f;
    Tween tween = FloatTween(value, 10, 1).SetEase(Ease::Linear).OnStart(Note("start"));
    Step(0.5);
    tween.Pause();
    Step(0.5);
    EXPECT_NEAR(value, 5.0f, 1e-4);
    EXPECT_FALSE(tween.IsPlaying());
    // Goto writes the value at once, without a step and while paused, and takes seconds, so 0.8 of
    // 1 s gives 8.
    tween.Goto(0.8f);
    EXPECT_NEAR(value, 8.0f, 1e-4);
    // Restart also resumes a paused tween, but does not fire OnStart again, as the single "start"
    // in the log shows.
    tween.Restart();
    EXPECT_NEAR(value, 0.0f, 1e-4);
    EXPECT_TRUE(tween.IsPlaying());
    Step(0.25);
    EXPECT_NEAR(value, 2.5f, 1e-4);
    tween.Goto(5.0f);  // past the end completes
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(log, std::vector<std::string>{"start"});
}

TEST_F(TweenTest, FromAndRelative) {
    float a = 2.0f;
    float b = 2.0f;
    // From swaps the direction: the given 10 becomes the start and the current 2 the end, so
    // halfway is 6.
    FloatTween(a, 10, 1).SetEase(Ease::Linear).From();
    EXPECT_EQ(a, 10.0f);  // jumps to the from value at once
    FloatTween(b, 3, 1).SetEase(Ease::Linear).SetRelative();
    Step(0.5);
    EXPECT_NEAR(a, 6.0f, 1e-4);
    EXPECT_NEAR(b, 3.5f, 1e-4);
    Step(0.5);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 5.0f);
}

TEST_F(TweenTest, TimerRunsOnlyItsCallbacks) {
    Tween timer = Tweens::Timer(0.5f).OnComplete(Note("done"));
    Step(0.3);
    EXPECT_TRUE(log.empty());
    Step(0.3);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
}

class Waiter : public Engine::Behaviour {
public:
    bool resumed = false;
    // Static with its inputs as parameters: a coroutine keeps copies of its parameters in its
    // frame, so the tween handle is still there when the routine resumes.
    static Engine::Routine Wait(Waiter* self, Tween tween) {
        co_await tween.WaitForCompletion();
        self->resumed = true;
    }
};

TEST_F(TweenTest, RoutineWaitsForCompletionOrKill) {
    auto* waiter = MakeObjectWith<Waiter>("Waiter");
    auto* second = waiter->sceneObject()->AddComponent<Waiter>();
    float value = 0.0f;
    float other = 0.0f;
    Tween tween = FloatTween(value, 1, 0.5f);
    // Far longer than the test runs, so the second waiter can only be released by the kill.
    Tween killed = FloatTween(other, 1, 5.0f);
    waiter->StartCoroutine(Waiter::Wait(waiter, tween));
    second->StartCoroutine(Waiter::Wait(second, killed));
    Step(0.3);
    EXPECT_FALSE(waiter->resumed);
    Step(0.3);  // completes in the tween pass, before routines resume
    EXPECT_TRUE(waiter->resumed);
    EXPECT_FALSE(second->resumed);
    killed.Kill();
    // The kill alone is not relied on to resume the routine; that is checked after the next step.
    Step(0.1);
    EXPECT_TRUE(second->resumed);
}

// Records the value as seen in Update and in LateUpdate of a frame; -1 means the method has not
// run. The pointer must be set before the first step, since both methods read through it
// unchecked.
class Reader : public Engine::Behaviour {
public:
    float* value = nullptr;
    float inUpdate = -1.0f;
    float inLate = -1.0f;

protected:
    void Update() override { inUpdate = *value; }
    void LateUpdate() override { inLate = *value; }
};

TEST_F(TweenTest, TweensAdvanceAfterTheBehavioursUpdate) {
    float value = 0.0f;
    auto* reader = MakeObjectWith<Reader>("Reader");
    reader->value = &value;
    FloatTween(value, 1, 1).SetEase(Ease::Linear);
    Step(0.5);
    // Update still sees the old value and LateUpdate the new one, so the normal tween pass lies
    // between them.
    EXPECT_EQ(reader->inUpdate, 0.0f);
    EXPECT_NEAR(reader->inLate, 0.5f, 1e-4);
}


TEST_F(TweenTest, CallbacksAddedWhileTheirListFiresRunFromTheNextTimeOn) {
    // Many additions from inside a running callback: the running one must stay where it is.
    float value = 0.0f;
    Tween tween = FloatTween(value, 1, 1);
    int added = 0;
    int addedRuns = 0;
    // The closure goes on using its captures after forty additions to the list it is stored in, so
    // growing that list must neither move nor destroy it.
    tween.OnUpdate([&, tag = std::string("the first callback, with a capture on the heap")] {
        log.push_back(tag.substr(0, 9));
        if (added > 0) return;
        for (int i = 0; i < 40; ++i) {
            tween.OnUpdate([&] { ++addedRuns; });
            ++added;
        }
        log.push_back("after adding");
    });
    Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"the first", "after adding"}));
    EXPECT_EQ(addedRuns, 0);
    // On the second frame the first callback logs once more and returns early, which makes three
    // log entries, while the forty added ones run once each.
    Step(0.1);
    EXPECT_EQ(addedRuns, 40);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, AHandleToAnEndedTweenStaysEndedWhileNewTweensComeAndGo) {
    float value = 0.0f;
    Tween old = FloatTween(value, 1, 0.1f).SetId("old");
    Step(0.2);
    ASSERT_FALSE(old.IsActive());
    // Twenty short-lived tweens with the same id give the old handle a chance to be confused with
    // a newer tween.
    for (int i = 0; i < 20; ++i) {
        FloatTween(value, 2, 0.05f).SetId("old");
        Step(0.1);
    }
    Tween fresh = FloatTween(value, 3, 1).SetId("old");
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(old.id().empty());
    old.Kill();
    old.Complete();
    EXPECT_TRUE(fresh.IsActive()) << "calls on the old handle never reach a newer tween";
}

TEST_F(TweenTest, ControlByIdFromInsideTheCallbacksOfAnotherControlCall) {
    float a = 0.0f;
    float b = 0.0f;
    std::vector<int> inner;
    for (int i = 0; i < 3; ++i) {
        FloatTween(b, 1, 1).SetId("inner").OnKill([&inner, i] { inner.push_back(i); });
    }
    for (int i = 0; i < 2; ++i) {
        // The first outer callback kills all three inner tweens, logging 0, 1 and 2 before its own
        // 100 + 3. The second finds none left and logs 100.
        FloatTween(a, 1, 1).SetId("outer").OnKill([&] { inner.push_back(100 + Tweens::Kill("inner")); });
    }
    // The nested kills do not add to this call's count, nor disturb its walk over the remaining
    // outer tweens.
    EXPECT_EQ(Tweens::Kill("outer"), 2);
    EXPECT_EQ(inner, (std::vector<int>{0, 1, 2, 103, 100}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace TweenTests
