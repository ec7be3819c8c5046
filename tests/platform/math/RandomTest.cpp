/*
 * Pins a seeded random generator and the process-wide source built on the same sequence. Some
 * tests compare exact draws, others set the state by hand to force extreme draws, and the rest
 * check ranges and spread over many draws from fixed seeds, so results repeat from run to run. The
 * process-wide tests share one state, and the ones that compare its draws first set the seed.
 * Forced draws sit in a queue ahead of the normal sequence and are spent before it continues.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/math/Random.h"
#include "platform/runtime/GlobalState.h"

using namespace Engine;

namespace {

TEST(RandomGenerator, SeedGivesAFixedSequence) {
    // Pinned so that the sequence never changes between builds or platforms.
    RandomGenerator zero(0);
    // The state starts with the seed, and each later word is 1812433253 * previous + 1, modulo
    // 2^32. From seed 0 this gives 1, then 1812433254.
    EXPECT_EQ(zero.state(), (RandomGenerator::State{0, 1, 1812433254u, 1900727103u}));
    EXPECT_EQ(zero.NextUInt(), 1900725526u);
    EXPECT_EQ(zero.NextUInt(), 1900725046u);
    EXPECT_EQ(zero.NextUInt(), 559298752u);
    RandomGenerator answer(42);
    EXPECT_EQ(answer.NextUInt(), 4076870683u);
    EXPECT_EQ(answer.NextUInt(), 2922739962u);
    EXPECT_EQ(answer.NextUInt(), 1700172395u);
}

TEST(RandomGenerator, SameSeedSameDrawsDifferentSeedDifferentDraws) {
    RandomGenerator a(7), b(7), c(8);
    // Two seeds may agree on a single draw by chance, so one difference within 50 is enough.
    bool anyDifferent = false;
    for (int i = 0; i < 50; ++i) {
        const float va = a.value();
        EXPECT_EQ(va, b.value());
        if (va != c.value()) anyDifferent = true;
    }
    EXPECT_TRUE(anyDifferent);
}

TEST(RandomGenerator, RestoringTheStateReplaysTheDraws) {
    RandomGenerator g(123);
    // Moves past the seeded state, so the restore is tested from the middle of a sequence.
    g.value();
    const auto saved = g.state();
    // Braced lists evaluate left to right, so the draws happen in the written order; function
    // arguments would not promise that.
    std::vector<float> first{g.value(), g.Range(-5.0f, 5.0f), static_cast<float>(g.Range(0, 100))};
    g.SetState(saved);
    std::vector<float> second{g.value(), g.Range(-5.0f, 5.0f), static_cast<float>(g.Range(0, 100))};
    EXPECT_EQ(first, second);
}

TEST(RandomGenerator, AllZeroStateDoesNotStick) {
    RandomGenerator g(5);
    // Shifts and xors of four zero words give zero for ever, so this state is replaced by that of
    // seed 0.
    g.SetState({});
    EXPECT_EQ(g.state(), RandomGenerator(0).state());
    EXPECT_NE(g.NextUInt(), 0u);
}

TEST(RandomGenerator, FloatDrawsReachBothEnds) {
    RandomGenerator g;
    // Next raw draw 0: s0 = 0 makes t = 0 and s3 = 0 stays 0.
    g.SetState({0, 1, 2, 0});
    // A draw changes the state, so it is set again before the next form is tried.
    EXPECT_EQ(g.value(), 0.0f);
    g.SetState({0, 1, 2, 0});
    EXPECT_EQ(g.Range(-3.7f, 12.1f), -3.7f);
    // Next raw draw 0x7FFFFF: all 23 fraction bits set.
    g.SetState({0, 1, 2, 0x7FFFF0});
    // 0x7FFFF0 >> 19 is 0xF, and xor with it fills the four low bits. Dividing by 0x7FFFFF then
    // gives exactly 1.
    EXPECT_EQ(g.value(), 1.0f);
    g.SetState({0, 1, 2, 0x7FFFF0});
    EXPECT_EQ(g.Range(-3.7f, 12.1f), 12.1f);
}

TEST(RandomGenerator, DrawsStayInTheirRanges) {
    RandomGenerator g(99);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
        const float v = g.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float f = g.Range(2.0f, -2.0f);  // ends in either order
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        // Ends whose products round past them.
        const float awkward = g.Range(0.1f, 0.3f);
        ASSERT_GE(awkward, 0.1f);
        ASSERT_LE(awkward, 0.3f);
        ASSERT_EQ(g.Range(0.7f, 0.7f), 0.7f);
        const int n = g.Range(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        seen.insert(n);
        // This span is 2^32 - 1, too wide for an int, so the subtraction must be done unsigned.
        const int wide = g.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        // The small slack covers rounding for points on the rim.
        ASSERT_LE(g.insideUnitCircle().sqrMagnitude(), 1.0f + 1e-6f);
        ASSERT_LE(g.insideUnitSphere().sqrMagnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(g.onUnitSphere().magnitude(), 1.0f, 1e-5f);
        const Quaternion q = g.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // The upper bound is exclusive: 3 is absent, and each of the five values below it turns up.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomGenerator, IntRangeWithEmptySpanGivesMin) {
    RandomGenerator g(1);
    const auto before = g.state();
    EXPECT_EQ(g.Range(5, 5), 5);
    // A maximum below the minimum is treated like an empty span, not swapped as the float form
    // does.
    EXPECT_EQ(g.Range(5, 2), 5);
    EXPECT_EQ(g.state(), before);  // no draw consumed
}

TEST(RandomGenerator, DirectionsCoverTheSphere) {
    RandomGenerator g(2024);
    Vector3 sum;
    int upperHalf = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const Vector3 d = g.onUnitSphere();
        sum += d;
        if (d.y > 0) ++upperHalf;
    }
    // Uniform directions average out near zero and split the hemispheres evenly.
    EXPECT_LT((sum / static_cast<float>(n)).magnitude(), 0.03f);
    EXPECT_NEAR(upperHalf / static_cast<float>(n), 0.5f, 0.02f);
}

TEST(Random, ProcessWideSourceFollowsInitStateAndState) {
    Random::InitState(42);
    // An own generator with the same seed serves as the yardstick, so both must consume draws in
    // step.
    RandomGenerator reference(42);
    EXPECT_EQ(Random::value(), reference.value());
    EXPECT_EQ(Random::Range(0, 1000), reference.Range(0, 1000));
    const auto saved = Random::state();
    const float next = Random::Range(-1.0f, 1.0f);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), next);
    // The geometry calls are replayed in the same order, since each one starts where the last left
    // the state.
    const auto beforeGeometry = Random::state();
    const Vector3 inside = Random::insideUnitSphere();
    const Quaternion turn = Random::rotation();
    Random::SetState(beforeGeometry);
    EXPECT_EQ(Random::insideUnitSphere(), inside);
    EXPECT_EQ(Random::rotation(), turn);
}

}  // namespace

// Stage tests force the outcome of a draw; each forced number stands for one unit draw of any
// of the three forms, used up in order, and the generator's own sequence is left where it was.
TEST(RandomForcedDraws, EachFormMapsTheForcedUnitAndTheSequenceResumes) {
    // Drops forced draws that an earlier test may have left, which would otherwise be served
    // first.
    Engine::GlobalState::ClearAll();
    Engine::Random::InitState(7);
    const Engine::Random::State before = Engine::Random::state();
    // The six numbers match the six calls below in order. For integers the unit scales the span:
    // 0.999 * 2 = 1.998 gives index 1, while 1 * 4 would reach the excluded bound and is held at
    // index 3, so 3 + 3 = 6.
    Engine::Random::ForceDrawsForTests({0.25f, 0.5f, 0.0f, 1.0f, 0.999f, 2.0f});
    EXPECT_FLOAT_EQ(Engine::Random::value(), 0.25f);
    EXPECT_FLOAT_EQ(Engine::Random::Range(-2.0f, 2.0f), 0.0f);
    EXPECT_EQ(Engine::Random::Range(3, 7), 3);
    EXPECT_EQ(Engine::Random::Range(3, 7), 6);  // u = 1 still gives an index below the bound
    EXPECT_EQ(Engine::Random::Range(0, 2), 1);
    EXPECT_FLOAT_EQ(Engine::Random::Range(0.0f, 1.0f), 1.0f);  // out of range clamps into [0, 1]
    EXPECT_EQ(Engine::Random::ForcedDrawsLeft(), 0);
    EXPECT_EQ(Engine::Random::state(), before);
    Engine::RandomGenerator same(7);
    // With the queue empty, the first normal draw is the one seed 7 would have given at the start.
    EXPECT_FLOAT_EQ(Engine::Random::value(), same.value());
}

TEST(RandomForcedDraws, ResetDropsWhatIsLeft) {
    Engine::Random::ForceDrawsForTests({0.5f, 0.5f});
    // The queue is part of the process-wide state, so the general reset must empty it and no test
    // inherits another's numbers.
    Engine::GlobalState::ClearAll();
    EXPECT_EQ(Engine::Random::ForcedDrawsLeft(), 0);
    EXPECT_EQ(Engine::Random::Range(5, 5), 5);
}
