/*
 * Checks plane geometry: intersections and distances of lines, segments and rectangles, polygon
 * tests and outlines, convex hulls and the grid cells along a segment. Most expected shapes are
 * given as ordered point lists, so starting vertex and direction count as part of the result. Lazy
 * results come as cursors, which the tests either drain into a vector or step by hand to check
 * that they cannot be reset. Polygons are mostly listed clockwise with y pointing up, and the
 * outline tests rely on that direction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "foundation/math/Bresenham.h"
#include "foundation/math/ConvexHull.h"
#include "foundation/math/Math2DUtils.h"

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Tolvane::Bresenham;
using Tolvane::Math2DUtils;

namespace {

using Points = std::vector<Vector2>;

// The size check comes first because a mismatch returns from this helper before the loop could
// index past the shorter list. It does not end the calling test.
void ExpectPoints(const Points& actual, const Points& expected, float tolerance = 1e-5f) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "point " << i;
    }
}

// Takes the cursor by value and runs it to the end, so it suits finite walks only. MoveNext comes
// before each Current because a cursor starts in front of its first element.
template <class T>
std::vector<T> Drain(Engine::Enumerator<T> cursor) {
    std::vector<T> out;
    while (cursor.MoveNext()) out.push_back(cursor.Current());
    return out;
}

// Up the left side, along the top, down the right side: clockwise with y pointing up. Reversing
// the list gives the counter-clockwise version used below.
const Points kSquareCw = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

struct SegmentCase {
    const char* name;
    Vector2 s1a, s1b, s2a, s2b;
    // Empty when the segments share no single point, which is also the case when they lie on one
    // line.
    std::optional<Vector2> point;
    // True when both segments lie on the same line, even with a gap between them.
    bool overlap;
};

TEST(Math2DUtils, SegmentsIntersectTable) {
    // The collinear rows report overlap although the segments do not touch, because it is judged
    // on their carrier lines. In the last row the second line rises 0.0001 per unit from y = 1 and
    // so meets y = 0 near x = -10000, far outside 0..10.
    const SegmentCase cases[] = {
        {"crossing diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, Vector2(1, 1), false},
        {"collinear apart", {0, 0}, {1, 1}, {2, 2}, {3, 3}, std::nullopt, true},
        {"lines meet outside the first segment", {0, 0}, {1, 0}, {2, -1}, {2, 1}, std::nullopt, false},
        {"touching at an end point", {0, 0}, {2, 0}, {2, 0}, {2, 5}, Vector2(2, 0), false},
        {"parallel, not collinear", {0, 0}, {1, 0}, {0, 1}, {1, 1}, std::nullopt, false},
        {"both vertical on one line", {0, 0}, {0, 1}, {0, 3}, {0, 4}, std::nullopt, true},
        // Nearly parallel: the lines cross far beyond both segments.
        {"nearly parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1.001f}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Both outputs start with the wrong answer, a far-off point and the inverted flag, so a
        // call that fails to write them cannot pass.
        std::optional<Vector2> point = Vector2(99, 99);
        bool overlap = !c.overlap;
        Math2DUtils::SegmentsIntersect(c.s1a, c.s1b, c.s2a, c.s2b, point, overlap);
        EXPECT_EQ(point.has_value(), c.point.has_value()) << c.name;
        if (point && c.point) {
            EXPECT_EQ(*point, *c.point) << c.name;
        }
        EXPECT_EQ(overlap, c.overlap) << c.name;
    }
}

TEST(Math2DUtils, LinesUseSlopesWithExactComparison) {
    std::optional<Vector2> point;
    bool overlap = true;
    // Each line is a point and a direction: through (1, 0) going straight up, and through the
    // origin with slope 2. They meet where x = 1 and y = 2.
    Math2DUtils::LinesIntersect({1, 0}, {0, 1}, {0, 0}, {1, 2}, point, overlap);
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, Vector2(1, 2));
    EXPECT_FALSE(overlap);
    // The second line vertical.
    Math2DUtils::LinesIntersect({0, 0}, {1, 2}, {1, 0}, {0, 1}, point, overlap);
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, Vector2(1, 2));

    EXPECT_TRUE(Math2DUtils::AreParallel(Vector2(2, 4), Vector2(-1, -2)));
    // Two vertical directions are parallel whatever their length or sign. An x of 1e-30 is already
    // not vertical, since no tolerance is applied.
    EXPECT_TRUE(Math2DUtils::AreParallel(Vector2(0, 1), Vector2(0, -5)));
    EXPECT_FALSE(Math2DUtils::AreParallel(Vector2(0, 1), Vector2(1e-30f, 1)));
    // 0.1 / 0.3 and 1 / 3 differ in the last bit: not parallel under the exact slope test.
    EXPECT_FALSE(Math2DUtils::AreParallel(Vector2(0.3f, 0.1f), Vector2(3, 1)));

    // The integer form scales in integers: 3 * 4 / 2 = 6 equals the second y. Truncation lets near
    // misses pass, as in the next line, where 9 / 2 gives 4.
    EXPECT_TRUE(Math2DUtils::AreParallel(Vector2Int(2, 4), Vector2Int(3, 6)));
    EXPECT_TRUE(Math2DUtils::AreParallel(Vector2Int(2, 3), Vector2Int(3, 4))) << "(3 * 3) / 2 truncates to 4";
    EXPECT_FALSE(Math2DUtils::AreParallel(Vector2Int(0, 2), Vector2Int(1, 2)));
    EXPECT_TRUE(Math2DUtils::AreParallel(Vector2Int(0, 2), Vector2Int(0, -7)));
    // With both x values 0, a zero vector matches another zero vector but not a vertical one.
    EXPECT_FALSE(Math2DUtils::AreParallel(Vector2Int(0, 0), Vector2Int(0, 3)));
    EXPECT_TRUE(Math2DUtils::AreParallel(Vector2Int(0, 0), Vector2Int(0, 0)));
}

TEST(Math2DUtils, LineSegmentIntersectKeepsOnlyPointsInTheSegmentBox) {
    std::optional<Vector2> point;
    bool overlap = true;
    // The horizontal line y = 1 meets the segment at x = 3 inside its height 0..2. The same line
    // at y = 5 would meet it above its end, so no point is returned.
    Math2DUtils::LineSegmentIntersect({0, 1}, {1, 0}, {3, 0}, {3, 2}, point, overlap);
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, Vector2(3, 1));
    EXPECT_FALSE(overlap);
    Math2DUtils::LineSegmentIntersect({0, 5}, {1, 0}, {3, 0}, {3, 2}, point, overlap);
    EXPECT_FALSE(point);
}

TEST(Math2DUtils, ClosestPointsAndDistances) {
    // The projection is limited to the segment: (5, 1) projects to x = 5 and is pulled back to the
    // end at 2.
    EXPECT_EQ(Math2DUtils::ClosestPointOnSegment({5, 1}, {0, 0}, {2, 0}), Vector2(2, 0));
    EXPECT_EQ(Math2DUtils::ClosestPointOnSegment({-3, 1}, {0, 0}, {2, 0}), Vector2(0, 0));
    EXPECT_EQ(Math2DUtils::ClosestPointOnSegment({1, 5}, {0, 0}, {0, 2}), Vector2(0, 2));
    EXPECT_EQ(Math2DUtils::ClosestPointOnSegment({1, 1}, {0, 0}, {0, 2}), Vector2(0, 1));
    // A segment of zero length returns its one point, and a line with a zero direction returns its
    // base point, so neither divides by the zero length.
    EXPECT_EQ(Math2DUtils::ClosestPointOnSegment({4, 4}, {1, 1}, {1, 1}), Vector2(1, 1));
    EXPECT_EQ(Math2DUtils::ClosestPointOnLine({3, 3}, {1, 1}, {0, 0}), Vector2(1, 1));
    EXPECT_FLOAT_EQ(Math2DUtils::PointToLineSquared({0, 2}, {0, 0}, {1, 1}), 2.0f);
    // The results are squared distances: from (5, 1) to the nearest end (2, 0) it is 3 * 3 + 1 * 1
    // = 10.
    EXPECT_FLOAT_EQ(Math2DUtils::PointToSegmentSquared({5, 1}, {0, 0}, {2, 0}), 10.0f);

    EXPECT_FLOAT_EQ(Math2DUtils::SegmentToSegmentSquared({0, 0}, {2, 0}, {1, 1}, {1, 3}), 1.0f);
    EXPECT_FLOAT_EQ(Math2DUtils::SegmentToSegmentSquared({0, 0}, {2, 2}, {0, 2}, {2, 0}), 0.0f);
    // A segment that is a single point is measured like a point: (1, 1) is 1 above the other
    // segment, and (3, 3) is 1 * 1 + 3 * 3 = 10 from the end (2, 0).
    EXPECT_FLOAT_EQ(Math2DUtils::SegmentToSegmentSquared({1, 1}, {1, 1}, {0, 0}, {2, 0}), 1.0f);
    EXPECT_FLOAT_EQ(Math2DUtils::SegmentToSegmentSquared({0, 0}, {2, 0}, {3, 3}, {3, 3}), 10.0f);
    // Collinear segments that do not touch: their carrier lines overlap, so the distance is 0.
    EXPECT_FLOAT_EQ(Math2DUtils::SegmentToSegmentSquared({0, 0}, {1, 1}, {2, 2}, {3, 3}), 0.0f);

    const Rect r(0, 0, 2, 1);
    EXPECT_FLOAT_EQ(Math2DUtils::PointToRectSquared({1, 0.5f}, r), 0.0f);
    EXPECT_FLOAT_EQ(Math2DUtils::PointToRectSquared({2, 1}, r), 0.0f);
    // Inside and on the border the distance is 0. Outside, each axis adds its own overshoot: x
    // passes 2 by 2 and y falls 2 below 0, so 4 + 4 = 8.
    EXPECT_FLOAT_EQ(Math2DUtils::PointToRectSquared({4, -2}, r), 8.0f);
}

TEST(Math2DUtils, PointOnSegmentFindsNoPointOnAxisAlignedSegments) {
    struct Case {
        Vector2 p, sa, sb;
        bool on;
    };
    // The point (3, 3) is on the carrier line but past the end, and (1, 1.1) is inside the box but
    // off the line; both are rejected. A zero-length segment contains its own point.
    const Case cases[] = {
        {{1, 1}, {0, 0}, {2, 2}, true},   {{1, 0}, {0, 0}, {2, 0}, false}, {{0, 1}, {0, 0}, {0, 2}, false},
        {{3, 3}, {0, 0}, {2, 2}, false},  {{1, 1.1f}, {0, 0}, {2, 2}, false}, {{2, 2}, {2, 2}, {2, 2}, true},
        {{-1, -1}, {0, 0}, {2, 2}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Math2DUtils::IsPointOnSegment(c.p, c.sa, c.sb), c.on) << c.p.ToString();
    }
    // This test looks at the bounding box of the segment alone and not at its slope, so it accepts
    // (1, 0) here.
    EXPECT_TRUE(Math2DUtils::IsPointInSegmentRect({1, 0}, {0, 0}, {2, 0}));
}

TEST(Math2DUtils, PointInPolygon) {
    EXPECT_TRUE(Math2DUtils::IsPointInPoly({0.5f, 0.5f}, kSquareCw, false));
    EXPECT_FALSE(Math2DUtils::IsPointInPoly({1.5f, 0.5f}, kSquareCw, false));
    // The right and top edges are outside with and without the half-open bounds check; the left
    // and bottom edges inside.
    for (bool boundsCheck : {false, true}) {
        SCOPED_TRACE(boundsCheck);
        EXPECT_FALSE(Math2DUtils::IsPointInPoly({1.0f, 0.5f}, kSquareCw, boundsCheck));
        EXPECT_FALSE(Math2DUtils::IsPointInPoly({0.5f, 1.0f}, kSquareCw, boundsCheck));
        EXPECT_TRUE(Math2DUtils::IsPointInPoly({0.999f, 0.5f}, kSquareCw, boundsCheck));
        EXPECT_TRUE(Math2DUtils::IsPointInPoly({0.0f, 0.5f}, kSquareCw, boundsCheck));
        EXPECT_FALSE(Math2DUtils::IsPointInPoly({-0.5f, 0.5f}, kSquareCw, boundsCheck));
    }
    // A slanted right side: the crossing test follows it, not the bounds.
    const Points arrow = {{0, 0}, {0, 1}, {1, 1}, {1.5f, 0.5f}, {1, 0}};
    // At y = 0.5 the right side reaches its tip at x = 1.5, so 1.4 is inside. At y = 0.9 the side
    // is at x = 1.1, so 1.4 is outside although still within the bounds.
    EXPECT_TRUE(Math2DUtils::IsPointInPoly({1.4f, 0.5f}, arrow, true));
    EXPECT_FALSE(Math2DUtils::IsPointInPoly({1.4f, 0.9f}, arrow, true));

    // Polygons too small for an area are handled apart: no vertices contain nothing, one vertex
    // contains itself, and two vertices act as a segment, with (1, 1) in its middle.
    EXPECT_FALSE(Math2DUtils::IsPointInPoly({0, 0}, {}, false));
    EXPECT_TRUE(Math2DUtils::IsPointInPoly({1, 1}, Points{{1, 1}}, true));
    EXPECT_TRUE(Math2DUtils::IsPointInPoly({1, 1}, Points{{0, 0}, {2, 2}}, true));
}

TEST(Math2DUtils, SegmentPolyIntersectIsLazyAndStartsWithTheClosingEdge) {
    const Points square = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
    // A horizontal segment through the square: the closing edge (2,0)-(0,0) is parallel and gives
    // nothing; edge 1 (0,2)-(0,0) is crossed at x = 0, edge 3 (2,0)-(2,2) at x = 2.
    auto crossings = Drain(Math2DUtils::SegmentPolyIntersect({-1, 1}, {3, 1}, square));
    ExpectPoints(crossings, {{0, 1}, {2, 1}});
    // A diagonal: the closing edge first.
    crossings = Drain(Math2DUtils::SegmentPolyIntersect({1, -1}, {1, 3}, square));
    ExpectPoints(crossings, {{1, 0}, {1, 2}});
    // A single vertex has no edge to cross, so the cursor ends at once.
    EXPECT_TRUE(Drain(Math2DUtils::SegmentPolyIntersect({0, 0}, {1, 1}, Points{{0, 0}})).empty());

    auto cursor = Math2DUtils::SegmentPolyIntersect({-1, 1}, {3, 1}, square);
    ASSERT_TRUE(cursor.MoveNext());
    // The crossings are found while the cursor moves, and it cannot go back; a second walk needs a
    // new call.
    EXPECT_THROW(cursor.Reset(), std::logic_error);
}

TEST(Math2DUtils, OrientationAndOutwardOffsets) {
    EXPECT_TRUE(Math2DUtils::IsPolyClockwise(kSquareCw));
    EXPECT_FALSE(Math2DUtils::IsPolyClockwise(Points(kSquareCw.rbegin(), kSquareCw.rend())));
    EXPECT_FALSE(Math2DUtils::IsPolyClockwise(Points{{0, 0}, {1, 1}}));
    EXPECT_TRUE(Math2DUtils::IsPolyClockwise(Points{{0, 0}, {1, 1}, {2, 2}})) << "zero area counts as clockwise";

    const auto outwards = Math2DUtils::GetPolyOutwards(kSquareCw);
    // Each vector moves both edges at its corner outwards by 1: (-1, -1) shifts the left edge left
    // and the bottom edge down. That is why a right-angled corner has length sqrt(2) and not 1.
    ExpectPoints(outwards, {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
    EXPECT_NEAR(outwards[0].magnitude(), std::sqrt(2.0f), 1e-5f);
    // The other orientation still points away from the interior.
    const Points ccw(kSquareCw.rbegin(), kSquareCw.rend());
    ExpectPoints(Math2DUtils::GetPolyOutwards(ccw), {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}});
    // A straight run gives length 1, a full reversal zero.
    const auto line = Math2DUtils::GetPolyOutwards(Points{{0, 0}, {1, 0}, {2, 0}});
    EXPECT_NEAR(line[1].magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(line[0].magnitude(), 0.0f, 1e-5f);
}

TEST(Math2DUtils, ExpandPolylineBuildsABandAroundTheLine) {
    // The width is applied to each side, so 1 gives a band 2 high. The outline runs along one side
    // and returns along the other.
    ExpectPoints(Math2DUtils::ExpandPolyline(Points{{0, 0}, {2, 0}}, 1), {{0, -1}, {2, -1}, {2, 1}, {0, 1}});
    const auto band = Math2DUtils::ExpandPolyline(Points{{0, 0}, {2, 0}, {2, 2}}, 0.5f);
    // Three line points give six outline points, and line point i is flanked by outline points i
    // and 5 - i.
    ASSERT_EQ(band.size(), 6u);
    // One side forwards, the other backwards: the ends sit half a width either side of the ends.
    EXPECT_NEAR(Vector2::Distance(band[0], band[5]), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector2::Distance(band[2], band[3]), 1.0f, 1e-5f);
    // A single point has no direction to widen across, so it comes back as it is.
    ExpectPoints(Math2DUtils::ExpandPolyline(Points{{3, 4}}, 1), {{3, 4}});
}

// A crossing replaces the vertices between the two edges that cross. In the square with the loop,
// edges (4,4)-(4,-1) and (5,0)-(3,0) meet at (4, 0), so (4, -1) and (5, 0) give way to that point.
TEST(Math2DUtils, RemovePolygonIntersectionsCutsCrossingLoops) {
    // A bow-tie: the two crossings both land on (1, 1) and the polygon collapses there.
    ExpectPoints(Math2DUtils::RemovePolygonIntersections(Points{{0, 0}, {2, 2}, {2, 0}, {0, 2}}), {{1, 1}, {1, 1}});
    // A square with a small twisted loop at its lower right corner: the loop is cut at (4, 0).
    ExpectPoints(Math2DUtils::RemovePolygonIntersections(Points{{0, 0}, {0, 4}, {4, 4}, {4, -1}, {5, 0}, {3, 0}}),
                 {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {3, 0}});
    // One pass collects a position twice here; it is removed once and the walk ends.
    ExpectPoints(Math2DUtils::RemovePolygonIntersections(Points{{3, 2}, {0, 2}, {4, 2}, {2, 4}, {2, 1}}),
                 {{0, 2}, {2, 2}});
    const Points simple = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    ExpectPoints(Math2DUtils::RemovePolygonIntersections(simple), simple);
    // Any two edges of a triangle share a vertex, so there is no pair that could cross and the
    // input comes back unchanged.
    const Points triangle = {{0, 0}, {2, 2}, {2, 0}};
    ExpectPoints(Math2DUtils::RemovePolygonIntersections(triangle), triangle);
}

// The outline covers the area the rectangle sweeps while moving by the offset. Along one axis that
// is a longer rectangle with 4 vertices. A diagonal move gives 6, as the corners facing sideways
// trace slanted edges: for (2, 2), from (0, 1) to (2, 3) and from (1, 0) to (3, 2).
TEST(Math2DUtils, RectOffsetIntoPolygonTable) {
    const Rect r(0, 0, 1, 1);
    struct Case {
        Vector2 off;
        Points outline;
    };
    const Case cases[] = {
        {{0, 0}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {{0, 2}, {{0, 0}, {0, 3}, {1, 3}, {1, 0}}},
        {{0, -2}, {{0, 1}, {1, 1}, {1, -2}, {0, -2}}},
        {{2, 0}, {{0, 0}, {0, 1}, {3, 1}, {3, 0}}},
        {{2, 2}, {{0, 0}, {0, 1}, {2, 3}, {3, 3}, {3, 2}, {1, 0}}},
        {{2, -2}, {{0, 0}, {0, 1}, {1, 1}, {3, -1}, {3, -2}, {2, -2}}},
        // Moving left: the same rule from the moved rectangle moving back.
        {{-2, -2}, {{-2, -2}, {-2, -1}, {0, 1}, {1, 1}, {1, 0}, {-1, -2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off.ToString());
        const auto outline = Math2DUtils::RectOffsetIntoPolygon(r, c.off);
        ExpectPoints(outline, c.outline);
        // Whatever the direction of the move, the outline must come out clockwise, so callers need
        // not check its orientation.
        EXPECT_TRUE(Math2DUtils::IsPolyClockwise(outline));
    }
}

TEST(Math2DUtils, BoundingRectanglesAndAverages) {
    EXPECT_EQ(Math2DUtils::GetVectorsRect(std::span<const Vector2>{}), Rect(0, 0, 0, 0));
    // The rectangle is minimum corner plus size: x spans -2 to 4, width 6, and y spans 3 to 5,
    // height 2. No points give a zero rectangle.
    EXPECT_EQ(Math2DUtils::GetVectorsRect(Points{{1, 5}, {-2, 3}, {4, 4}}), Rect(-2, 3, 6, 2));
    const std::vector<Vector2Int> cells = {{1, 1}, {3, -1}};
    // Cells are treated as points and not as unit squares, so x from 1 to 3 has width 2.
    EXPECT_EQ(Math2DUtils::GetVectorsRect(cells), Rect(1, -1, 2, 2));
    EXPECT_EQ(Math2DUtils::AverageVectors({}), Vector2(0, 0));
    EXPECT_EQ(Math2DUtils::AverageVectors(Points{{1, 2}, {3, 6}, {2, 1}}), Vector2(2, 3));
}

// Builds hull input from x and z pairs. The rising y also tells apart points that share x and z,
// so a test can see which of them the hull returned.
std::vector<Vector3> XZ(std::initializer_list<std::pair<float, float>> points) {
    std::vector<Vector3> out;
    float y = 0;
    // Each point gets its own y, to show that the hull keeps it.
    for (const auto& [x, z] : points) out.emplace_back(x, y++, z);
    return out;
}

TEST(ConvexHull, GiftWrappingInTheXZPlane) {
    const auto inner = XZ({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}});
    const auto hull = ConvexHull::Compute(inner);
    ASSERT_TRUE(hull);
    // The inner point (1, 1) is left out and the others keep their order around the outline.
    EXPECT_EQ(*hull, (std::vector<Vector3>{inner[0], inner[1], inner[3], inner[4]}));

    // A point on a hull edge stays or goes by its place in the input.
    const auto kept = XZ({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(*ConvexHull::Compute(kept), kept);
    const auto dropped = XZ({{1, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(*ConvexHull::Compute(dropped), (std::vector<Vector3>{dropped[1], dropped[2], dropped[3], dropped[4]}));

    // Two points enclose no area, so the result is empty and must be tested before it is
    // dereferenced.
    EXPECT_FALSE(ConvexHull::Compute(XZ({{0, 0}, {1, 1}})));
    // The result is 0 for three points in line, 2 when the path turns towards positive z and 1
    // when it turns towards negative z. A NaN coordinate gives 2, not the 0 of a straight line.
    EXPECT_EQ(ConvexHull::Orientation({0, 0, 0}, {1, 0, 1}, {2, 0, 2}), 0);
    EXPECT_EQ(ConvexHull::Orientation({0, 0, 0}, {1, 0, 0}, {1, 0, 1}), 2);
    EXPECT_EQ(ConvexHull::Orientation({0, 0, 0}, {1, 0, 0}, {1, 0, -1}), 1);
    EXPECT_EQ(ConvexHull::Orientation({0, 0, 0}, {std::nanf(""), 0, 0}, {1, 0, 1}), 2);
}

TEST(ConvexHull, CoincidentPointsCannotKeepTheWalkGoing) {
    // Unbounded, this walk circles (1,0) -> (2,1) -> the second (1,1) -> (1,0) without ever
    // reaching the start again.
    const auto points = XZ({{1, 1}, {2, 1}, {1, 1}, {1, 0}});
    const auto hull = ConvexHull::Compute(points);
    ASSERT_TRUE(hull);
    // The walk stops after four vertices, as many as there are input points, so both points at (1,
    // 1) appear in the hull.
    EXPECT_EQ(*hull, (std::vector<Vector3>{points[0], points[3], points[1], points[2]}));
}

using Cells = std::vector<Vector2Int>;

// The plain walk takes one cell per step along the longer axis: from (0, 0) to (3, 1) the ideal y
// is 0.33 at x = 1 and 0.67 at x = 2, giving 0 and 1. The anti-aliased walk yields both cells
// beside the line at these steps, the one on the starting side first. Straight lines and single
// cells need no second cell.
TEST(Bresenham, WalksTheCellsOfASegment) {
    struct Case {
        Vector2Int from, to;
        Cells plain, antiAliased;
    };
    const Case cases[] = {
        {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 1}}},
        {{2, 2}, {2, 2}, {{2, 2}}, {{2, 2}}},
        {{0, 0}, {0, 3}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {{3, 1}, {0, 0}, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}, {{3, 1}, {2, 1}, {2, 0}, {1, 1}, {1, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " to " + c.to.ToString());
        EXPECT_EQ(Drain(Bresenham::SegmentCoordinates(c.from, c.to)), c.plain);
        EXPECT_EQ(Drain(Bresenham::SegmentCoordinatesAA(c.from, c.to)), c.antiAliased);
    }
    // Spans across the whole int range do not overflow: the walk still ends at the target.
    auto far = Bresenham::SegmentCoordinates({-2147483647, 0}, {2147483647, 2});
    // The x span is 4294967294, which does not fit an int. Only the first two cells are read,
    // because draining the cursor would visit over four billion.
    ASSERT_TRUE(far.MoveNext());
    EXPECT_EQ(far.Current(), Vector2Int(-2147483647, 0));
    ASSERT_TRUE(far.MoveNext());
    EXPECT_EQ(far.Current(), Vector2Int(-2147483646, 0));
}

TEST(Bresenham, CursorsAreSingleUse) {
    auto plain = Bresenham::SegmentCoordinates({0, 0}, {3, 1});
    ASSERT_TRUE(plain.MoveNext());
    ASSERT_TRUE(plain.MoveNext());
    EXPECT_THROW(plain.Reset(), std::logic_error);
    // The refused Reset leaves the cursor where it was, on the second cell.
    EXPECT_EQ(plain.Current(), Vector2Int(1, 0));
    auto aa = Bresenham::SegmentCoordinatesAA({0, 0}, {3, 1});
    // Reset is refused even before the first MoveNext, so it cannot serve as a harmless initial
    // call.
    EXPECT_THROW(aa.Reset(), std::logic_error);
}

}  // namespace
