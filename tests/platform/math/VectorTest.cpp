/*
 * Tests float vectors of two to four components against worked numbers, mostly around the
 * thresholds that decide a result. Lengths up to 1e-5 count as zero when normalising, and ==
 * accepts a squared difference up to about 1e-10. EXPECT_EQ on whole vectors goes through that
 * approximate ==, so tests that need another tolerance compare single components. Table structs
 * feed the TEST_P suites, and the SmoothDamp convergence test carries position and velocity from
 * one step to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

using namespace Engine;

namespace {

struct NormaliseCase {
    Vector3 input;
    Vector3 expected;
};

class Vector3Normalise : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(Vector3Normalise, GivesUnitVectorOrZeroBelowThreshold) {
    const auto& c = GetParam();
    const Vector3 n = c.input.normalized();
    EXPECT_FLOAT_EQ(n.x, c.expected.x);
    EXPECT_FLOAT_EQ(n.y, c.expected.y);
    EXPECT_FLOAT_EQ(n.z, c.expected.z);
    Vector3 inPlace = c.input;
    inPlace.Normalize();
    EXPECT_FLOAT_EQ(inPlace.x, n.x);
    EXPECT_FLOAT_EQ(inPlace.y, n.y);
    EXPECT_FLOAT_EQ(inPlace.z, n.z);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, Vector3Normalise,
    ::testing::Values(NormaliseCase{{3, 4, 0}, {0.6f, 0.8f, 0}},
                      NormaliseCase{{0, 0, 0}, {0, 0, 0}},
                      // Exactly 1e-5 long: still treated as no direction.
                      NormaliseCase{{1e-5f, 0, 0}, {0, 0, 0}},
                      NormaliseCase{{1.2e-5f, 0, 0}, {1, 0, 0}},
                      NormaliseCase{{0, -2e-5f, 0}, {0, -1, 0}},
                      NormaliseCase{{0, 0, -7}, {0, 0, -1}}));

TEST(Vector2Normalise, UsesTheSameThreshold) {
    EXPECT_FLOAT_EQ(Vector2(0, 1e-5f).normalized().y, 0.0f);
    EXPECT_FLOAT_EQ(Vector2(0, 1.2e-5f).normalized().y, 1.0f);
    EXPECT_FLOAT_EQ(Vector2(-6, 8).normalized().x, -0.6f);
    EXPECT_FLOAT_EQ(Vector4(0, 0, 0, 1e-5f).normalized().w, 0.0f);
    EXPECT_FLOAT_EQ(Vector4(0, 0, 0, 3).normalized().w, 1.0f);
}

struct EqualityCase {
    float offset;  // added to x of one side
    bool equal;
};

class VectorEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(VectorEquality, IsApproximateAtTheSquaredThreshold) {
    const auto& c = GetParam();
    // Floats near 0.25 are about 3e-8 apart, fine enough for 9.9e-6 and 1.01e-5 to stay on their
    // own sides of the limit after the addition.
    const float base = 0.25f;
    EXPECT_EQ(Vector2(base, 1) == Vector2(base + c.offset, 1), c.equal);
    EXPECT_EQ(Vector2(base, 1) != Vector2(base + c.offset, 1), !c.equal);
    EXPECT_EQ(Vector3(base, 1, 2) == Vector3(base + c.offset, 1, 2), c.equal);
    EXPECT_EQ(Vector3(base, 1, 2) != Vector3(base + c.offset, 1, 2), !c.equal);
    EXPECT_EQ(Vector4(base, 1, 2, 3) == Vector4(base + c.offset, 1, 2, 3), c.equal);
}

INSTANTIATE_TEST_SUITE_P(Boundary, VectorEquality,
                         ::testing::Values(EqualityCase{0.0f, true}, EqualityCase{9.0e-6f, true},
                                           EqualityCase{9.9e-6f, true}, EqualityCase{1.01e-5f, false},
                                           EqualityCase{-1.01e-5f, false}, EqualityCase{1e-3f, false}));

TEST(VectorEquality, SpreadsTheToleranceOverAllComponents) {
    // Each component is inside 1e-5 but the squared sum is not.
    EXPECT_FALSE(Vector3(0, 0, 0) == Vector3(8e-6f, 8e-6f, 0));
    // 2 * (6e-6)^2 = 7.2e-11 stays under 1e-10, while 2 * (8e-6)^2 = 1.28e-10 in the check above
    // goes over it.
    EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(6e-6f, 6e-6f, 0));
}

struct AngleCase {
    Vector3 a;
    Vector3 b;
    float degrees;
};

class Vector3Angle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Vector3Angle, IsInDegreesWithGuardForTinyVectors) {
    const auto& c = GetParam();
    const float angle = Vector3::Angle(c.a, c.b);
    // acos of a value just over 1 is NaN, which is what two equal vectors could produce through
    // rounding.
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_NEAR(angle, c.degrees, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Vector3Angle,
    ::testing::Values(AngleCase{{1, 0, 0}, {0, 1, 0}, 90.0f}, AngleCase{{1, 0, 0}, {-2, 0, 0}, 180.0f},
                      AngleCase{{1, 1, 0}, {3, 0, 0}, 45.0f},
                      // Rounding makes the cosine slightly above 1 without the clamp.
                      AngleCase{{0.1f, 0.7f, 0.3f}, {0.1f, 0.7f, 0.3f}, 0.0f},
                      // sqrt(|a|^2 |b|^2) = 1e-16 < 1e-15: no angle, although they are at right angles.
                      AngleCase{{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0.0f},
                      AngleCase{{0, 0, 0}, {0, 1, 0}, 0.0f},
                      // sqrt(|a|^2 |b|^2) = 1e-14: above the guard, so the real angle.
                      AngleCase{{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90.0f}));

// The sign follows the cross product of the two vectors: forward cross right points along up, so
// the turn is +90, and swapping them gives -90. In two dimensions counter-clockwise is positive.
TEST(Vector3SignedAngle, TakesItsSignFromTheAxis) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
}

TEST(Vector3Interpolation, LerpClampsAndUnclampedExtrapolates) {
    const Vector3 a(0, 10, -2);
    const Vector3 b(4, 20, 2);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(1, 12.5f, -1));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    // Without the clamp, t = 2 goes as far again past b: 0 + 2 * 4, 10 + 2 * 10 and -2 + 2 * 4.
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(8, 30, 6));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 1.5f), Vector2(2, 4));
}

struct SlerpCase {
    Vector3 a;
    Vector3 b;
    float t;
    Vector3 expected;
};

class Vector3Slerp : public ::testing::TestWithParam<SlerpCase> {};

TEST_P(Vector3Slerp, FollowsTheArcAndInterpolatesLength) {
    const auto& c = GetParam();
    const Vector3 r = Vector3::Slerp(c.a, c.b, c.t);
    EXPECT_NEAR(r.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(r.z, c.expected.z, 1e-4f);
}

// Sine and cosine of 45 degrees, the components of a unit vector halfway between two axes.
const float kHalfSqrt2 = std::sqrt(0.5f);

// In the second case the length at t = 0.5 is (1 + 3) / 2 = 2, spread over x and z. t = 1.5 is
// clamped to 1 and gives b. The last two have no arc to follow, one for equal directions and one
// for a zero vector, and come out as a plain linear blend.
INSTANTIATE_TEST_SUITE_P(
    Midpoints, Vector3Slerp,
    ::testing::Values(SlerpCase{{1, 0, 0}, {0, 1, 0}, 0.5f, {kHalfSqrt2, kHalfSqrt2, 0}},
                      // Length goes from 1 to 3 linearly while the direction turns.
                      SlerpCase{{1, 0, 0}, {0, 0, 3}, 0.5f, {2 * kHalfSqrt2, 0, 2 * kHalfSqrt2}},
                      SlerpCase{{1, 0, 0}, {0, 1, 0}, 1.5f, {0, 1, 0}},
                      SlerpCase{{2, 0, 0}, {4, 0, 0}, 0.5f, {3, 0, 0}},
                      SlerpCase{{0, 0, 0}, {0, 2, 0}, 0.5f, {0, 1, 0}}));

// Opposite vectors have a zero cross product and so no single plane to turn in. The test therefore
// fixes only the length and the 90 degree angle of the midpoint, and leaves open which way it
// turns.
TEST(Vector3Slerp, OppositeDirectionsStillTurnAtConstantLength) {
    const Vector3 mid = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(mid, {1, 0, 0}), 90.0f, 1e-3f);
}

TEST(Vector3Geometry, ProjectionsReflectionAndCross) {
    // The length of the second vector cancels out: the dot product 8 over the squared length 4
    // gives 2, and 2 times {0, 2, 0} is {0, 4, 0}.
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), Vector3(3, 0, 5));
    // A zero normal describes no plane, so the vector comes back whole, just as projecting onto
    // zero gives zero instead of a division by zero.
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::zero()), Vector3(3, 4, 5));
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 4, 3}), Vector3(1, 4, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {2, 4, 3}), Vector3(2, 5, 3));
}

TEST(Vector3Movement, MoveTowardsAndClampMagnitude) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), Vector3(1, 0, 0));
    // A negative step moves away from the target.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, -2), Vector3(-2, 0, 0));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 6, 8}, 5), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0.6f, 0.8f}, 5), Vector3(0, 0.6f, 0.8f));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 4), Vector2(0, 4));
    EXPECT_EQ(Vector2::ClampMagnitude({6, 8}, 5), Vector2(3, 4));
}

TEST(Vector3SmoothDamp, ConvergesWithoutOvershoot) {
    Vector3 position(0, 0, 0);
    Vector3 velocity;
    const Vector3 target(10, 0, 0);
    float previous = 0;
    for (int i = 0; i < 200; ++i) {
        // 200 steps of 1/60 s are about 3.3 s, eleven times the smoothing time of 0.3 s, enough to
        // come within 0.01 of the target. The same velocity goes into each call, as the motion
        // builds on the speed of the step before.
        position = Vector3::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        // ASSERT ends the test at the first bad step; the two checks together say that x never
        // passes the target and never goes back.
        ASSERT_LE(position.x, 10.0f);
        ASSERT_GE(position.x, previous);
        previous = position.x;
    }
    EXPECT_NEAR(position.x, 10.0f, 1e-2f);
}

TEST(Vector3SmoothDamp, RespectsMaxSpeed) {
    Vector3 velocity;
    // With 100 units to go, the speed limit decides the step: 1 unit per second for 0.1 s allows
    // 0.1 units.
    const Vector3 next = Vector3::SmoothDamp({0, 0, 0}, {100, 0, 0}, velocity, 0.1f, 1.0f, 0.1f);
    EXPECT_LE(next.x, 0.1f + 1e-4f);  // at most maxSpeed * deltaTime
    EXPECT_GT(next.x, 0.0f);
}

TEST(VectorIndex, ReadsWritesAndRejectsOutOfRange) {
    Vector3 v(1, 2, 3);
    v[2] = 9;
    EXPECT_FLOAT_EQ(v[0], 1);
    EXPECT_FLOAT_EQ(v.z, 9);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    Vector2 w(4, 5);
    EXPECT_FLOAT_EQ(w[1], 5);
    EXPECT_THROW(w[2], std::out_of_range);
    const Vector4 q(1, 2, 3, 4);
    EXPECT_FLOAT_EQ(q[3], 4);
    EXPECT_THROW(q[4], std::out_of_range);
}

// These conversions are implicit, so a vector can change size on assignment without a cast and
// silently lose or gain a component.
TEST(VectorConversion, DropsOrZeroesComponents) {
    const Vector3 v3 = Vector2(1, 2);
    EXPECT_FLOAT_EQ(v3.z, 0.0f);
    const Vector2 v2 = Vector3(4, 5, 6);
    EXPECT_FLOAT_EQ(v2.x, 4.0f);
    EXPECT_FLOAT_EQ(v2.y, 5.0f);
    const Vector4 v4 = Vector3(1, 2, 3);
    EXPECT_FLOAT_EQ(v4.w, 0.0f);
    const Vector3 back = Vector4(7, 8, 9, 10);
    EXPECT_FLOAT_EQ(back.z, 9.0f);
}

struct TextCase {
    Vector3 v;
    const char* format;  // nullptr: default text
    const char* expected;
};

class VectorText : public ::testing::TestWithParam<TextCase> {};

TEST_P(VectorText, FormatsEachComponent) {
    const auto& c = GetParam();
    EXPECT_EQ(c.format ? c.v.ToString(c.format) : c.v.ToString(), c.expected);
}

// Ties round away from zero: 0.125 gives 0.13 and -2.5 gives -3. -1.005f is no tie, since the
// nearest float is slightly closer to zero, hence -1.00. A carry may add a digit, as from 9.995 to
// 10.0, and -0.004 loses its minus sign once it rounds to zero.
INSTANTIATE_TEST_SUITE_P(
    Forms, VectorText,
    ::testing::Values(TextCase{{1, 2.5f, 0}, nullptr, "(1.00, 2.50, 0.00)"},
                      TextCase{{-1.005f, 0.125f, 1234.5f}, nullptr, "(-1.00, 0.13, 1234.50)"},
                      TextCase{{0.125f, 2.5f, -2.5f}, "F0", "(0, 3, -3)"},
                      TextCase{{1, 2.5f, 0}, "F3", "(1.000, 2.500, 0.000)"},
                      TextCase{{1234567.0f, -1000, 12}, "N0", "(1,234,567, -1,000, 12)"},
                      TextCase{{0.1f, 2, -0.5f}, "", "(0.1, 2, -0.5)"},
                      TextCase{{9.995f, 99.5f, 0}, "F1", "(10.0, 99.5, 0.0)"},
                      TextCase{{1.25f, 3, -0.004f}, "0.0#", "(1.25, 3.0, 0.0)"},
                      // A malformed format is written as it stands, never thrown.
                      TextCase{{1, 2, 3}, "F123", "(F123, F123, F123)"}));

TEST(VectorText, OtherDimensions) {
    EXPECT_EQ(Vector2(1, -2.25f).ToString(), "(1.00, -2.25)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)");
    EXPECT_EQ(Vector2(0.5f, 1).ToString("F1"), "(0.5, 1.0)");
}

}  // namespace
