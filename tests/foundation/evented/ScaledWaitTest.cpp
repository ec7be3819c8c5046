/*
 * Checks three waits that a routine can yield. Two gather scaled time until a duration is reached,
 * one from game time and one from real time, and the third lowers a number that belongs to the
 * caller. The first tests ask keepWaiting directly and compare the answers with a table; the last
 * ones go through StartCoroutine to see in which frame a routine resumes. A question also advances
 * the wait, so it must be asked once a frame. Frames last 0.25 s, which binary floats hold
 * exactly, so sums meet their limits without rounding.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/scene/WaitForCountdown.h"
#include "foundation/scene/WaitForSecondsScaled.h"
#include "platform/core/Behaviour.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using Tolvane::WaitForCountdown;
using Tolvane::WaitForSecondsRealtimeScaled;
using Tolvane::WaitForSecondsScaled;

class Host : public Engine::Behaviour {};

class ScaledWaits : public TestSupport::EngineFixture {
protected:
    // One frame of `delta`, then the question the routine host would ask in it.
    template <class Wait>
    bool Ask(Wait& wait, double delta) {
        // The clock moves first because keepWaiting takes in the delta of the current frame.
        Step(delta);
        return wait.keepWaiting();
    }
};

struct SecondsCase {
    const char* name;
    float duration;
    float engineTimeScale;
    std::vector<float> scales;    // the getter's answer at each question
    std::vector<bool> answers;    // keepWaiting at each question
};

// The scaled form adds game time, so the engine's time scale multiplies with the caller's.
TEST_F(ScaledWaits, SecondsScaledAnswersByTheTimeGatheredBeforeEachQuestion) {
    // The answer rests on the time gathered before the question, and the frame is added on top. At
    // scale 1 the five questions see 0, 0.25, 0.5, 0.75 and 1.0, so the fifth ends a wait of 1.0.
    // In the slow-down row the first frame adds 0.5 and the next four 0.125 each, which reaches
    // 1.0 for the sixth.
    const std::vector<SecondsCase> cases = {
        {"scale 1: four questions wait, the fifth ends", 1.0f, 1.0f,
         {1, 1, 1, 1, 1}, {true, true, true, true, false}},
        {"scale 2: ends at the third", 1.0f, 1.0f, {2, 2, 2}, {true, true, false}},
        {"scale 0 holds the wait, a rise continues from where it stood", 1.0f, 1.0f,
         {1, 1, 0, 0, 0, 2, 2}, {true, true, true, true, true, true, false}},
        {"a slow-down mid-wait stretches the rest", 1.0f, 1.0f,
         {2, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {true, true, true, true, true, false}},
        {"duration 0 ends at the first question", 0.0f, 1.0f, {1}, {false}},
        {"a negative duration ends at the first question", -1.0f, 1.0f, {0}, {false}},
        {"engine time scale 2 doubles the caller's scale", 1.0f, 2.0f, {1, 1, 1}, {true, true, false}},
        {"engine time scale 0 stops game time", 0.5f, 0.0f, {4, 4, 4, 4}, {true, true, true, true}},
    };
    for (const SecondsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Time::SetTimeScale(c.engineTimeScale);
        // Declared outside the loop and used as its counter, since the getter captures it by
        // reference and must see the number of the current question.
        std::size_t question = 0;
        WaitForSecondsScaled wait(c.duration, [&] { return c.scales.at(question); });
        for (question = 0; question < c.answers.size(); ++question) {
            EXPECT_EQ(Ask(wait, 0.25), c.answers[question]) << "question " << question + 1;
        }
    }
}

TEST_F(ScaledWaits, RealtimeScaledIgnoresTheEngineTimeScale) {
    const std::vector<SecondsCase> cases = {
        {"engine scale 0: real time still runs", 1.0f, 0.0f, {1, 1, 1, 1, 1}, {true, true, true, true, false}},
        {"engine scale 4 does not hurry it", 1.0f, 4.0f, {2, 2, 2}, {true, true, false}},
        {"caller scale 0 holds it", 0.5f, 1.0f, {0, 0, 1, 1, 1}, {true, true, true, true, false}},
    };
    for (const SecondsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Time::SetTimeScale(c.engineTimeScale);
        std::size_t question = 0;
        WaitForSecondsRealtimeScaled wait(c.duration, [&] { return c.scales.at(question); });
        for (question = 0; question < c.answers.size(); ++question) {
            EXPECT_EQ(Ask(wait, 0.25), c.answers[question]) << "question " << question + 1;
        }
    }
}

TEST_F(ScaledWaits, WithoutAScaleGetterTheScaleIsOne) {
    WaitForSecondsScaled scaled(0.5f);
    WaitForSecondsRealtimeScaled realtime(0.5f);
    std::vector<bool> scaledAnswers;
    std::vector<bool> realtimeAnswers;
    for (int i = 0; i < 3; ++i) {
        Step(0.25);
        scaledAnswers.push_back(scaled.keepWaiting());
        realtimeAnswers.push_back(realtime.keepWaiting());
    }
    EXPECT_EQ(scaledAnswers, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(realtimeAnswers, scaledAnswers);
    // The third question finds 0.5 and ends the wait, but still adds its own frame, hence 0.75 and
    // not 0.5.
    EXPECT_FLOAT_EQ(scaled.waitedTime, 0.75f);
}

TEST_F(ScaledWaits, AWaitObjectIsNotResetForASecondWait) {
    WaitForSecondsScaled wait(0.25f);
    EXPECT_TRUE(Ask(wait, 0.25));
    EXPECT_FALSE(Ask(wait, 0.25));
    EXPECT_FALSE(Ask(wait, 0.25));
}

struct CountdownCase {
    const char* name;
    bool withGetter;
    bool withSetter;
    bool withScale;
    float remaining;
    float scale;
    std::vector<bool> answers;
    std::vector<float> remainingAfter;  // the owner's field after each question
};

TEST_F(ScaledWaits, CountdownLowersTheOwnersFieldThenAsksIt) {
    // The order is the reverse of the timed waits: the frame is taken off first and the field is
    // asked afterwards. So 0.5 ends at the second question, when it reaches 0, and a field already
    // at 0 is still lowered to -0.25. A missing getter counts as 0, and a missing setter leaves
    // the field as it was.
    const std::vector<CountdownCase> cases = {
        {"0.5 at scale 1: 0.25 keeps waiting, 0 ends", true, true, true, 0.5f, 1.0f,
         {true, false}, {0.25f, 0.0f}},
        {"scale 2 counts twice as fast", true, true, true, 1.0f, 2.0f, {true, false}, {0.5f, 0.0f}},
        {"scale 0 holds the countdown", true, true, true, 0.5f, 0.0f, {true, true, true}, {0.5f, 0.5f, 0.5f}},
        {"no scale getter counts at scale 1", true, true, false, 0.75f, 99.0f,
         {true, true, false}, {0.5f, 0.25f, 0.0f}},
        {"already at 0 ends at the first question", true, true, true, 0.0f, 1.0f, {false}, {-0.25f}},
        {"no setter: nothing counts down", true, false, true, 0.5f, 1.0f, {true, true, true}, {0.5f, 0.5f, 0.5f}},
        {"no getter ends at once, the setter is handed 0 minus the frame", false, true, true, 0.5f, 1.0f,
         {false}, {-0.25f}},
        {"neither: ends at once and touches nothing", false, false, true, 0.5f, 1.0f, {false}, {0.5f}},
    };
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.name);
        float field = c.remaining;
        const float scale = c.scale;
        // The nullptr branches make an empty accessor, which is how a caller leaves one out. In
        // the row without a scale getter the 99 must have no effect.
        WaitForCountdown wait(c.withGetter ? WaitForCountdown::Getter([&] { return field; }) : nullptr,
                              c.withSetter ? WaitForCountdown::Setter([&](float v) { field = v; }) : nullptr,
                              c.withScale ? WaitForCountdown::ScaleGetter([&] { return scale; }) : nullptr);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_EQ(Ask(wait, 0.25), c.answers[i]) << "question " << i + 1;
            EXPECT_FLOAT_EQ(field, c.remainingAfter[i]) << "question " << i + 1;
        }
    }
}

TEST_F(ScaledWaits, CountdownFollowsChangesTheOwnerMakesMeanwhile) {
    float field = 0.5f;
    WaitForCountdown wait([&] { return field; }, [&](float v) { field = v; });
    EXPECT_TRUE(Ask(wait, 0.25));  // 0.25 left
    // The wait keeps no copy of its own, so it goes on from 0.75 at the next question.
    field += 0.5f;                 // the owner extends the action
    EXPECT_TRUE(Ask(wait, 0.25));  // 0.5
    EXPECT_TRUE(Ask(wait, 0.25));  // 0.25
    field = 0.0f;                  // the owner cuts it short
    EXPECT_FALSE(Ask(wait, 0.25));
}

TEST_F(ScaledWaits, CountdownWithASetterThatDeclinesHoldsStill) {
    float field = 0.5f;
    bool frozen = true;
    // The wait reads the field back after calling the setter. A refused write leaves 0.5, so it
    // keeps waiting; once allowed, 0.25 and then 0 follow.
    WaitForCountdown wait([&] { return field; }, [&](float v) {
        if (!frozen) field = v;
    });
    EXPECT_TRUE(Ask(wait, 0.25));
    EXPECT_TRUE(Ask(wait, 0.25));
    EXPECT_FLOAT_EQ(field, 0.5f);
    frozen = false;
    EXPECT_TRUE(Ask(wait, 0.25));
    EXPECT_FALSE(Ask(wait, 0.25));
}

TEST_F(ScaledWaits, CountdownUsesGameTime) {
    Engine::Time::SetTimeScale(2.0f);
    float field = 1.0f;
    WaitForCountdown wait([&] { return field; }, [&](float v) { field = v; });
    EXPECT_TRUE(Ask(wait, 0.25));
    EXPECT_FLOAT_EQ(field, 0.5f);
    Engine::Time::SetTimeScale(0.0f);
    EXPECT_TRUE(Ask(wait, 0.25));
    EXPECT_FLOAT_EQ(field, 0.5f);
}

// Through the routine host: yielded in one frame, first asked in the next, once per frame.
Engine::Routine WaitScaled(WaitForSecondsScaled wait, std::int64_t* resumedAt) {
    co_await wait;
    *resumedAt = Engine::Time::frameCount();
}

// The wait is passed by value and so lives in the coroutine's own frame while it is suspended; a
// reference to the caller's temporary would dangle. resumedAt is a plain pointer, so its target
// must outlive the routine.
Engine::Routine WaitCountdown(WaitForCountdown wait, std::int64_t* resumedAt) {
    co_await wait;
    *resumedAt = Engine::Time::frameCount();
}

struct RoutineCase {
    const char* name;
    std::vector<float> scaleAtFrame;  // the caller's scale during frames 1, 2, ...
    std::int64_t resumesInFrame;      // counted from the frame of the yield
};

TEST_F(ScaledWaits, RoutinesResumeInTheFrameOfTheLastQuestion) {
    const std::vector<RoutineCase> cases = {
        {"scale 1", {1, 1, 1, 1, 1, 1, 1, 1}, 5},
        {"scale 2", {2, 2, 2, 2, 2, 2, 2, 2}, 3},
        {"1, paused for three frames, then 2", {1, 1, 0, 0, 0, 2, 2, 2, 2, 2}, 7},
    };
    for (const RoutineCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* host = MakeObjectWith<Host>(std::string("Host ") + c.name);
        float scale = c.scaleAtFrame.front();
        std::int64_t resumedAt = -1;
        const std::int64_t start = Engine::Time::frameCount();
        // Captures the address so that the wait reads the scale as it stands in each frame, not as
        // it was at the start.
        host->StartCoroutine(WaitScaled(WaitForSecondsScaled(1.0f, [s = &scale] { return *s; }), &resumedAt));
        EXPECT_EQ(resumedAt, -1);
        for (float frameScale : c.scaleAtFrame) {
            // Set before the frame runs, because the question is asked inside Step. In the paused
            // case the sums seen are 0, 0.25, then 0.5 four times and 1.0 in frame 7.
            scale = frameScale;
            Step(0.25);
        }
        EXPECT_EQ(resumedAt - start, c.resumesInFrame);
    }
}

TEST_F(ScaledWaits, ARoutineCountdownLeavesTheRestInTheOwnersFieldWhenStopped) {
    auto* host = MakeObjectWith<Host>("Actor");
    float remaining = 1.0f;
    std::int64_t resumedAt = -1;
    auto handle = host->StartCoroutine(
        WaitCountdown(WaitForCountdown([r = &remaining] { return *r; }, [r = &remaining](float v) { *r = v; }),
                      &resumedAt));
    Step(0.25);  // the yield's frame has passed: first question here
    Step(0.25);
    EXPECT_FLOAT_EQ(remaining, 0.5f);
    // By now two questions have taken the field from 1.0 to 0.5. The rest survives the stop
    // because the caller owns it.
    host->StopCoroutine(handle);
    Step(0.25);
    EXPECT_FLOAT_EQ(remaining, 0.5f);

    // Started again, it waits only for what was left.
    const std::int64_t restart = Engine::Time::frameCount();
    host->StartCoroutine(
        WaitCountdown(WaitForCountdown([r = &remaining] { return *r; }, [r = &remaining](float v) { *r = v; }),
                      &resumedAt));
    // Two frames suffice for the remaining 0.5: the first leaves 0.25, the second 0.
    RunFrames(4, 0.25);
    EXPECT_EQ(resumedAt - restart, 2);
}

}  // namespace
