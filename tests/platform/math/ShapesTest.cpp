/*
 * Checks the shape types on the exact values where their rules turn: edges, negative sizes,
 * parallel rays and rounding ties. Rect, RectInt and BoundsInt leave out their max edge while
 * Bounds takes it in, so a point on the border tells them apart. Table structs go through one
 * TEST_P body per suite. Several plain tests change one object step by step, so a later
 * expectation builds on the calls before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Bounds.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/VectorInt.h"

using namespace Engine;

namespace {

struct ContainsCase {
    Vector2 point;
    bool inside;
};

class RectContains : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(RectContains, IsHalfOpenAtTheMaxEdges) {
    const Rect r(1, 2, 4, 3);  // x in [1, 5), y in [2, 5)
    EXPECT_EQ(r.Contains(GetParam().point), GetParam().inside);
}

// {1, 2} lies on both min edges and counts as inside; x = 5 or y = 5 is already outside, even when
// the other coordinate is well within range.
INSTANTIATE_TEST_SUITE_P(Edges, RectContains,
                         ::testing::Values(ContainsCase{{1, 2}, true}, ContainsCase{{3, 3}, true},
                                           ContainsCase{{4.999f, 4.999f}, true}, ContainsCase{{5, 3}, false},
                                           ContainsCase{{3, 5}, false}, ContainsCase{{0.999f, 3}, false},
                                           ContainsCase{{3, 1.999f}, false}, ContainsCase{{5, 5}, false}));

TEST(RectContains, NegativeSizeNeedsAllowInverse) {
    const Rect r(5, 5, -4, -3);  // covers [1, 5) x [2, 5) once turned positive
    EXPECT_FALSE(r.Contains(Vector2(3, 3)));
    EXPECT_TRUE(r.Contains(Vector3(3, 3, 0), true));
    // x = 5 is the corner the rect was built from, but after the turn it is the max edge and so
    // outside.
    EXPECT_FALSE(r.Contains(Vector3(5, 3, 0), true));
}

TEST(RectEdges, SettingAnEdgeKeepsTheOpposite) {
    Rect r(1, 2, 4, 3);
    r.SetXMin(0);
    // The right edge stays at 1 + 4 = 5, so moving the left edge to 0 makes the width 5.
    EXPECT_EQ(r, Rect(0, 2, 5, 3));
    r.SetYMax(10);
    EXPECT_EQ(r, Rect(0, 2, 5, 8));
    r.SetCenter({0, 0});
    EXPECT_EQ(r, Rect(-2.5f, -4, 5, 8));
    r.SetPosition({1, 1});
    EXPECT_EQ(r, Rect(1, 1, 5, 8));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    EXPECT_EQ(Rect(1, 2, 4, 6).center(), Vector2(3, 5));
    EXPECT_EQ(Rect(1, 2, 3, 4).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
}

TEST(RectOverlaps, TouchingIsNotOverlapping) {
    const Rect r(0, 0, 2, 2);
    EXPECT_TRUE(r.Overlaps(Rect(1, 1, 2, 2)));
    EXPECT_FALSE(r.Overlaps(Rect(2, 0, 2, 2)));
    EXPECT_FALSE(r.Overlaps(Rect(0, -2, 2, 2)));
    // Covers x from 1 to 3 once turned positive, which meets r between 1 and 2, yet without the
    // flag the negative width overlaps nothing here.
    EXPECT_FALSE(r.Overlaps(Rect(3, 1, -2, 2)));
    EXPECT_TRUE(r.Overlaps(Rect(3, 1, -2, 2), true));
}

TEST(RectInt, MinMaxAndContains) {
    // Unlike Rect, a negative size needs no flag: the width -3 from x = 5 covers [2, 5), and y
    // covers [5, 7).
    const RectInt r(5, 5, -3, 2);
    EXPECT_EQ(r.xMin(), 2);
    EXPECT_EQ(r.xMax(), 5);
    EXPECT_TRUE(r.Contains({2, 5}));
    EXPECT_FALSE(r.Contains({5, 5}));
    EXPECT_FALSE(r.Contains({3, 7}));
    EXPECT_TRUE(RectInt(0, 0, 2, 2).Overlaps(RectInt(1, 1, 2, 2)));
    EXPECT_FALSE(RectInt(0, 0, 2, 2).Overlaps(RectInt(2, 0, 2, 2)));
}

TEST(Bounds, ShapeFromCentreAndSize) {
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    b.SetMinMax({-1, -1, -1}, {1, 3, 5});
    EXPECT_EQ(b.center, Vector3(0, 1, 2));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    // The amount is added to the full size, so each face moves out by half of it and the centre
    // stays.
    b.Expand(2);
    EXPECT_EQ(b.size(), Vector3(4, 6, 8));
    b.Expand({0, 2, 0});
    EXPECT_EQ(b.size(), Vector3(4, 8, 8));
    EXPECT_EQ(b.ToString(), "Center: (0.00, 1.00, 2.00), Extents: (2.00, 4.00, 4.00)");
}

TEST(Bounds, ContainsIsInclusiveAndEncapsulateGrows) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_TRUE(b.Contains({-1, 0, 0}));
    EXPECT_FALSE(b.Contains({1.001f, 0, 0}));
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    b.Encapsulate(Bounds({0, -5, 0}, {1, 1, 1}));
    EXPECT_EQ(b.min(), Vector3(-1, -5.5f, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
}

TEST(Bounds, IntersectsClosestPointAndDistance) {
    const Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    EXPECT_EQ(b.ClosestPoint({5, 0.5f, -3}), Vector3(1, 0.5f, -1));
    EXPECT_EQ(b.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
    // The nearest point is (1, 1, 0), which leaves 3 and 4 along x and y; a point inside gives 0.
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 5, 0}), 9 + 16);
    EXPECT_FLOAT_EQ(b.SqrDistance({0, 0, 0}), 0);
}

TEST(BoundsInt, MinMaxSettersAndHalfOpenContains) {
    // A height of -2 from y = 1 reaches down to -1, and the ends swap so that min stays the
    // smaller.
    BoundsInt b({1, 1, 1}, {3, -2, 2});
    EXPECT_EQ(b.min(), Vector3Int(1, -1, 1));
    EXPECT_EQ(b.max(), Vector3Int(4, 1, 3));
    b = BoundsInt({0, 0, 0}, {4, 4, 4});
    b.SetMin({1, 2, 3});  // keeps the max
    EXPECT_EQ(b.position, Vector3Int(1, 2, 3));
    EXPECT_EQ(b.size, Vector3Int(3, 2, 1));
    b.SetMax({10, 10, 10});  // keeps the position
    EXPECT_EQ(b.size, Vector3Int(9, 8, 7));
    b.SetMinMax({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(b, BoundsInt(0, 0, 0, 2, 2, 2));
    EXPECT_TRUE(b.Contains({0, 1, 1}));
    EXPECT_FALSE(b.Contains({2, 1, 1}));
    EXPECT_EQ(b.center(), Vector3(1, 1, 1));
    EXPECT_EQ(b.ToString(), "Position: (0, 0, 0), Size: (2, 2, 2)");
}

TEST(Plane, DistanceSideAndClosestPoint) {
    const Plane p(Vector3(0, 2, 0), Vector3(0, 3, 0));  // y = 3, normal up
    EXPECT_EQ(p.normal, Vector3::up());
    // The stored distance is minus the normal's dot product with a plane point, so the plane at y
    // = 3 has -3 and a point at y = 1 gets 1 - 3 = -2.
    EXPECT_FLOAT_EQ(p.distance, -3);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({5, 1, 5}), -2);
    EXPECT_TRUE(p.GetSide({0, 4, 0}));
    EXPECT_FALSE(p.GetSide({0, 2, 0}));
    EXPECT_TRUE(p.SameSide({0, 0, 0}, {9, 1, 9}));
    EXPECT_EQ(p.ClosestPointOnPlane({1, 7, 2}), Vector3(1, 3, 2));
    // The order of the points sets the normal's direction: (0, 0, 1) cross (1, 0, 0) is up, and
    // swapping the last two would turn it down.
    const Plane three({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_EQ(three.normal, Vector3::up());
    EXPECT_FLOAT_EQ(p.flipped().GetDistanceToPoint({5, 1, 5}), 2);
}

struct RaycastCase {
    Vector3 origin;
    Vector3 direction;
    bool hit;
    float enter;
};

class PlaneRaycast : public ::testing::TestWithParam<RaycastCase> {};

TEST_P(PlaneRaycast, ReportsDistanceAlongTheRay) {
    const auto& c = GetParam();
    const Plane p(Vector3::up(), Vector3(0, 3, 0));
    // The odd start value shows that Raycast writes enter on a miss as well: -3 for a plane behind
    // the ray, 0 for a parallel one.
    float enter = -99;
    EXPECT_EQ(p.Raycast(Ray(c.origin, c.direction), enter), c.hit);
    EXPECT_NEAR(enter, c.enter, 1e-5f);
}

// The ray's direction is normalised first, so {0, 5, 0} still gives 3, and the diagonal covers 3 *
// sqrt(2) to climb 3 units.
INSTANTIATE_TEST_SUITE_P(Cases, PlaneRaycast,
                         ::testing::Values(RaycastCase{{0, 0, 0}, {0, 5, 0}, true, 3},
                                           RaycastCase{{0, 0, 0}, {0, 1, 1}, true, 3 * std::sqrt(2.0f)},
                                           RaycastCase{{0, 0, 0}, {0, -1, 0}, false, -3},
                                           RaycastCase{{0, 0, 0}, {1, 0, 0}, false, 0}));

TEST(Ray, NormalisesDirectionAndWalksAlongIt) {
    Ray r({1, 0, 0}, {0, 0, 10});
    EXPECT_EQ(r.direction(), Vector3::forward());
    EXPECT_EQ(r.GetPoint(2.5f), Vector3(1, 0, 2.5f));
    r.SetDirection({0, -3, 0});
    EXPECT_EQ(r.direction(), Vector3::down());
}

struct ToIntCase {
    Vector3 v;
    Vector3Int rounded;
    Vector3Int floored;
    Vector3Int ceiled;
};

class VectorIntConversion : public ::testing::TestWithParam<ToIntCase> {};

TEST_P(VectorIntConversion, RoundsFloorsAndCeils) {
    const auto& c = GetParam();
    EXPECT_EQ(Vector3Int::RoundToInt(c.v), c.rounded);
    EXPECT_EQ(Vector3Int::FloorToInt(c.v), c.floored);
    EXPECT_EQ(Vector3Int::CeilToInt(c.v), c.ceiled);
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2(c.v.x, c.v.y)), Vector2Int(c.rounded.x, c.rounded.y));
}

// Ties round to the even neighbour: 0.5 gives 0, 1.5 gives 2, and 2.5 and -2.5 give 2 and -2.
// Floor goes down even below zero, so -2.5 floors to -3.
INSTANTIATE_TEST_SUITE_P(Values, VectorIntConversion,
                         ::testing::Values(ToIntCase{{0.5f, 1.5f, -0.5f}, {0, 2, 0}, {0, 1, -1}, {1, 2, 0}},
                                           ToIntCase{{2.5f, -2.5f, 3.2f}, {2, -2, 3}, {2, -3, 3}, {3, -2, 4}},
                                           ToIntCase{{-1.7f, 0, 9.99f}, {-2, 0, 10}, {-2, 0, 9}, {-1, 0, 10}}));

TEST(VectorInt, ArithmeticTextAndConversion) {
    // Integer division cuts towards zero, so -7 / 2 is -3 and not -4.
    EXPECT_EQ(Vector3Int(7, -7, 8) / 2, Vector3Int(3, -3, 4));
    EXPECT_EQ(Vector2Int(1, 2) * 3 + Vector2Int::one(), Vector2Int(4, 7));
    EXPECT_EQ(Vector3Int(1, 2, 3).ToString(), "(1, 2, 3)");
    EXPECT_EQ(Vector2Int(-1, 20).ToString(), "(-1, 20)");
    const Vector3 f = Vector3Int(1, 2, 3);
    EXPECT_EQ(f, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(Vector2Int(3, 4).magnitude(), 5.0f);
    Vector3Int c(5, -5, 1);
    c.Clamp({0, 0, 0}, {2, 2, 2});
    // Each component is clamped by itself: 5 drops to 2, -5 rises to 0, 1 is kept.
    EXPECT_EQ(c, Vector3Int(2, 0, 1));
    EXPECT_THROW(c[3], std::out_of_range);
}

}  // namespace
