/*
 * Pins rotation and matrix conventions: axis directions, Euler order, multiplication order and
 * storage layout. Most rotation checks compare the effect on vectors or allow for sign, because q
 * and -q turn a vector alike. Tables cover Euler read-back, look rotations and slerp, and plain
 * tests cover the rest. The matrix tests build on the quaternion ones by taking rotations from
 * Euler, so a failure there can begin in the quaternion code.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

using namespace Engine;

namespace {

// The tolerance is absolute and per component. Five decimals in the message keep small misses
// visible.
void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString("F5");
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString("F5");
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString("F5");
}

// Same rotation: q and -q both count.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // For unit quaternions the dot is the cosine of half the angle between them, so this limit
    // lets through turns up to about half a degree apart.
    EXPECT_GT(std::fabs(Quaternion::Dot(a, b)), 1.0f - 1e-5f) << a.ToString() << " vs " << b.ToString();
}

TEST(QuaternionEuler, AppliesZThenXThenY) {
    const Quaternion q = Quaternion::Euler(30, 40, 50);
    // A product applies its rightmost factor first, so z stands last and y first.
    const Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) *
                                Quaternion::AngleAxis(30, Vector3::right()) *
                                Quaternion::AngleAxis(50, Vector3::forward());
    ExpectSameRotation(q, composed);
    // Yaw of 90 turns forward into right (y-up, left-handed).
    ExpectVectorNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), 1e-6f);
    // Pitch of 90 turns forward into down.
    ExpectVectorNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down(), 1e-6f);
    // Roll of 90 turns right into up.
    ExpectVectorNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up(), 1e-6f);
}

// Angles are in degrees, x, y, z. The second vector is what comes back, which may differ from the
// input and still be the same turn.
struct EulerCase {
    Vector3 input;
    Vector3 readBack;
};

class QuaternionEulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(QuaternionEulerRoundTrip, ReadsBackInZeroTo360) {
    const auto& c = GetParam();
    const Quaternion q = Quaternion::Euler(c.input);
    const Vector3 e = q.eulerAngles();
    // The range is half open: a full turn must come back as 0, never 360.
    for (float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    ExpectVectorNear(e, c.readBack, 2e-3f);
    // Whatever the read-back angles, they must describe the same rotation.
    ExpectSameRotation(Quaternion::Euler(e), q);
}

// Looking straight down (x = 90) y and z turn about the same line, so just y - z survives: 30 - 20
// = 10. At x = -90 it is y + z: 30 + 20 = 50. Reading back with z = 0 makes the answer unique.
INSTANTIATE_TEST_SUITE_P(
    Angles, QuaternionEulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{-10, 0, 0}, {350, 0, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                      EulerCase{{45, 370, -30}, {45, 10, 330}}, EulerCase{{80, 200, 10}, {80, 200, 10}},
                      // x beyond 90 is read back as the equivalent with x in [-90, 90].
                      EulerCase{{100, 0, 0}, {80, 180, 180}},
                      // Gimbal cases: at the poles z folds into y.
                      EulerCase{{90, 30, 0}, {90, 30, 0}}, EulerCase{{90, 30, 20}, {90, 10, 0}},
                      EulerCase{{-90, 30, 20}, {270, 50, 0}}, EulerCase{{270, 0, 45}, {270, 45, 0}}));

TEST(QuaternionAngleAxis, RoundTripsThroughToAngleAxis) {
    // The axis has length 2 and must be normalised first, or the quaternion would not be of unit
    // length.
    const Quaternion q = Quaternion::AngleAxis(120, Vector3(0, 2, 0));
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    ExpectVectorNear(axis, Vector3::up(), 1e-5f);
    // No turn has no axis of its own, yet a unit vector must be returned so that callers can use
    // it without a check.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 0.0f, 1e-4f);
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-5f);
    // A zero axis can't be normalised and yields no rotation.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}

struct LookCase {
    Vector3 forward;
    Vector3 up;
    Quaternion expected;
};

class QuaternionLookRotation : public ::testing::TestWithParam<LookCase> {};

TEST_P(QuaternionLookRotation, PointsForwardAlongTheDirection) {
    const auto& c = GetParam();
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    ExpectSameRotation(q, c.expected);
    // Forward is normalised for the comparison, as a rotation keeps length. A zero direction has
    // nothing to point along, so the expected quaternion alone is checked.
    if (c.forward.sqrMagnitude() > 0) ExpectVectorNear(q * Vector3::forward(), c.forward.normalized(), 1e-5f);
}

// Sine and cosine of 45 degrees, the half angle of a quarter turn.
const float kH = std::sqrt(0.5f);

// +z to +x is 90 degrees about y, so y = sin 45 and w = cos 45. A zero forward gives identity.
INSTANTIATE_TEST_SUITE_P(
    Directions, QuaternionLookRotation,
    ::testing::Values(LookCase{{0, 0, 1}, {0, 1, 0}, {0, 0, 0, 1}},
                      LookCase{{1, 0, 0}, {0, 1, 0}, {0, kH, 0, kH}},
                      LookCase{{0, 0, -5}, {0, 1, 0}, {0, 1, 0, 0}},
                      // Up given upside down rolls the result half a turn.
                      LookCase{{0, 0, 1}, {0, -1, 0}, {0, 0, 1, 0}},
                      // Forward parallel to up: shortest turn from +z.
                      LookCase{{0, 1, 0}, {0, 1, 0}, {-kH, 0, 0, kH}},
                      LookCase{{0, -1, 0}, {0, 1, 0}, {kH, 0, 0, kH}},
                      LookCase{{0, 0, 0}, {0, 1, 0}, {0, 0, 0, 1}}));

TEST(QuaternionLookRotation, KeepsUpInThePlaneOfForwardAndUp) {
    const Vector3 forward(1, 1, 1);
    const Quaternion q = Quaternion::LookRotation(forward);
    // Aiming forward leaves the roll open. These checks fix it: up is perpendicular to forward and
    // leans to world up, and right stays level.
    const Vector3 up = q * Vector3::up();
    EXPECT_NEAR(Vector3::Dot(up, forward.normalized()), 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);
}

TEST(QuaternionFromTo, RotatesFromOntoTo) {
    // The second pair has lengths other than 1. Opposite pairs have a zero cross product, so the
    // turn axis must come from elsewhere; any perpendicular one will do, hence checks on the
    // result and not on q itself.
    const Vector3 cases[][2] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 2}, {3, 0, 3}}, {{1, 0, 0}, {-1, 0, 0}},
                                {{0, 1, 0}, {0, -1, 0}}, {{1, 2, 3}, {1, 2, 3}}};
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c[0], c[1]);
        ExpectVectorNear(q * c[0].normalized(), c[1].normalized(), 1e-5f);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

TEST(QuaternionCompose, InverseUndoesAndOrderMatters) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 5, 70);
    // Passes on rounded products because quaternion equality is approximate.
    EXPECT_EQ(a * Quaternion::Inverse(a), Quaternion::identity());
    const Vector3 v(1, 2, 3);
    // b acts first, then a, the same order as nested calls.
    ExpectVectorNear((a * b) * v, a * (b * v), 1e-5f);
    EXPECT_FALSE(a * b == b * a);
}

struct SlerpCase {
    Quaternion a;
    Quaternion b;
    float t;
    float angleFromA;  // degrees
};

class QuaternionSlerp : public ::testing::TestWithParam<SlerpCase> {};

TEST_P(QuaternionSlerp, MovesAtConstantAngularRate) {
    const auto& c = GetParam();
    const Quaternion r = Quaternion::Slerp(c.a, c.b, c.t);
    EXPECT_NEAR(Quaternion::Angle(c.a, r), c.angleFromA, 1e-2f);
    EXPECT_NEAR(Quaternion::Dot(r, r), 1.0f, 1e-5f);
}

// 0.25 of 90 degrees is 22.5. t is clamped, so 2 ends at 90 and -1 at 0. From roll 10 to 170 is
// 160 degrees, half of which is 80.
INSTANTIATE_TEST_SUITE_P(
    Midpoints, QuaternionSlerp,
    ::testing::Values(SlerpCase{{0, 0, 0, 1}, Quaternion::Euler(0, 90, 0), 0.5f, 45.0f},
                      SlerpCase{{0, 0, 0, 1}, Quaternion::Euler(0, 90, 0), 0.25f, 22.5f},
                      SlerpCase{{0, 0, 0, 1}, Quaternion::Euler(0, 90, 0), 2.0f, 90.0f},
                      SlerpCase{{0, 0, 0, 1}, Quaternion::Euler(0, 90, 0), -1.0f, 0.0f},
                      // The far representation of the same target still takes the short way.
                      SlerpCase{{0, 0, 0, 1}, {0, -kH, 0, -kH}, 0.5f, 45.0f},
                      SlerpCase{Quaternion::Euler(0, 0, 10), Quaternion::Euler(0, 0, 170), 0.5f, 80.0f}));

TEST(QuaternionSlerp, UnclampedExtrapolatesAndLerpStaysOnTheShortWay) {
    const Quaternion b = Quaternion::Euler(0, 40, 0);
    EXPECT_NEAR(Quaternion::SlerpUnclamped(Quaternion::identity(), b, 2.0f).eulerAngles().y, 80.0f, 1e-2f);
    // The target is negated on purpose. Blending without flipping the sign would land about 160
    // degrees away instead of 20.
    const Quaternion mid = Quaternion::Lerp(Quaternion::identity(), {-b.x, -b.y, -b.z, -b.w}, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), mid), 20.0f, 0.5f);
}

TEST(QuaternionRotateTowards, StepsByAtMostTheDelta) {
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(),
                                  Quaternion::RotateTowards(Quaternion::identity(), to, 30)),
                30.0f, 1e-2f);
    // The step exceeds the 90 degrees left, so it stops on the target.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity(), to, 200), to);
}

TEST(QuaternionEquality, IsDotBasedApproximate) {
    const Quaternion q = Quaternion::Euler(0, 30, 0);
    // 0.01 degrees moves the dot by about 4e-9, below float resolution near 1. Half a degree moves
    // it by about 1e-5, which must count as different.
    EXPECT_TRUE(q == Quaternion::Euler(0, 30.01f, 0));
    EXPECT_FALSE(q == Quaternion::Euler(0, 30.5f, 0));
    EXPECT_FLOAT_EQ(Quaternion::Angle(q, Quaternion::Euler(0, 30.01f, 0)), 0.0f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 31, 0)), 1.0f, 0.05f);
}

TEST(QuaternionNormalize, ScalesToUnitOrIdentity) {
    // The length is 5, giving 3/5 and 4/5. A zero quaternion has no direction, so identity
    // replaces the division by zero.
    const Quaternion n = Quaternion::Normalize({0, 0, 3, 4});
    EXPECT_FLOAT_EQ(n.z, 0.6f);
    EXPECT_FLOAT_EQ(n.w, 0.8f);
    const Quaternion z = Quaternion::Normalize({0, 0, 0, 0});
    EXPECT_FLOAT_EQ(z.w, 1.0f);
}

TEST(QuaternionText, HasFiveDecimals) {
    EXPECT_EQ(Quaternion::identity().ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
    // 0.125 is exact in binary, so this pins a tie rounding away from zero: printf would normally
    // write 0.12.
    EXPECT_EQ(Quaternion(0.5f, -0.25f, 0, 0.125f).ToString("F2"), "(0.50, -0.25, 0.00, 0.13)");
}

TEST(Matrix4x4Trs, MatchesScaleThenRotateThenTranslate) {
    const Vector3 t(1, 2, 3);
    const Quaternion r = Quaternion::Euler(20, 50, -10);
    const Vector3 s(2, 3, 0.5f);
    const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    const Vector3 p(0.3f, -1, 4);
    // The expected value is built by hand in the same order: scale, rotate, translate.
    // MultiplyVector below leaves the translation out.
    ExpectVectorNear(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(p, s), 1e-5f);
    ExpectVectorNear(m.MultiplyPoint(p), t + r * Vector3::Scale(p, s), 1e-5f);
    ExpectVectorNear(m.MultiplyVector(p), r * Vector3::Scale(p, s), 1e-5f);
    const Matrix4x4 composed = Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s);
    // Compares all 16 entries, which catches errors that a single test point could miss.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed[i], m[i], 1e-5f) << i;
    // Column 3 is the translation.
    EXPECT_FLOAT_EQ(m.GetColumn(3).x, 1);
    EXPECT_FLOAT_EQ(m(1, 3), 2);
    EXPECT_FLOAT_EQ(m.GetRow(2).w, 3);
}

TEST(Matrix4x4Inverse, UndoesTheTransformAndIsZeroWhenSingular) {
    const Matrix4x4 m = Matrix4x4::TRS({4, -2, 7}, Quaternion::Euler(10, 80, 30), {1, 2, 4});
    const Matrix4x4 inv = m.inverse();
    const Matrix4x4 product = m * inv;
    const Matrix4x4 id = Matrix4x4::identity();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], id[i], 1e-5f) << i;
    // The determinant is the product of the scales, 1*2*4 = 8, since rotation contributes 1 and
    // translation nothing.
    EXPECT_NEAR(m.determinant(), 8.0f, 1e-4f);
    // Flattening y can't be undone, so the inverse is the zero matrix and callers can test for it.
    const Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
    EXPECT_FLOAT_EQ(singular.determinant(), 0.0f);
    EXPECT_EQ(singular.inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4Layout, IsColumnMajorAndTransposes) {
    Matrix4x4 m;
    m(0, 1) = 5;  // row 0, column 1
    // The flat index is row + 4 * column, so (0, 1) is 4; transposed it becomes (1, 0), index 1.
    EXPECT_FLOAT_EQ(m[4], 5);
    EXPECT_FLOAT_EQ(m.transpose()(1, 0), 5);
    EXPECT_FLOAT_EQ(m.transpose()[1], 5);
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_THROW(m[16], std::out_of_range);
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
    // Perspective: w != 1 divides the point.
    Matrix4x4 p = Matrix4x4::identity();
    // Sets the w of a transformed point to 2, and MultiplyPoint halves the result.
    // MultiplyPoint3x4 skips the division, so it suits matrices whose last row is (0, 0, 0, 1).
    p(3, 3) = 2;
    ExpectVectorNear(p.MultiplyPoint({2, 4, 6}), {1, 2, 3}, 1e-6f);
    ExpectVectorNear(p.MultiplyPoint3x4({2, 4, 6}), {2, 4, 6}, 1e-6f);
    // With w = 1 the vector takes up the translation.
    const Vector4 v = Matrix4x4::Translate({1, 1, 1}) * Vector4(1, 2, 3, 1);
    EXPECT_EQ(v, Vector4(2, 3, 4, 1));
}

}  // namespace
