/*
 * Exercises geometry on points, segments, triangles, rectangles and boxes, along with integer
 * rounding and big integer scaling. The shapes are small and aligned to the axes, so that expected
 * values can be worked out by hand and the edge cases stand out: zero lengths, touching edges,
 * inverted sizes and empty lists. Results that come back through reference parameters are checked
 * on failure as well, since callers may read them then. Where a function lists corners, cells or
 * planes, the order of the list is part of what is checked.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "foundation/math/Math3DUtils.h"
#include "foundation/math/MathExtensions.h"
#include "platform/math/Random.h"
#include "platform/runtime/BigInteger.h"

using Engine::Bounds;
using Engine::BoundsInt;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Engine::Vector3Int;
using Tolvane::Math3DUtils;
using Tolvane::MathExtensions;
using ToIntType = Tolvane::MathExtensions::ToIntType;

namespace {

// The tolerance absorbs float rounding per component; it is not a limit on the distance between
// the points.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Math3DUtils, CatmullRomPassesThroughTheMiddlePoints) {
    const Vector3 p0(-1, 0, 0), p1(0, 0, 0), p2(1, 0, 0), p3(2, 0, 0);
    // The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents.
    ExpectNear(Math3DUtils::GetCatmullRomPosition(0, p0, p1, p2, p3), p1);
    ExpectNear(Math3DUtils::GetCatmullRomPosition(1, p0, p1, p2, p3), p2);
    ExpectNear(Math3DUtils::GetCatmullRomPosition(0.5f, p0, p1, p2, p3), {0.5f, 0, 0});
    // A bent span: at t = 0.5 the point is (-p0 + 9 p1 + 9 p2 - p3) / 16 per component.
    const Vector3 q0(0, 0, 0), q1(1, 2, 0), q2(3, 2, 1), q3(4, 0, 1);
    // For x this is (-0 + 9 * 1 + 9 * 3 - 4) / 16 = 2, and for y (18 + 18) / 16 = 2.25.
    ExpectNear(Math3DUtils::GetCatmullRomPosition(0.5f, q0, q1, q2, q3), {2.0f, 2.25f, 0.5f});
    // t is not clamped: the cubic extrapolates beyond p2 for collinear, evenly spaced points.
    ExpectNear(Math3DUtils::GetCatmullRomPosition(2, p0, p1, p2, p3), {2, 0, 0});
}

TEST(Math3DUtils, SegmentShortestPathTable) {
    struct Case {
        Vector3 s1a, s1b, s2a, s2b;
        // The function returns the squared distance, so segments 2 apart give 4. r1 and r2 are the
        // positions of the closest points as fractions from the a end to the b end of each
        // segment.
        float squared, r1, r2;
    };
    const Case cases[] = {
        // Crossing at the middle of both.
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, 0, 0.5f, 0.5f},
        // Parallel, side by side, one apart: the pair is taken at s1a's end.
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, 1, 0, 0},
        // Skew segments passing 2 apart in z.
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, 2}, {0, 1, 2}, 4, 0.5f, 0.5f},
        // Closest points at the ends of both segments.
        {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {3, 4, 0}, 4, 1, 0},
        // A zero-length first segment.
        {{0, 2, 0}, {0, 2, 0}, {-1, 0, 0}, {1, 0, 0}, 4, 0, 0.5f},
    };
    for (const auto& c : cases) {
        // Starts outside the valid range of 0 to 1, so an output that is never written fails the
        // checks below.
        float r1 = -1, r2 = -1;
        EXPECT_NEAR(Math3DUtils::LineSegmentShortestPath(c.s1a, c.s1b, c.s2a, c.s2b, r1, r2), c.squared, 1e-5f)
            << c.s1a.ToString() << c.s2a.ToString();
        EXPECT_NEAR(r1, c.r1, 1e-5f);
        EXPECT_NEAR(r2, c.r2, 1e-5f);
        // The near checks would accept a fraction slightly below 0 or above 1; these bounds do
        // not.
        EXPECT_GE(r1, 0.0f);
        EXPECT_LE(r1, 1.0f);
        EXPECT_GE(r2, 0.0f);
        EXPECT_LE(r2, 1.0f);
    }
}

TEST(Math3DUtils, ProjectionsOnSegmentsAndLines) {
    Vector3 proj;
    float factor = 0;
    // The factor is the position along the segment, 0 at the start and 1 at the end. The end
    // itself still counts as on the segment.
    EXPECT_TRUE(Math3DUtils::ProjectPointOnSegment({2, 1, 0}, {0, 0, 0}, {2, 0, 0}, proj, factor));
    ExpectNear(proj, {2, 0, 0});
    EXPECT_FLOAT_EQ(factor, 1.0f);
    // 3 / 2 = 1.5 lies past the end. The projection and factor are still written and not clamped,
    // as the next call shows with x = -1.
    EXPECT_FALSE(Math3DUtils::ProjectPointOnSegment({3, 0, 0}, {0, 0, 0}, {2, 0, 0}, proj, factor));
    EXPECT_FLOAT_EQ(factor, 1.5f);
    EXPECT_FALSE(Math3DUtils::ProjectPointOnSegment({-1, 5, 0}, {0, 0, 0}, {2, 0, 0}, proj, factor));
    EXPECT_FLOAT_EQ(factor, -0.5f);
    ExpectNear(proj, {-1, 0, 0});
    // With both ends equal there is no direction to project on: the point falls back to the start,
    // the factor is NaN and the result is false.
    EXPECT_FALSE(Math3DUtils::ProjectPointOnSegment({1, 1, 1}, {4, 4, 4}, {4, 4, 4}, proj, factor));
    ExpectNear(proj, {4, 4, 4});
    EXPECT_TRUE(std::isnan(factor));
    // Shorter than 1e-5 but not empty: the normal is zero, so the projection stays at sA.
    EXPECT_TRUE(Math3DUtils::ProjectPointOnSegment({1, 1, 1}, {0, 0, 0}, {1e-6f, 0, 0}, proj, factor));
    EXPECT_EQ(factor, 0.0f);

    // The third argument is a direction, not a second point. A zero direction collapses the line
    // to its base point.
    ExpectNear(Math3DUtils::ProjectPointOnLine({3, 4, 0}, {1, 1, 1}, {0, 0, 0}), {1, 1, 1});
    // The direction has length 2 and the result is still the true foot of the perpendicular, so
    // callers need not normalise it.
    ExpectNear(Math3DUtils::ProjectPointOnLine({3, 4, 0}, {0, 0, 0}, {2, 0, 0}), {3, 0, 0});
    // The vector runs from the point to the line, here from (3, 4, 0) down to (3, 0, 0).
    ExpectNear(Math3DUtils::PointToLine({3, 4, 0}, {0, 0, 0}, {2, 0, 0}), {0, -4, 0});
}

TEST(Math3DUtils, BarycentricTable) {
    const Vector3 a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    struct Case {
        Vector3 p;
        float u, v, w;
        bool inside;
    };
    // u, v and w are the weights of a, b and c and add up to 1 in these rows. (0.5, 0.5, 0) is
    // 0.25 * b + 0.25 * c with the rest on a. A point on an edge, with a weight of 0, is inside; a
    // negative weight means outside.
    const Case cases[] = {
        {a, 1, 0, 0, true},
        {{1, 1, 0}, 0, 0.5f, 0.5f, true},
        {{0.5f, 0.5f, 0}, 0.5f, 0.25f, 0.25f, true},
        {{2, 2, 0}, -1, 1, 1, false},
        {{0.5f, 0.5f, 7}, 0.5f, 0.25f, 0.25f, true},  // off the plane: its projection counts
    };
    for (const auto& k : cases) {
        float u = 0, v = 0, w = 0;
        EXPECT_EQ(Math3DUtils::Barycentric(k.p, a, b, c, u, v, w), k.inside) << k.p.ToString();
        EXPECT_NEAR(u, k.u, 1e-6f);
        EXPECT_NEAR(v, k.v, 1e-6f);
        EXPECT_NEAR(w, k.w, 1e-6f);
        // The triangle lies in the plane z = 0, so the round trip restores x and y and drops the
        // height, as for the row with z = 7.
        ExpectNear(Math3DUtils::InverseBarycentric(a, b, c, u, v, w), {k.p.x, k.p.y, 0});
    }
    float u = 0, v = 0, w = 0;
    // The three corners lie on one line, so the triangle has no area to divide by.
    EXPECT_FALSE(Math3DUtils::Barycentric({1, 0, 0}, a, b, {4, 0, 0}, u, v, w));  // degenerate
}

TEST(Math3DUtils, BoxesAndPointLists) {
    EXPECT_EQ(Math3DUtils::UnionBounds(std::vector<Bounds>{}), Bounds());
    const Bounds one({5, 5, 5}, {2, 2, 2});
    // A single box must come back unchanged; starting the union from a default box would pull the
    // origin in.
    EXPECT_EQ(Math3DUtils::UnionBounds(std::vector<Bounds>{one}), one);
    // Boxes are built from centre and size: the first covers x from 4 to 6 and the second from 9
    // to 11, hence 4 to 11 together.
    const Bounds merged = Math3DUtils::UnionBounds(std::vector<Bounds>{one, Bounds({10, 5, 5}, {2, 4, 2})});
    ExpectNear(merged.min(), {4, 3, 4});
    ExpectNear(merged.max(), {11, 7, 6});

    EXPECT_EQ(Math3DUtils::GetBounds(std::vector<Vector3Int>{}), BoundsInt());
    // Integer boxes are built from the minimum corner and the size. One point gives size 0, so the
    // maximum is the largest coordinate itself and not one past it.
    EXPECT_EQ(Math3DUtils::GetBounds(std::vector<Vector3Int>{{1, 2, 3}}), BoundsInt({1, 2, 3}, {0, 0, 0}));
    EXPECT_EQ(Math3DUtils::GetBounds(std::vector<Vector3Int>{{1, 5, 3}, {-2, 2, 4}}), BoundsInt({-2, 2, 3}, {3, 3, 1}));
    const Bounds fromPoints = Math3DUtils::GetBounds(std::vector<Vector3>{{0, 0, 0}, {2, 4, -2}});
    ExpectNear(fromPoints.center, {1, 2, -1});
    ExpectNear(fromPoints.size(), {2, 4, 2});
    // An empty list averages to zero instead of dividing by a count of 0.
    ExpectNear(Math3DUtils::AverageVectors({}), {0, 0, 0});
    ExpectNear(Math3DUtils::AverageVectors({{1, 2, 3}, {3, 4, 5}}), {2, 3, 4});
}

TEST(Math3DUtils, TrianglesIntersectionsAndForwardProjection) {
    const Vector3 t1(0, 5, 0), t2(4, -3, 0), t3(0, 1, 4);
    // In x and z the triangle is (0, 0), (4, 0), (0, 4). (1, 1) lies inside, while (3, 3) is
    // beyond the slanted side, where x + z = 4.
    EXPECT_TRUE(Math3DUtils::IsInTriangle({1, 100, 1}, t1, t2, t3));  // y plays no part
    EXPECT_FALSE(Math3DUtils::IsInTriangle({3, 0, 3}, t1, t2, t3));

    Vector3 hit(9, 9, 9);
    EXPECT_TRUE(Math3DUtils::LineSegmentApproxIntersect({-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, hit));
    ExpectNear(hit, {0, 0, 0});
    EXPECT_FALSE(Math3DUtils::LineSegmentApproxIntersect({-1, 0, 0}, {1, 0, 0}, {5, -1, 0}, {5, 1, 0}, hit));
    ExpectNear(hit, {0, 0, 0});
    // The output already holds zeros from the call above, so it is reset to show that this failing
    // call writes them itself.
    hit = {9, 9, 9};
    EXPECT_FALSE(Math3DUtils::LineSegmentApproxIntersect({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, hit));  // parallel
    ExpectNear(hit, {0, 0, 0});

    // Only the direction of the second vector matters: its length of 2 does not scale the result.
    ExpectNear(Math3DUtils::ProjectForward({1, 1, 0}, {2, 0, 0}), {1, 0, 0});
    // The vector points against the forward direction, so nothing is left instead of a backward
    // projection.
    EXPECT_LT(Math3DUtils::ProjectForward({-1, 1, 0}, {1, 0, 0}).magnitude(), 1e-6f);
}

TEST(MathExtensions, VectorOperations) {
    EXPECT_EQ(MathExtensions::Flat({1, 2, 3}), Vector3(1, 0, 3));
    EXPECT_EQ(MathExtensions::Mult(Vector3(1, 2, 3), 2, 3, 4), Vector3(2, 6, 12));
    EXPECT_EQ(MathExtensions::Mult(Vector2(1, 2), 1, -1), Vector2(1, -2));
    EXPECT_EQ(MathExtensions::Mult(Vector3(1, 2, 3), Vector3(3, 2, 1)), Vector3(3, 4, 3));
    EXPECT_EQ(MathExtensions::Divide(Vector3(1, 4, 9), Vector3(1, 2, 3)), Vector3(1, 2, 3));
    // Division by zero is not caught; it follows float rules and yields an infinity.
    EXPECT_TRUE(std::isinf(MathExtensions::Divide(Vector3(1, 1, 1), Vector3(0, 1, 1)).x));
    EXPECT_EQ(MathExtensions::Divide(Vector2(3, 4), 3, 2), Vector2(1, 2));
    EXPECT_EQ(MathExtensions::Clamp(Vector3(-5, 5, 0.5f), Vector3(0, 0, 0), Vector3(1, 1, 1)), Vector3(0, 1, 0.5f));
    EXPECT_EQ(MathExtensions::Clamp(Vector2(-5, 5), Vector2(2, 0), Vector2(1, 1)), Vector2(2, 1));  // min wins
    EXPECT_EQ(MathExtensions::Abs(Vector3(-1, 2, -3)), Vector3(1, 2, 3));
    // The test for zero has a tolerance: 1e-6 passes, while 1e-4 below does not.
    EXPECT_TRUE(MathExtensions::IsZero(Vector3(1e-6f, 0, 0)));
    EXPECT_FALSE(MathExtensions::IsZero(Vector2(1e-4f, 0)));
    EXPECT_EQ(MathExtensions::Average(Vector2(1, 2)), 1.5f);
    EXPECT_EQ(MathExtensions::Average(Vector3(1, 2, 3)), 2.0f);
}

TEST(MathExtensions, RoundingToIntegerVectors) {
    // Halves go to the nearest even number, so 2.5 becomes 2 but 3.5 becomes 4. Rounding halves
    // away from zero would give 3 and -3 for the outer components.
    EXPECT_EQ(MathExtensions::Rounded(Vector3(2.5f, 3.5f, -2.5f)), Vector3Int(2, 4, -2));
    EXPECT_EQ(MathExtensions::Floored(Vector3(-0.5f, 1.9f, 0)), Vector3Int(-1, 1, 0));
    EXPECT_EQ(MathExtensions::Ceiled(Vector2(-0.5f, 1.1f)), Vector2Int(0, 2));
    // An unknown mode falls back to rounding, again with 2.5 going to 2.
    EXPECT_EQ(MathExtensions::ToInt(Vector2(2.5f, 0.4f), static_cast<ToIntType>(7)), Vector2Int(2, 0));
    EXPECT_EQ(MathExtensions::ToInt(Vector3(2.5f, 0.4f, 0), ToIntType::Ceiled), Vector3Int(3, 1, 0));
    // C++ leaves the conversion of NaN or an out-of-range float to int undefined, so fixed results
    // are required: 0 for NaN and the nearest int limit for values too large or too small.
    EXPECT_EQ(MathExtensions::Rounded(Vector2(NAN, INFINITY)), Vector2Int(0, INT_MAX));
    EXPECT_EQ(MathExtensions::Floored(Vector3(-1e30f, 1e30f, 0)), Vector3Int(INT_MIN, INT_MAX, 0));
    // The first mode applies to the position and the second to the size: (0.5, 1.5) is floored to
    // (0, 1) and (2.2, 2.7) is raised to (3, 3).
    EXPECT_EQ(MathExtensions::ToRectInt(Rect(0.5f, 1.5f, 2.2f, 2.7f), ToIntType::Floored, ToIntType::Ceiled),
              Engine::RectInt(0, 1, 3, 3));
}

TEST(MathExtensions, MatrixPositionAndScale) {
    // After the quarter turn about y the diagonal holds about 0, 3, 0, so the scale cannot simply
    // be read from there.
    const auto m = Engine::Matrix4x4::TRS({1, 2, 3}, Engine::Quaternion::Euler(0, 90, 0), {2, 3, 4});
    ExpectNear(MathExtensions::Position(m), {1, 2, 3});
    ExpectNear(MathExtensions::Scale(m), {2, 3, 4});
}

TEST(MathExtensions, RectangleOperations) {
    // The corners go round the rectangle from the minimum, first up along y, so neighbours in the
    // array share an edge.
    const auto corners = MathExtensions::GetCorners(Rect(0, 0, 2, 1));
    EXPECT_EQ(corners[0], Vector2(0, 0));
    EXPECT_EQ(corners[1], Vector2(0, 1));
    EXPECT_EQ(corners[2], Vector2(2, 1));
    EXPECT_EQ(corners[3], Vector2(2, 0));

    const Rect r(0, 0, 10, 10);
    // Containment is strict for rectangles: shared edges do not count, so a rectangle does not
    // contain itself.
    EXPECT_FALSE(MathExtensions::Contains(r, r));
    EXPECT_TRUE(MathExtensions::Contains(r, Rect(1, 1, 2, 2)));
    EXPECT_FALSE(MathExtensions::Contains(r, Rect(8, 8, 2, 1)));  // touches the right edge
    EXPECT_EQ(MathExtensions::InnerLerp(r, 0, 0, 1, 1), r);
    EXPECT_EQ(MathExtensions::InnerLerp(r, -1, -1, 2, 2), r);
    // The fractions are ordered x min, y min, x max, y max: x runs from 2 to 4 and y from 5 to 10.
    // Fractions outside 0 to 1 are clamped, as in the line above.
    EXPECT_EQ(MathExtensions::InnerLerp(r, 0.2f, 0.5f, 0.4f, 1), Rect(2, 5, 2, 5));
    EXPECT_EQ(MathExtensions::InnerLerp(r, 0.25f, 2.0f), Vector2(2.5f, 10));
    EXPECT_EQ(MathExtensions::Offset(r, 1, -1), Rect(1, -1, 10, 10));
    EXPECT_EQ(MathExtensions::Grown(r, 1), Rect(-1, -1, 12, 12));
    // The amount is applied on both sides, so a negative one shrinks: the height becomes 10 - 2 *
    // 2 = 6 and y moves up by 2.
    EXPECT_EQ(MathExtensions::Grown(r, Vector2(1, -2)), Rect(-1, 2, 12, 6));
    EXPECT_EQ(MathExtensions::Clamp(r, Vector2(11, -3)), Vector2(10, 0));
    EXPECT_EQ(MathExtensions::Union(Rect(0, 0, 1, 1), Rect(3, -2, 1, 1)), Rect(0, -2, 4, 3));
    // A negative size means that the position is the far corner: x = 5 with width -3 covers 2 to
    // 5.
    EXPECT_EQ(MathExtensions::ToPositive(Rect(5, 4, -3, -2)), Rect(2, 2, 3, 2));
    EXPECT_EQ(MathExtensions::ToPositive(Rect(1, 1, 3, 2)), Rect(1, 1, 3, 2));
    // The result depends on the given centre and size; nothing of r shows in it.
    EXPECT_EQ(MathExtensions::FromCenter(r, Vector2(0, 0), Vector2(4, 2)), Rect(-2, -1, 4, 2));
    // Scaling keeps the centre at (2, 1), so the position moves to (-2, -1) as the size doubles.
    EXPECT_EQ(MathExtensions::Scale(Rect(0, 0, 4, 2), 2), Rect(-2, -1, 8, 4));
    // Position and size are both divided by the reference size: x gives 2 / 2 and 6 / 2, y gives 4
    // / 4 and 8 / 4.
    EXPECT_EQ(MathExtensions::Normalized(Rect(2, 4, 6, 8), 2, 4), Rect(1, 1, 3, 2));

    Rect grown(0, 0, 1, 1);
    MathExtensions::Encapsulate(grown, Vector2(3, -2));
    EXPECT_EQ(grown, Rect(0, -2, 3, 3));

    // A fixed seed makes the sampled positions repeat from run to run.
    Engine::Random::InitState(6);
    for (int i = 0; i < 50; ++i) {
        const Vector2 p = MathExtensions::RandomPosition(Rect(2, 3, 4, 5));
        EXPECT_TRUE(p.x >= 2 && p.x <= 6 && p.y >= 3 && p.y <= 8);
    }
}

TEST(MathExtensions, SplitIntoCells) {
    // Cells are listed row by row, with x advancing first.
    const auto cells = MathExtensions::Split(Rect(0, 0, 4, 2), 2, 2);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], Rect(0, 0, 2, 1));
    EXPECT_EQ(cells[1], Rect(2, 0, 2, 1));
    EXPECT_EQ(cells[2], Rect(0, 1, 2, 1));
    EXPECT_EQ(cells[3], Rect(2, 1, 2, 1));
    // Counts of 0 act as 1, so the whole rectangle comes back as a single cell instead of a
    // division by zero.
    const auto single = MathExtensions::Split(Rect(1, 1, 4, 2), 0, 0);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0], Rect(1, 1, 4, 2));
    const auto grid = MathExtensions::Split2D(Rect(0, 0, 6, 2), 3, 2);
    ASSERT_EQ(grid.Width(), 3);
    ASSERT_EQ(grid.Height(), 2);
    // The index is column, then row. Each cell is 6 / 3 = 2 wide and 2 / 2 = 1 high, so column 2
    // starts at x = 4.
    EXPECT_EQ(grid(2, 1), Rect(4, 1, 2, 1));
}

TEST(MathExtensions, BoxOperations) {
    // Covers -1 to 1 in x, -2 to 2 in y and -3 to 3 in z. The clamped form turns the fraction 2
    // into the far z face, while the unclamped one takes 1.5 to x = 2.
    const Bounds b({0, 0, 0}, {2, 4, 6});
    ExpectNear(MathExtensions::InnerLerp(b, 0.5f, 0, 2), {0, -2, 3});
    ExpectNear(MathExtensions::InnerLerpUnclamped(b, 1.5f, 0, 0), {2, -2, -3});
    // x gives (2 + 1) / 2 = 1.5, which the flag clamps to 1.
    ExpectNear(MathExtensions::InnerInverseLerp(b, {2, 0, -3}, true), {1, 0.5f, 0});
    ExpectNear(MathExtensions::InnerInverseLerp(b, {2, 0, -3}, false), {1.5f, 0.5f, 0});
    // A box without size gives 0 when clamped; merely clamping 2 / 0 would give 1. The unclamped
    // form lets the infinity through, and only x is checked there because the other axes are 0 /
    // 0.
    EXPECT_EQ(MathExtensions::InnerInverseLerp(Bounds({1, 1, 1}, {0, 0, 0}), {3, 1, 1}, true), Vector3(0, 0, 0));
    EXPECT_TRUE(std::isinf(MathExtensions::InnerInverseLerp(Bounds({1, 1, 1}, {0, 0, 0}), {3, 1, 1}, false).x));
    // The plain form takes x and y, the top-down form x and z.
    EXPECT_EQ(MathExtensions::AsRect(b), Rect(-1, -2, 2, 4));
    EXPECT_EQ(MathExtensions::AsRectTopDown(b), Rect(-1, -3, 2, 6));

    const auto corners = MathExtensions::GetCorners(Bounds({0.5f, 0.5f, 0.5f}, {1, 1, 1}));
    // z changes fastest, then y, then x, so the index is 4 * x + 2 * y + z for this unit box.
    const std::vector<Vector3> expected{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1},
                                        {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}};
    ASSERT_EQ(corners.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(corners[i], expected[i]) << i;

    const auto planes = MathExtensions::GetPlanes(Bounds({0, 0, 0}, {2, 2, 2}), false);
    // The three minimum sides come first, then the three maximum sides in the same axis order.
    // With the flag set, the normals point into the box, so the centre has a positive distance to
    // the planes.
    ExpectNear(planes[0].normal, Vector3::left());
    ExpectNear(planes[1].normal, Vector3::back());
    ExpectNear(planes[2].normal, Vector3::down());
    ExpectNear(planes[5].normal, Vector3::up());
    const auto inward = MathExtensions::GetPlanes(Bounds({0, 0, 0}, {2, 2, 2}), true);
    ExpectNear(inward[3].normal, Vector3::left());
    EXPECT_GT(inward[3].GetDistanceToPoint({0, 0, 0}), 0.0f);

    const Bounds cube({0, 0, 0}, {2, 2, 2});
    float dist = -1;
    EXPECT_TRUE(MathExtensions::IntersectRayFromInside(cube, Engine::Ray({0, 0, 0}, {1, 0, 0}), dist));
    EXPECT_FLOAT_EQ(dist, 1.0f);
    // The direction has length 3, yet the distance is 1: it is measured in space, not in multiples
    // of the given vector.
    EXPECT_TRUE(MathExtensions::IntersectRayFromInside(cube, Engine::Ray({0.5f, 0, 0}, {0, 0, -3}), dist));
    EXPECT_FLOAT_EQ(dist, 1.0f);
    // The origin must be inside. This ray heads for the box from outside and is still refused,
    // with the distance set to 0.
    EXPECT_FALSE(MathExtensions::IntersectRayFromInside(cube, Engine::Ray({5, 0, 0}, {-1, 0, 0}), dist));
    EXPECT_EQ(dist, 0.0f);

    // The inner box touches the face x = 1 and still counts, unlike rectangles, where a shared
    // edge does not.
    EXPECT_TRUE(MathExtensions::Contains(cube, Bounds({0.5f, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(MathExtensions::Contains(cube, Bounds({1, 0, 0}, {1, 1, 1})));
}

TEST(MathExtensions, IntegerBoxes) {
    BoundsInt b({0, 0, 0}, {2, 2, 2});
    // The box is changed in place, and the point itself becomes the new maximum in x: 5, not 6.
    MathExtensions::Encapsulate(b, {5, -1, 1});
    EXPECT_EQ(b.min(), Vector3Int(0, -1, 0));
    EXPECT_EQ(b.max(), Vector3Int(5, 2, 2));
    BoundsInt e({1, 1, 1}, {1, 1, 1});
    // Grows both sides by the amount, so a size of 1 becomes 3.
    MathExtensions::Expand(e, 1);
    EXPECT_EQ(e.min(), Vector3Int(0, 0, 0));
    EXPECT_EQ(e.max(), Vector3Int(3, 3, 3));
    MathExtensions::Expand(e, Vector3Int(0, 1, 2));
    EXPECT_EQ(e.min(), Vector3Int(0, -1, -2));
    EXPECT_EQ(e.max(), Vector3Int(3, 4, 5));
    const auto corners = MathExtensions::GetCorners(BoundsInt({0, 0, 0}, {1, 2, 3}));
    ASSERT_EQ(corners.size(), 8u);
    // The order is the same as for float boxes: index 1 is the far z corner, and index 6 = 4 + 2
    // has far x and far y.
    EXPECT_EQ(corners[1], Vector3Int(0, 0, 3));
    EXPECT_EQ(corners[6], Vector3Int(1, 2, 0));
}

TEST(MathExtensions, BigIntegerTimesDecimal) {
    using Engine::BigInteger;
    using Engine::Decimal;
    struct Case {
        BigInteger val;
        Decimal d;
        BigInteger expected;
    };
    // The fraction is cut toward zero: -3.5 becomes -3, where rounding down would give -4. The
    // large rows have products beyond the range of a decimal, so the multiplication cannot go
    // through that type.
    const Case cases[] = {
        {BigInteger(1000), Decimal(1.5), BigInteger(1500)},
        {BigInteger(7), Decimal(0.5), BigInteger(3)},
        {BigInteger(-7), Decimal(0.5), BigInteger(-3)},
        {BigInteger(7), Decimal(-0.5), BigInteger(-3)},
        {BigInteger::Parse("123456789012345678901234567890"), Decimal(2), BigInteger::Parse("246913578024691357802469135780")},
        {BigInteger::Parse("100000000000000000000"), Decimal::FromBits(-1, -1, -1, 28 << 16),
         BigInteger::Parse("792281625142643375935")},  // (2^96 - 1) / 10^28, the fraction cut off
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathExtensions::Multiply(c.val, c.d), c.expected) << c.val.ToString() << " * " << c.d.ToString();
    }
    EXPECT_EQ(MathExtensions::LerpTo(BigInteger(0), BigInteger(100), Decimal(0.25)), BigInteger(25));
    // The difference is negative here: 100 + (0 - 100) * 0.25 = 75.
    EXPECT_EQ(MathExtensions::LerpTo(BigInteger(100), BigInteger(0), Decimal(0.25)), BigInteger(75));
}

}  // namespace
