/*
 * Checks how a sequence lays tweens, pauses and callbacks on one timeline and plays them as a
 * single tween. The tests build the timeline first, then move time with Step() and compare the
 * floats the tweens write to, or the order of the notes in the fixture's log. Building has to come
 * before the first Step(), because a sequence that has begun refuses further items. The tweens
 * write to the test's own locals by reference, so results are read from those locals and not from
 * the sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenFixture.h"

namespace TweenTests {
namespace {

using namespace Engine::Tween;

class SequenceTest : public TweenFixture {
protected:
    // A linear ease replaces the default curve, so an expected value is just start plus distance
    // times the elapsed fraction.
    Tween Linear(float& value, float end, float duration) { return FloatTween(value, end, duration).SetEase(Ease::Linear); }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceItemsOnOneTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence sequence = Tweens::NewSequence();
    // Append continues from the end of the timeline, Join shares the start of the item appended
    // before it, and Insert takes an absolute time.
    sequence.Append(Linear(a, 1, 1))          // 0..1
        .Join(Linear(b, 1, 0.5f))             // 0..0.5
        .AppendInterval(0.5f)                 // 1..1.5
        .Append(Linear(c, 1, 1))              // 1.5..2.5
        .Insert(0.25f, Linear(d, 1, 0.5f))    // 0.25..0.75
        .AppendCallback(Note("end"))          // 2.5
        .InsertCallback(1.25f, Note("middle"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
    struct Sample {
        double step;
        float a, b, c, d;
    };
    // Steps are deltas, so the rows sample 0.25, 0.5, 1.25 and 2.0 s. In the last one c has run
    // 0.5 s of its 1 s, as it began at 1.5.
    const std::vector<Sample> samples = {
        {0.25, 0.25f, 0.5f, 0.0f, 0.0f},
        {0.25, 0.5f, 1.0f, 0.0f, 0.5f},
        {0.75, 1.0f, 1.0f, 0.0f, 1.0f},
        {0.75, 1.0f, 1.0f, 0.5f, 1.0f},
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        Step(samples[i].step);
        EXPECT_NEAR(a, samples[i].a, 1e-4);
        EXPECT_NEAR(b, samples[i].b, 1e-4);
        EXPECT_NEAR(c, samples[i].c, 1e-4);
        EXPECT_NEAR(d, samples[i].d, 1e-4);
    }
    EXPECT_EQ(log, std::vector<std::string>{"middle"});
    Step(0.5);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "end"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, ChildStartsFromWhereTheOneBeforeLeftTheValue) {
    float value = 0.0f;
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Linear(value, 4, 1)).Append(Linear(value, 2, 1).SetRelative());
    // The relative child reads its start when its turn comes: it runs from 4 to 4 + 2 = 6 and is
    // at 5 halfway. A start read while appending would give 1 here.
    Step(1.5);
    EXPECT_NEAR(value, 5.0f, 1e-4);
    Step(0.5);
    EXPECT_NEAR(value, 6.0f, 1e-4);
}

TEST_F(SequenceTest, NestedSequenceAndCallbacksInTimelineOrderInOneLongFrame) {
    float a = 0, b = 0;
    Sequence inner = Tweens::NewSequence();
    inner.AppendCallback(Note("inner start")).Append(Linear(b, 1, 1).OnComplete(Note("b done"))).AppendCallback(Note("inner end"));
    inner.SetId("inner");
    Sequence outer = Tweens::NewSequence();
    outer.Append(Linear(a, 1, 1).OnStart(Note("a start")).OnComplete(Note("a done")))
        .AppendCallback(Note("between"))
        .Append(inner)
        .OnComplete(Note("outer done"));
    EXPECT_FALSE(Tweens::IsTweening("inner"));  // inner tweens are not addressable
    EXPECT_EQ(Tweens::Kill("inner"), 0);
    // One frame longer than the whole 2 s timeline must still fire each item in its place, the
    // nested ones included.
    Step(5.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a done", "between", "inner start", "b done", "inner end",
                                             "outer done"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(SequenceTest, LoopKindsOfASequence) {
    struct Case {
        LoopType type;
        const char* name;
        std::vector<float> values;  // after each 0.5 s frame; the sequence is one 0 -> 1 tween, 1 s
    };
    // On the frame at 1.0 s Restart already shows the start of the second cycle, 0, and only the
    // last cycle rests on the end value.
    const std::vector<Case> cases = {
        {LoopType::Restart, "Restart", {0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Yoyo, "Yoyo", {0.5f, 1.0f, 0.5f, 0.0f}},
        {LoopType::Incremental, "Incremental", {0.5f, 1.0f, 1.5f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0.0f;
        int cycles = 0;
        Sequence sequence = Tweens::NewSequence();
        sequence.Append(Linear(value, 1, 1)).SetLoops(2, c.type).OnStepComplete([&] { ++cycles; });
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            Step(0.5);
            EXPECT_NEAR(value, c.values[i], 1e-4) << "frame " << i;
        }
        EXPECT_EQ(cycles, 2);
        EXPECT_FALSE(sequence.IsActive());
    }
}

TEST_F(SequenceTest, IncrementalRelativeTurnWithPauseKeepsTurning) {
    // A roll: turn by 360 relative to the angle at its start, then rest; forever, incremental.
    float angle = 0.0f;
    Sequence roll = Tweens::NewSequence();
    roll.Append(Linear(angle, 360, 1).SetRelative()).AppendInterval(1).SetLoops(-1, LoopType::Incremental);
    // A cycle lasts 2 s, one turning and one resting. At 2.5 s the second turn is half done, 360 +
    // 180 = 540; at 4.5 s the third is, 720 + 180 = 900.
    Step(1.5);
    EXPECT_NEAR(angle, 360.0f, 1e-3);
    Step(1.0);
    EXPECT_NEAR(angle, 540.0f, 1e-3);
    Step(2.0);
    EXPECT_NEAR(angle, 900.0f, 1e-3);
}

TEST_F(SequenceTest, IdAndTimeScaleApplyToTheWholeSequence) {
    float value = 0.0f;
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Linear(value, 1, 1)).SetId("seq");
    Tweens::TweensById("seq").front().SetTimeScale(2.0f);
    // 0.25 s at double speed is half of the 1 s child.
    Step(0.25);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    EXPECT_EQ(Tweens::Pause("seq"), 1);
    Step(0.25);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    EXPECT_EQ(Tweens::Kill("seq"), 1);
    EXPECT_FALSE(Tweens::IsTweening("seq"));
}

TEST_F(SequenceTest, AddingARunningTweenOrAddingAfterTheStartIsRefused) {
    float value = 0.0f;
    Tween running = Linear(value, 1, 1);
    Step(0.1);
    Sequence sequence = Tweens::NewSequence();
    EXPECT_THROW(sequence.Append(running), std::logic_error);
    // The refused tween leaves the sequence usable, so it still accepts a fresh one until its
    // first step.
    sequence.Append(Linear(value, 2, 1));
    Step(0.1);
    EXPECT_THROW(sequence.AppendInterval(1), std::logic_error);
}

TEST_F(SequenceTest, KillingTheSequenceFromItsOwnCallbackStopsIt) {
    float a = 0, b = 0;
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Linear(a, 1, 1)).AppendCallback([&] { sequence.Kill(); }).Append(Linear(b, 1, 1));
    sequence.OnKill(Note("killed"));
    // The frame reaches past b's slot, so b stays at 0 only if the kill at 1 s stops the rest of
    // the same pass.
    Step(3.0);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(log, std::vector<std::string>{"killed"});
}

}  // namespace
}  // namespace TweenTests
