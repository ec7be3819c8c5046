/*
 * Checks the Executor's delays, repeats, timed runs, end-of-frame calls and condition waits, on
 * scaled and on real time. Tests start routines, step frames of a fixed length and compare the
 * frame numbers their callbacks recorded; frame 0 means the callback ran inside the starting call.
 * PhaseProbe adds the order within a frame: Update, the routine phase, LateUpdate, then the end of
 * the frame. Expected frames follow from delay, step and time scale, so a change to any of these
 * means working the lists out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/time/Time.h"
#include "services/executors/Executor.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Time;
using Frames = std::vector<std::int64_t>;

// Records its LateUpdate frames and runs an optional hook in Update, so that tests can start
// routines from inside a frame and see which phase a step ran in.
class PhaseProbe : public Engine::Behaviour {
public:
    std::function<void()> onUpdate;
    // Not owned: it points at a vector in the test body, so no frame may run after that vector is
    // gone.
    std::vector<std::string>* journal = nullptr;

protected:
    void Update() override {
        // Runs before the routine phase of the same frame, so a flag set here is already seen by a
        // routine that frame.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (journal) journal->push_back("late " + std::to_string(Time::frameCount()));
    }
};

class ExecutorTest : public TestSupport::EngineFixture {
protected:
    // A quarter second is exact in binary and below the engine's cap on one frame's game time
    // (1/3 s), so scaled and real clocks advance alike unless a test changes the time scale.
    static constexpr float kStep = 0.25f;

    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        executor = MakeObjectWith<Executor>("Executors");
    }

    // The frame number is read when the callback runs, not when it is made. The vector is held by
    // reference and must outlive the routine.
    std::function<void()> MarkFrame(Frames& frames) {
        return [&frames] { frames.push_back(Time::frameCount()); };
    }

    Executor* executor = nullptr;
};

TEST_F(ExecutorTest, DelayEndsOnTheFirstFrameAtWhichItsClockHasRun) {
    struct Case {
        const char* what;
        float delay;
        bool realtime;
        float timeScale;
        Frames expected;  // frames of 0.1 s; empty: not within 10 frames
    };
    // With frames of 0.1 s, a delay of 0.25 s is first passed at 0.3 s, in frame 3. At double
    // speed a frame adds 0.2 s, so frame 2 reaches 0.4 s. At time scale 0 the scaled clock never
    // moves and the list stays empty, while the real one still ends in frame 3.
    const std::vector<Case> cases = {
        {"zero delay still waits for the next frame", 0.0f, false, 1.0f, {1}},
        {"negative delay likewise", -1.0f, false, 1.0f, {1}},
        {"negative real-time delay likewise", -1.0f, true, 1.0f, {1}},
        {"scaled", 0.25f, false, 1.0f, {3}},
        {"scaled at double speed", 0.25f, false, 2.0f, {2}},
        {"scaled while game time stands still", 0.25f, false, 0.0f, {}},
        {"real time while game time stands still", 0.25f, true, 0.0f, {3}},
        {"real time ignores speed-ups", 0.25f, true, 4.0f, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the fixture by hand so that each row starts at frame 0 with a new executor. The
        // framework's own SetUp and TearDown pair up with the first and last of these calls.
        TearDown();
        SetUp();
        Time::SetTimeScale(c.timeScale);
        Frames frames;
        executor->Delay(c.delay, MarkFrame(frames), c.realtime);
        EXPECT_TRUE(frames.empty()) << "never inside the call";
        RunFrames(10, 0.1);
        EXPECT_EQ(frames, c.expected);
    }
}

TEST_F(ExecutorTest, StoppedRoutinesRunNoneOfTheirCallbacksAgain) {
    Frames delayed, completed, repeated;
    auto delay = executor->Delay(0.5f, MarkFrame(delayed));
    // With a period of 0.5 s and frames of 0.25 s the calls fall on frames 0, 2, 4 and so on. The
    // repeat is stopped after frame 3, so the call due in frame 4 is the first one missing.
    auto repeat = executor->ScheduleRepeat([&] { repeated.push_back(Time::frameCount()); }, 10.0f, 0.5f, false,
                                           MarkFrame(completed));
    executor->Delay(0.5f, nullptr);  // an absent callback is skipped
    Step(kStep);
    // Stopped after frame 1, one frame before the delay would have ended.
    executor->StopCoroutine(delay);
    RunFrames(2, kStep);
    executor->StopCoroutine(repeat);
    // Covers 25 s, well past the repeat's 10 s, so a completion that survived the stop would show
    // up.
    RunFrames(100, kStep);
    EXPECT_TRUE(delayed.empty());
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(repeated, (Frames{0, 2})) << "the call at once and the one after the first period";
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0u);
}

TEST_F(ExecutorTest, RoutinesEndWithTheirHost) {
    struct Case {
        const char* what;
        bool destroy;  // else deactivated, and active again later
    };
    const std::vector<Case> cases = {
        {"deactivated and later active again", false},
        {"destroyed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Frames delayed, repeated, completed;
        executor->Delay(0.5f, MarkFrame(delayed));
        executor->ScheduleRepeat([&] { repeated.push_back(Time::frameCount()); }, 10.0f, 0.5f, false,
                                 MarkFrame(completed));
        Step(kStep);
        if (c.destroy) {
            Engine::Object::DestroyImmediate(executor->sceneObject());
        } else {
            executor->sceneObject()->SetActive(false);
        }
        // One second passes, beyond the 0.5 s at which both routines were due. The 60 frames after
        // it add 15 s, past the repeat's whole duration, so reactivating the host is shown not to
        // resume anything.
        RunFrames(4, kStep);
        // After destruction the executor pointer must not be used, so only the deactivated case
        // touches it again.
        if (!c.destroy) executor->sceneObject()->SetActive(true);
        RunFrames(60, kStep);
        EXPECT_TRUE(delayed.empty());
        EXPECT_TRUE(completed.empty());
        EXPECT_EQ(repeated, Frames{0}) << "only the call made at once";
    }
}

TEST_F(ExecutorTest, RepeatWithoutEndPassesTheNominalPeriod) {
    struct Case {
        const char* what;
        bool realtime;
        float timeScale;
        Frames expected;  // 16 frames
    };
    // A period of 1 s takes four frames of 0.25 s, and eight at half speed. With game time at a
    // standstill only the call made at once remains on scaled time.
    const std::vector<Case> cases = {
        {"real time also while game time stands still", true, 0.0f, {0, 4, 8, 12, 16}},
        {"scaled time stands still with it", false, 0.0f, {0}},
        {"scaled at half speed", false, 0.5f, {0, 8, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Time::SetTimeScale(c.timeScale);
        Frames frames;
        std::vector<float> arguments;
        executor->ScheduleRepeat(
            [&](float period) {
                frames.push_back(Time::frameCount());
                arguments.push_back(period);
            },
            1.0f, c.realtime);
        RunFrames(16, kStep);
        EXPECT_EQ(frames, c.expected);
        // One argument for each call, and each is the requested 1.0, even in frame 0 when no time
        // has passed.
        EXPECT_EQ(arguments, std::vector<float>(c.expected.size(), 1.0f));
    }
}

TEST_F(ExecutorTest, RepeatForADurationCountsPeriodsUpToAndIncludingIt) {
    struct Case {
        float duration;
        float period;
        Frames calls;
        Frames completion;
    };
    // Calls fall on the multiples of the period up to the duration, and completion follows one
    // period after the last call. For 3 s and 1 s they come at 0, 1, 2 and 3 s, which are frames
    // 0, 4, 8 and 12, and completion at 4 s is frame 16. A zero duration still allows the call at
    // 0.
    const std::vector<Case> cases = {
        {3.0f, 1.0f, {0, 4, 8, 12}, {16}},
        {0.0f, 1.0f, {0}, {4}},
        {-1.0f, 1.0f, {}, {0}},  // complete inside the call, func never runs
        {1.0f, 0.5f, {0, 2, 4}, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " period " << c.period);
        TearDown();
        SetUp();
        Frames calls, completion;
        executor->ScheduleRepeat(MarkFrame(calls), c.duration, c.period, false, MarkFrame(completion));
        RunFrames(30, kStep);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(completion, c.completion);
    }
}

TEST_F(ExecutorTest, RunPassesUnclampedProgressAndCompletesOnTheFollowingStep) {
    struct Case {
        const char* what;
        bool realtime;
        float timeScale;
        std::vector<float> progress;
    };
    // Progress is passed on before the frame's delta is added, so the starting call gives 0. Steps
    // of 0.3 then give 0.3, 0.6 and 0.9; the next sum, 1.2, is past the end and is not passed on.
    // At half speed a step adds 0.15 and the last sum is 1.05. The function thus never receives
    // exactly 1, and code that needs the end state must set it in the completion callback.
    const std::vector<Case> cases = {
        {"scaled", false, 1.0f, {0.0f, 0.3f, 0.6f, 0.9f}},
        {"real time while game time stands still", true, 0.0f, {0.0f, 0.3f, 0.6f, 0.9f}},
        {"scaled at half speed", false, 0.5f, {0.0f, 0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Time::SetTimeScale(c.timeScale);
        Step(0.3);  // the starting call adds the current frame's delta, as every later step does
        std::vector<float> progress;
        Frames calls, completion;
        executor->Run(
            [&](float p) {
                progress.push_back(p);
                calls.push_back(Time::frameCount());
            },
            1.0f, c.realtime, MarkFrame(completion));
        RunFrames(20, 0.3);
        // The sizes must agree before the loop, which indexes the expected list by the position in
        // the recorded one.
        ASSERT_EQ(progress.size(), c.progress.size());
        // 0.3 has no exact binary form, so the sums are compared with a tolerance.
        for (std::size_t i = 0; i < progress.size(); ++i) EXPECT_NEAR(progress[i], c.progress[i], 1e-5f) << i;
        ASSERT_EQ(completion.size(), 1u);
        EXPECT_EQ(completion[0], calls.back() + 1);
    }
}

TEST_F(ExecutorTest, UpdateAndLateUpdateRepeatsDifferInTheirFirstCallAndPhase) {
    std::vector<std::string> journal;
    // The probe and both repeats write to one journal, so the order of its entries is the order of
    // the phases.
    MakeObjectWith<PhaseProbe>("Probe")->journal = &journal;
    auto note = [&](const char* what) {
        // Copies the pointer, not the text, so the text must outlive the routine, as the string
        // literals passed below do.
        return [&journal, what] { journal.push_back(std::string(what) + " " + std::to_string(Time::frameCount())); };
    };
    executor->RunUpdate(note("update"), 0.5f);
    executor->RunLateUpdate(note("endframe"), 0.5f);
    RunFrames(4, kStep);
    // The update repeat calls at once and then in the routine phase, before LateUpdate; the late
    // repeat waits its delay first, then the end of that frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"update 0", "late 1", "update 2", "late 2", "endframe 2", "late 3",
                                                 "update 4", "late 4", "endframe 4"}));
}

TEST_F(ExecutorTest, EndOfFrameRunsAfterLateUpdateOfTheSameFrame) {
    std::vector<std::string> journal;
    auto* probe = MakeObjectWith<PhaseProbe>("Probe");
    probe->journal = &journal;
    probe->onUpdate = [&] {
        // Starts the routine from Update of frame 2 only, while LateUpdate of that frame is still
        // to come. That is what lets "late 2" stand before "end 2".
        if (Time::frameCount() != 2) return;
        executor->ExecuteOnEndFrame([&] { journal.push_back("end " + std::to_string(Time::frameCount())); });
    };
    RunFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"late 1", "late 2", "end 2", "late 3"}));
}

TEST_F(ExecutorTest, WaitUntilAsksAtOnceAndThenInEachFramesRoutinePhase) {
    Frames early;
    executor->WaitUntil([] { return true; }, MarkFrame(early));
    EXPECT_EQ(early, Frames{0}) << "already true: before the call returns";

    bool ready = false;
    int asked = 0;
    std::vector<std::string> journal;
    auto* probe = MakeObjectWith<PhaseProbe>("Probe");
    probe->journal = &journal;
    probe->onUpdate = [&] {
        // Set in Update of frame 3, ahead of the routine phase, so the callback runs in that same
        // frame and before its LateUpdate. Set after the routine phase, it would be noticed one
        // frame later.
        if (Time::frameCount() == 3) ready = true;
    };
    executor->WaitUntil(
        [&] {
            ++asked;
            return ready;
        },
        [&] { journal.push_back("callback " + std::to_string(Time::frameCount())); });
    RunFrames(6);
    EXPECT_EQ(asked, 4) << "at once and in frames 1 to 3, then no more";
    EXPECT_EQ(journal, (std::vector<std::string>{"late 1", "late 2", "callback 3", "late 3", "late 4", "late 5", "late 6"}));
}

TEST_F(ExecutorTest, AMissingFunctionEndsOnlyItsOwnRoutine) {
    Frames others;
    executor->RunUpdate(MarkFrame(others), kStep);
    executor->Delay(kStep, [] { throw std::runtime_error("callback failed"); });
    // An absent function does not make the starting call throw. Its routine ends with a logged
    // error, just as the one whose callback throws.
    executor->WaitUntil(nullptr);
    executor->ScheduleRepeat(std::function<void(float)>(), 1.0f, false);
    RunFrames(3, kStep);
    EXPECT_EQ(others, (Frames{0, 1, 2, 3}));
    // One each for the throwing callback, the absent condition and the empty repeat function. The
    // repeat of 0.25 s meanwhile runs in every frame.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 3u);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "callback failed"));
}

TEST_F(ExecutorTest, ARepeatWhoseFunctionThrowsLaterEndsThereWithoutCompleting) {
    Frames calls, completion, others;
    executor->RunUpdate(MarkFrame(others), kStep);
    executor->ScheduleRepeat(
        [&] {
            calls.push_back(Time::frameCount());
            // The first call happens inside ScheduleRepeat; the second comes from the routine
            // phase of frame 2, so this failure occurs after the starting call has returned.
            if (calls.size() == 2) throw std::runtime_error("second call failed");
        },
        10.0f, 0.5f, false, MarkFrame(completion));
    // 15 s in all, past the duration of 10 s, so an empty completion list means it was skipped and
    // not merely still due.
    RunFrames(60, kStep);
    EXPECT_EQ(calls, (Frames{0, 2})) << "no call after the failing one";
    EXPECT_TRUE(completion.empty());
    // One call at the start and one in each of the 60 frames.
    EXPECT_EQ(others.size(), 61u) << "the other routine kept its pace";
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "second call failed"));
}

TEST_F(ExecutorTest, TheFirstExecutorIsTheInstanceUntilItIsDestroyed) {
    EXPECT_EQ(Executor::Instance(), executor);
    auto* second = MakeObjectWith<Executor>("Second");
    EXPECT_EQ(Executor::Instance(), executor) << "a later one stays unregistered";

    Engine::Object::Destroy(executor->sceneObject());
    // Destroy takes effect with the frame, unlike DestroyImmediate, so a step is needed before the
    // instance is read.
    Step();
    // The second executor is still there but does not move up. Only one created while no instance
    // is registered takes the place, as the third does.
    EXPECT_EQ(Executor::Instance(), nullptr);

    auto* third = MakeObjectWith<Executor>("Third");
    EXPECT_EQ(Executor::Instance(), third);
    EXPECT_NE(third, second);
}

TEST_F(ExecutorTest, RoutinesOfAnInactiveExecutorAreRefused) {
    executor->sceneObject()->SetActive(false);
    Frames frames;
    // On an active executor a condition that is already true runs its callback inside the call.
    // Here the returned handle tests as false and the callback is not run.
    EXPECT_FALSE(executor->WaitUntil([] { return true; }, MarkFrame(frames)));
    EXPECT_TRUE(frames.empty());
}

}  // namespace
