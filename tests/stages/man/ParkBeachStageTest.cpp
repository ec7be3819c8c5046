/*
 * Checks two stages by running them frame by frame: a park with a whistling man, joggers on lanes
 * and a dog, and a beach with a girlfriend and a guest. Each fixture builds its scene under an
 * inactive holder, so a test can change settings and force random draws before `SetActive(true)`
 * starts the behaviour. Random ranges are mostly pinned to a single value, which turns expected
 * times into plain sums. Joggers report to a log shared by the whole process, which the park
 * fixture empties in `SetUp`. Tests that loop over cases call `TearDown` and `SetUp` themselves to
 * get a fresh scene for each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "components/animation/AnimationStateListeners.h"
#include "platform/core/Object.h"
#include "platform/pool/IPoolable.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "stages/man/ParkBeachStage.h"
#include "tests/support/StageHarness.h"
#include "tests/support/ReflectAtLoad.h"

// The joggers' pool log: the frame of every spawn and despawn of a runner, and whether its mover
// still moved when it went back.
struct PoolEvent {
    // Lets a test prove that a despawn and the spawn after it fell in the same frame.
    std::int64_t frame;
    bool spawn;
    bool moving;
    // Where the run ended, for a despawn; a spawn entry carries 0 here and false in `moving`, so
    // neither means anything for it.
    float x;
};
// The function-local static outlives each fixture, so entries from an earlier scene stay until
// someone clears the log.
std::vector<PoolEvent>& PoolLog() {
    static std::vector<PoolEvent> log;
    return log;
}
// Sits on the runner template, so each pooled copy logs its own comings and goings through the
// pool's callbacks.
class RunnerProbe : public Engine::Behaviour, public Engine::IPoolable {
public:
    void OnSpawn() override { PoolLog().push_back({Engine::Time::frameCount(), true, false, 0.0f}); }
    void OnDespawn() override {
        auto* mover = GetComponent<SimplePathMover>();
        PoolLog().push_back({Engine::Time::frameCount(), false, mover && mover->isMoving(), mover->transform()->position().x});
    }
};
TEST_REFLECT(RunnerProbe) { reflect.Base<Engine::Behaviour>(); }

namespace {

using Engine::Vector3;

class ParkStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        room = MakeAspectRoom("Park Room", ::AspectType::Health);
        holder = MakeObject("Park", room->sceneObject());
        // Inactive before the components are added, so they are not enabled until the test shows
        // the holder, with all references wired by then.
        holder->SetActive(false);
        Engine::SceneObject* man = MakeObject("Man", holder);
        animator = MakeAnimator(man, {Trigger("huytsao")});
        stage = MakeObjectWith<ParkStageController>("Stage", holder);
        stage->mainCharAnimator = animator;
        stage->emoji = MakeSpawner("Man", man, "Talk");
        stage->whistleEmoji.name = "Talk";
        stage->normalEmoji.name = "Default";
        // Equal ends make the drawn interval exactly 50 s, whatever the random draw.
        stage->normalInterval = {50.0f, 50.0f};
        stage->runPaths.emplace_back(MakePath("Lane A", {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, holder));
        stage->runPaths.emplace_back(MakePath("Lane B", {{0.0f, 0.0f, 2.0f}, {4.0f, 0.0f, 2.0f}}, holder));
        Engine::SceneObject* runner = MakeTemplate("Runner");
        auto* runnerMover = runner->AddComponent<SimplePathMover>();
        // A lane is 4 units long, so one pass takes 4 / 8 = 0.5 s at speed factor 1.
        runnerMover->moveSpeed = 8.0f;
        runner->AddComponent<RunnerProbe>();
        // Entries left by an earlier scene would shift the positions that the tests read, such as
        // `PoolLog()[1]`.
        PoolLog().clear();
        stage->runnerPrefabs.emplace_back(runnerMover);
        stage->whistleFXPrefab = MakeTemplate("Whistle FX");
        Engine::SceneObject* dogObject = MakeObject("Dog", holder);
        dog = dogObject->AddComponent<ParkDog>();
        dog->mover = dogObject->AddComponent<SimplePathMover>();
        dog->mover->moveSpeed = 3.0f;
        // Both circuits go out and back to their first point: 2 + 2 units, about 1.3 s at 3 units
        // per second.
        dog->normalPath = MakePath("Dog Normal", {{-3.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}}, holder);
        dog->happyPath = MakePath("Dog Happy", {{-3.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}, {-3.0f, 0.0f, 1.0f}}, holder);
        dog->emoji = MakeSpawner("Dog", dogObject, "Learning");
        stage->dog = dog;
    }

    // Steps `seconds`, noting each frame at which the whistle trigger was set (and consuming it,
    // as the character's animator would).
    std::vector<float> WhistleTimes(double seconds) {
        std::vector<float> times;
        for (double t = 0.0; t < seconds; t += kFrame) {
            Step();
            if (animator->GetBool("huytsao")) {
                times.push_back(Engine::Time::time());
                // Without this reset the trigger would stay set and each later frame would count
                // as another whistle.
                animator->ResetTrigger("huytsao");
            }
        }
        return times;
    }

    // The runners are keyed by the instance id of their path, so the lane number is first turned
    // into its path. Gives null when the lane has no entry.
    SimplePathMover* RunnerOn(int lane) {
        auto found = stage->currentRunners.find(stage->runPaths[static_cast<std::size_t>(lane)]->GetInstanceID());
        return found == stage->currentRunners.end() ? nullptr : found->second.Get();
    }

    AspectRoom* room = nullptr;
    Engine::SceneObject* holder = nullptr;
    Engine::Animation::Animator* animator = nullptr;
    ParkStageController* stage = nullptr;
    ParkDog* dog = nullptr;
};

TEST_F(ParkStageTest, WhistlesComeSevenToElevenWholeSecondsApartNeverTwelveWhateverTheRoomSpeed) {
    // Three times the normal speed, yet the gaps expected below are still 7 to 11 s: the whistle
    // must not follow the room speed.
    SetRoomSpeed(3.0);
    holder->SetActive(true);
    const float shown = Engine::Time::time();
    const std::vector<float> times = WhistleTimes(400.0);
    // Even if every gap were the longest, 11 s, 400 s would hold 36 whistles, so 30 leaves a
    // margin.
    ASSERT_GE(times.size(), 30u);
    std::set<int> gaps;
    // The first gap is counted from the moment the stage was shown, so the first whistle obeys the
    // same range as the others.
    float last = shown;
    for (float t : times) {
        const float gap = t - last;
        const int whole = static_cast<int>(std::lround(gap));
        // Whistles are seen at frame granularity, hence a tolerance of two frames around the whole
        // second.
        EXPECT_NEAR(gap, static_cast<float>(whole), 2.0f * static_cast<float>(kFrame));
        gaps.insert(whole);
        last = t;
    }
    EXPECT_EQ(*gaps.begin(), 7);
    EXPECT_EQ(*gaps.rbegin(), 11);
    // Five different whole numbers with 7 as the least and 11 as the greatest can only be 7, 8, 9,
    // 10 and 11, so each value was drawn at least once.
    EXPECT_EQ(gaps.size(), 5u);
}

TEST_F(ParkStageTest, EachLaneHasOneJoggerReplacedTheFrameAfterItsRunEnds) {
    holder->SetActive(true);
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Step();
        ASSERT_LE(SpawnedCopies("Runner"), 2);
        // Checked after each step: an ended run must be replaced within the same step, leaving no
        // frame with an empty lane.
        for (int lane = 0; lane < 2; ++lane) ASSERT_NE(RunnerOn(lane), nullptr);
    }
    int spawns = 0;
    int despawns = 0;
    const auto& log = PoolLog();
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].spawn) {
            ++spawns;
            continue;
        }
        ++despawns;
        EXPECT_FALSE(log[i].moving) << "a jogger goes back only once its run has ended";
        // The lane's next jogger comes at once: the next event is its spawn, in the same frame.
        ASSERT_LT(i + 1, log.size());
        EXPECT_TRUE(log[i + 1].spawn);
        EXPECT_EQ(log[i + 1].frame, log[i].frame);
    }
    EXPECT_GT(despawns, 40);
    // The two lanes each still have a jogger out when the loop stops, so two spawns have no
    // matching despawn.
    EXPECT_EQ(spawns, despawns + 2);
}

TEST_F(ParkStageTest, AJoggerWithTwoRepeatsRunsThereAndBackOtherwiseOnceReversedAtHalfOrBelow) {
    struct Case {
        float flipUnit;    // reversed when at most 0.5
        float repeatUnit;  // the draw of the repeat count 0, 1 or 2
        float seconds;     // one pass of 4 units at 8 units per second is 0.5 s
        float endX;
    };
    // The path runs from x 0 to x 4. A draw of 0.9 keeps that direction, so one pass ends at 4 and
    // a there-and-back ends at 0; a draw of 0.5 reverses it, so the ends swap. Repeat draws of 0
    // and 0.5 (counts 0 and 1) both give a single pass, while 0.99 (count 2) gives two passes and
    // takes 1 s.
    for (const Case c : {Case{0.9f, 0.0f, 0.5f, 4.0f}, Case{0.9f, 0.5f, 0.5f, 4.0f}, Case{0.9f, 0.99f, 1.0f, 0.0f},
                         Case{0.5f, 0.0f, 0.5f, 0.0f}, Case{0.5f, 0.99f, 1.0f, 4.0f}}) {
        SCOPED_TRACE(testing::Message() << c.flipUnit << " " << c.repeatUnit);
        TearDown();
        SetUp();
        // With a single lane the forced draws all go to one jogger, and the first two log entries
        // are his spawn and his despawn.
        stage->runPaths.resize(1);
        // The pick of the template, the speed factor (1.0), the direction, the repeat count.
        ForceDraws({0.0f, 1.0f / 3.0f, c.flipUnit, c.repeatUnit});
        holder->SetActive(true);
        const std::int64_t shown = Engine::Time::frameCount();
        SimplePathMover* runner = RunnerOn(0);
        ASSERT_NE(runner, nullptr);
        // Confirms that the forced 1/3 gave a speed factor of 1; the expected durations rest on
        // it.
        EXPECT_NEAR(runner->moveSpeed, 8.0f, 1e-3f);
        ASSERT_TRUE(RunUntil([&] { return PoolLog().size() >= 2; }, 3.0));
        const PoolEvent& end = PoolLog()[1];
        ASSERT_FALSE(end.spawn);
        EXPECT_NEAR(static_cast<double>(end.frame - shown) * kFrame, c.seconds, 0.05);
        EXPECT_NEAR(end.x, c.endX, 0.05f);
    }
}

TEST_F(ParkStageTest, AWhistlePopsABubbleMakesTheDogHappyAndItsEffectsGoWhenHidden) {
    holder->SetActive(true);
    RunSeconds(1.0);
    // An animation event with another name must leave no effect behind.
    stage->OnAnimEvent("other");
    EXPECT_TRUE(stage->whistleFXs.empty());
    stage->OnAnimEvent("huytsao");
    stage->OnAnimEvent("huytsao");
    ASSERT_EQ(stage->whistleFXs.size(), 2u);
    for (auto& fx : stage->whistleFXs) ASSERT_TRUE(fx);
    Step();
    ASSERT_FALSE(BubblesOf("Man").empty());
    EXPECT_EQ(BubblesOf("Man").back().category, "Talk");
    ASSERT_TRUE(RunUntil([&] { return !BubblesOf("Dog").empty(); }, 3.0)) << "the happy circuit's bubble";
    // Hiding empties the stage's own list, so a copy of the references is needed to see afterwards
    // that the objects themselves are gone.
    std::vector<Engine::Ref<Engine::SceneObject>> effects = stage->whistleFXs;
    holder->SetActive(false);
    EXPECT_TRUE(stage->whistleFXs.empty());
    // The effects are looked at one step after the hide, when their destruction has taken hold and
    // the references read as empty.
    Step();
    for (auto& fx : effects) EXPECT_FALSE(fx);
}

class BeachTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        holder = MakeObject("Beach");
        holder->SetActive(false);
        Engine::SceneObject* object = MakeObject("Girlfriend", holder);
        girl = object->AddComponent<BeachGirlfriend>();
        girl->animator = MakeAnimator(object, {Trigger("clap"), Trigger("walk"), Trigger("dance")});
        girl->mover = object->AddComponent<SimplePathMover>();
        girl->mover->moveSpeed = 2.0f;
        girl->path = MakePath("Walk", {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, holder);
        girl->lookTarget = MakeObject("Sea", holder)->transform();
        girl->emoji = MakeSpawner("Girlfriend", object, "Talk");
        // With 4 s of clapping, 3 s of dancing and a walk of 4 units at 2 per second (2 s each
        // way), a cycle lasts 4 + 2 + 3 + 2 = 11 s. The times in the tests below come from this
        // sum.
        girl->clapTimeRange = {4.0f, 4.0f};
        girl->danceTimeRange = {3.0f, 3.0f};
    }
    using State = BeachGirlfriend::State;

    Engine::SceneObject* holder = nullptr;
    BeachGirlfriend* girl = nullptr;
};

TEST_F(BeachTest, ACycleClapsWalksDancesAndWalksBackThenStartsAgain) {
    holder->SetActive(true);
    const float start = Engine::Time::time();
    // Read before the first step: showing her already places her at the start of her path.
    EXPECT_LT(MoverPosition(girl->mover.Get()).magnitude(), 1e-3f);
    Step();
    EXPECT_EQ(girl->CurrentState, State::Clapping);
    ASSERT_TRUE(RunUntil([&] { return girl->CurrentState == State::Walking; }, 5.0));
    EXPECT_NEAR(Engine::Time::time() - start, 4.0f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return girl->CurrentState == State::Dancing; }, 3.0));
    EXPECT_NEAR(Engine::Time::time() - start, 6.0f, 0.05f);
    EXPECT_NEAR(MoverPosition(girl->mover.Get()).x, 4.0f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return girl->CurrentState == State::Walking; }, 4.0));
    EXPECT_NEAR(Engine::Time::time() - start, 9.0f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return girl->CurrentState == State::Clapping; }, 3.0));
    EXPECT_NEAR(Engine::Time::time() - start, 11.0f, 0.05f);
    EXPECT_NEAR(MoverPosition(girl->mover.Get()).x, 0.0f, 0.05f);
    // One bubble for each clap begun: the one at the start and the one that opens the second
    // cycle.
    EXPECT_EQ(BubblesOf("Girlfriend").size(), 2u);
}

TEST_F(BeachTest, ReShownMidSequenceSheReplaysThePhaseButKeepsItsTiming) {
    struct Case {
        double hideAt;
        State state;
        bool bubble;
    };
    // The hide times fall inside the phases 0 to 4 s, 4 to 6 s and 6 to 9 s. The replay of a clap
    // brings a new bubble; walking and dancing bring none.
    for (const Case c : {Case{2.0, State::Clapping, true}, Case{5.0, State::Walking, false}, Case{7.0, State::Dancing, false}}) {
        SCOPED_TRACE(c.hideAt);
        TearDown();
        SetUp();
        holder->SetActive(true);
        const float start = Engine::Time::time();
        RunSeconds(c.hideAt);
        ASSERT_EQ(girl->CurrentState, c.state);
        holder->SetActive(false);
        RunSeconds(0.5);
        ClearBubbles();
        // The trigger set by the first clap would still read true, so it is cleared to make the
        // check below prove that the re-show set it.
        girl->animator->ResetTrigger("clap");
        holder->SetActive(true);
        Step();
        EXPECT_EQ(girl->CurrentState, c.state);
        EXPECT_EQ(!BubblesOf("Girlfriend").empty(), c.bubble);
        if (c.state == State::Clapping) {
            EXPECT_TRUE(girl->animator->GetBool("clap"));
        }
        // Her sequence ran on while hidden: the cycle ends where it would have.
        ASSERT_TRUE(RunUntil([&] { return girl->CurrentState == State::None ||
                                       (girl->CurrentState == State::Clapping && Engine::Time::time() - start > 10.0f); }, 12.0));
        EXPECT_NEAR(Engine::Time::time() - start, 11.0f, 0.05f);
    }
}

TEST_F(BeachTest, AClapCutOffResumesForTheTimeLeftAtLeastATenth) {
    struct Case {
        double killAfter;
        double waitBefore;
        float expected;
    };
    // The time left is measured by the clock, hidden time included. Killed at 2 s and shown at
    // once, the 4 s clap has 2 s to go; killed at 1 s and shown 5 s later, it is 2 s overdue and
    // gets the minimum of 0.1 s.
    for (const Case c : {Case{2.0, 0.0, 2.0f}, Case{1.0, 5.0, 0.1f}}) {
        SCOPED_TRACE(c.expected);
        TearDown();
        SetUp();
        holder->SetActive(true);
        RunSeconds(c.killAfter);
        ASSERT_EQ(girl->CurrentState, State::Clapping);
        holder->SetActive(false);
        // Hiding alone leaves her sequence running, as the previous test shows, so it is killed by
        // her id to force the resume path.
        Engine::Tween::Tweens::Kill(Engine::Tween::TweenId(girl));
        RunSeconds(c.waitBefore);
        holder->SetActive(true);
        const float shown = Engine::Time::time();
        ASSERT_TRUE(RunUntil([&] { return girl->CurrentState == State::Walking; }, 5.0));
        EXPECT_NEAR(Engine::Time::time() - shown, c.expected, 0.05f);
    }
}

TEST_F(BeachTest, HerSequenceTakesItsTimeScaleFromHerTweenSpeedUpWhenBuilt) {
    auto* hurry = girl->sceneObject()->AddComponent<TweenSpeedup>();
    // Set before she is shown, because the scale is taken when the sequence is built: the 4 s clap
    // then ends after 2 s.
    hurry->SetTimeScale(2.0f);
    holder->SetActive(true);
    const float start = Engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return girl->CurrentState == State::Walking; }, 5.0));
    EXPECT_NEAR(Engine::Time::time() - start, 2.0f, 0.05f);
}

TEST_F(BeachTest, AGuestGetsAFreshDanceBlendOnEveryStateItEnters) {
    Engine::SceneObject* object = MakeObject("Guest", holder);
    auto* animator = MakeAnimator(object, {Float("dance")});
    object->AddComponent<Tolvane::AnimationStateEnterListener>();
    object->AddComponent<BeachGuest>();
    holder->SetActive(true);
    // The forced draw is expected to arrive unchanged as the blend value, and a second, different
    // draw shows that entering another state draws again.
    ForceDraws({0.25f});
    FireStateEnter(animator, "Dance A");
    EXPECT_FLOAT_EQ(animator->GetFloat("dance"), 0.25f);
    ForceDraws({0.75f});
    FireStateEnter(animator, "Dance B");
    EXPECT_FLOAT_EQ(animator->GetFloat("dance"), 0.75f);
}

}  // namespace
