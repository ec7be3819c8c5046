/*
 * Pins the scalar helpers: tolerant comparison, rounding, interpolation, angles, movement and
 * wrapping. Functions with many boundary inputs get a table, a parameterised fixture and one test
 * body, and the rest are checked directly. The helpers are called without an object, and the one
 * value carried between calls is the velocity that the smoothing test owns and passes in.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/math/Mathf.h"

using namespace Engine;

namespace {

struct ApproxCase {
    float a;
    float b;
    bool approximately;
};

class MathfApproximately : public ::testing::TestWithParam<ApproxCase> {};

TEST_P(MathfApproximately, UsesRelativeToleranceWithAFloor) {
    const auto& c = GetParam();
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.approximately);
    // Swapped arguments must give the same answer, so the tolerance can't depend on the first
    // operand alone.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.approximately);
}

// The allowed gap grows with size: 0.000002 is too much at 1, yet about 0.0005 passes at 1000. As
// floats, 1e-44 is 7 times Epsilon and 1.2e-44 is 9 times, one on either side of the floor.
INSTANTIATE_TEST_SUITE_P(
    Boundary, MathfApproximately,
    ::testing::Values(ApproxCase{1.0f, 1.0f, true}, ApproxCase{1.0f, 1.0000005f, true},
                      ApproxCase{1.0f, 1.000002f, false}, ApproxCase{1000.0f, 1000.0005f, true},
                      ApproxCase{1000.0f, 1000.002f, false},
                      // Near zero only the floor of 8 * Epsilon remains.
                      ApproxCase{0.0f, 1e-45f, true}, ApproxCase{0.0f, 1e-44f, true},
                      ApproxCase{0.0f, 1.2e-44f, false}, ApproxCase{0.0f, 1e-7f, false}));

struct RoundCase {
    float input;
    float round;
    int floor;
    int ceil;
};

class MathfRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(MathfRounding, RoundsHalvesToEven) {
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(Mathf::Round(c.input), c.round);
    // The expected float is already whole, so the cast loses nothing.
    EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int>(c.round));
    EXPECT_EQ(Mathf::FloorToInt(c.input), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.input), c.ceil);
}

// Ties go to the even neighbour: 1.5 and 2.5 both give 2. Negative inputs tell floor from
// truncation, as -2.5 floors to -3.
INSTANTIATE_TEST_SUITE_P(Values, MathfRounding,
                         ::testing::Values(RoundCase{0.5f, 0, 0, 1}, RoundCase{1.5f, 2, 1, 2},
                                           RoundCase{2.5f, 2, 2, 3}, RoundCase{-0.5f, 0, -1, 0},
                                           RoundCase{-1.5f, -2, -2, -1}, RoundCase{-2.5f, -2, -3, -2},
                                           RoundCase{2.4f, 2, 2, 3}, RoundCase{-2.6f, -3, -3, -2},
                                           RoundCase{7.0f, 7, 7, 7}));

TEST(MathfRounding, OutOfRangeAndNaNGiveIntMin) {
    // Casting such a float to int is undefined in C++, so the result has to be chosen before the
    // cast.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(std::nanf("")), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), INT_MIN);
    // Here INT_MIN is the true answer, not the out-of-range mark. The next value, 2147483520, is
    // the largest float below 2^31 and must convert exactly.
    EXPECT_EQ(Mathf::FloorToInt(-2147483648.0f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(2147483520.0f), 2147483520);
}

TEST(MathfInterpolation, ClampsAndInverts) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 1.5f), 20);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, -1), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
    // A zero-width range gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // 3*0.0625 - 2*0.015625 = 0.15625, times the span of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
}

struct AngleCase {
    float a;
    float b;
    float delta;
    float lerpHalf;
};

class MathfAngles : public ::testing::TestWithParam<AngleCase> {};

TEST_P(MathfAngles, TakeTheShortWayRound) {
    const auto& c = GetParam();
    EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, 0.5f), c.lerpHalf, 1e-4f);
}

// From 0 to 190 the difference is 190 - 360 = -170, and half of it is -85. The interpolated angle
// is not wrapped back: 350 towards 10 gives 360, and 720 towards 30 gives 735. An exact half turn
// stays +180.
INSTANTIATE_TEST_SUITE_P(Wrap, MathfAngles,
                         ::testing::Values(AngleCase{10, 350, -20, 0}, AngleCase{350, 10, 20, 360},
                                           AngleCase{0, 180, 180, 90}, AngleCase{0, 190, -170, -85},
                                           AngleCase{720, 30, 30, 735}, AngleCase{-30, 30, 60, 0}));

TEST(MathfMovement, MoveTowardsStopsAtTheTarget) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 2, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(5, -5, 4), 1);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // The step of 50 exceeds the 20 degrees left, so the target comes back as given, 10 and not
    // 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(MathfMovement, SmoothDampApproachesWithoutOvershoot) {
    // SmoothDamp reads and updates the velocity, so it must live outside the loop; a fresh zero
    // each frame would lose the motion built up.
    float velocity = 0;
    float x = 0;
    // 300 frames of 1/60 s make 5 s, 25 times the smoothing time, which is ample to settle within
    // 0.001.
    for (int i = 0; i < 300; ++i) {
        const float next = Mathf::SmoothDamp(x, 1, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_GE(next, x);
        ASSERT_LE(next, 1.0f);
        x = next;
    }
    EXPECT_NEAR(x, 1.0f, 1e-3f);
    float v2 = 0;
    // Maximum speed 2 over 0.1 s allows a move of 0.2, however far away the target is.
    EXPECT_LE(Mathf::SmoothDamp(0, 100, v2, 0.1f, 2.0f, 0.1f), 0.2f + 1e-4f);
}

struct WrapCase {
    float t;
    float length;
    float repeat;
    float pingPong;
};

class MathfWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(MathfWrap, RepeatAndPingPong) {
    const auto& c = GetParam();
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Values, MathfWrap,
                         ::testing::Values(WrapCase{0.5f, 1, 0.5f, 0.5f}, WrapCase{1.25f, 1, 0.25f, 0.75f},
                                           WrapCase{2.0f, 1, 0.0f, 0.0f}, WrapCase{-0.25f, 1, 0.75f, 0.25f},
                                           WrapCase{7.5f, 3, 1.5f, 1.5f}, WrapCase{4.5f, 3, 1.5f, 1.5f}));

TEST(MathfMisc, SignConstantsAndListForms) {
    EXPECT_FLOAT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_FLOAT_EQ(Mathf::Epsilon, 1.401298E-45f);
    // Needed beside the line above, since EXPECT_FLOAT_EQ allows a few representable steps and
    // zero would pass it.
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad * Mathf::Rad2Deg, 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_FLOAT_EQ(Mathf::Max({3.0f, -1.0f, 7.0f}), 7.0f);
    EXPECT_EQ(Mathf::Max({4, 9, 2}), 9);
    // An empty list gives 0 rather than reading a first element.
    EXPECT_FLOAT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
}

}  // namespace
