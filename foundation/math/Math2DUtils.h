#pragma once
// Math2DUtils: plane geometry in single precision: distances and closest points, line, segment
// and polygon intersections, point-in-polygon and point-on-segment tests, polygon orientation,
// outward vertex offsets, polyline bands, self-crossing removal, the outline swept by a moving
// rectangle, bounding rectangles and averages of point lists.
//
// Rules the members share:
// - Vector == is the engine's approximate equality; "exactly" below means plain float ==.
// - Lines are described by slopes, not by a cross product: two directions are parallel when both
//   x are 0, or when both x are non-zero and the slopes y / x are exactly equal. A vertical and a
//   non-vertical line always cross.
// - The intersection members report the crossing as an optional point plus `overlap`, which tells
//   only that two parallel carrier lines coincide (whether the segments share a part plays no
//   role). A segment crossing counts at the end points (inclusive bounding boxes).
// - IsPointOnSegment finds no point on a horizontal or vertical segment of non-zero length (one
//   of its two parameters is 0 / 0); SegmentToSegmentSquared gives 0 for collinear segments that
//   do not touch (their carrier lines overlap). Both are the documented readings.
// - Polygons are closed (the last point joins the first), indexes wrap (-1 is the last point).
//   IsPolyClockwise is clockwise in a y-up frame, a zero-area polygon counting as clockwise.
// - IsPointInPoly, GetVectorsRect and AverageVectors take an empty list where the callers may have
//   none. Members returning a list return a new one; where a degenerate input is returned "as
//   it is" the result is a copy of it.
// - SegmentPolyIntersect is a single-use lazy cursor over its own copy of the polygon: the
//   closing edge (first point to last) is tested first, then each edge from point i to i - 1.
#include <optional>
#include <span>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/VectorInt.h"
#include "platform/runtime/Enumerable.h"

namespace Tolvane {

struct Math2DUtils {
    static void SegmentsIntersect(const Engine::Vector2& s1a, const Engine::Vector2& s1b, const Engine::Vector2& s2a,
                                  const Engine::Vector2& s2b, std::optional<Engine::Vector2>& intersect,
                                  bool& overlap);
    static void LinesIntersect(const Engine::Vector2& p1, const Engine::Vector2& d1, const Engine::Vector2& p2,
                               const Engine::Vector2& d2, std::optional<Engine::Vector2>& intersect, bool& overlap);
    static void LineSegmentIntersect(const Engine::Vector2& p, const Engine::Vector2& d, const Engine::Vector2& sa,
                                     const Engine::Vector2& sb, std::optional<Engine::Vector2>& intersect,
                                     bool& overlap);
    static bool AreParallel(const Engine::Vector2& d1, const Engine::Vector2& d2);
    // Integer directions: a.x != 0 compares b.y with (a.y * b.x) / a.x in truncating integer
    // division; a vertical a is parallel to b only when b is vertical too and a.y == b.y or both y
    // are non-zero.
    static bool AreParallel(const Engine::Vector2Int& a, const Engine::Vector2Int& b);

    static Engine::Vector2 ClosestPointOnLine(const Engine::Vector2& p, const Engine::Vector2& lp,
                                              const Engine::Vector2& ld);
    static float PointToLineSquared(const Engine::Vector2& point, const Engine::Vector2& lp, const Engine::Vector2& ld);
    static Engine::Vector2 ClosestPointOnSegment(const Engine::Vector2& p, const Engine::Vector2& sa,
                                                 const Engine::Vector2& sb);
    static float PointToSegmentSquared(const Engine::Vector2& point, const Engine::Vector2& sa,
                                       const Engine::Vector2& sb);
    static float SegmentToSegmentSquared(const Engine::Vector2& s1a, const Engine::Vector2& s1b,
                                         const Engine::Vector2& s2a, const Engine::Vector2& s2b);
    static float PointToRectSquared(const Engine::Vector2& point, const Engine::Rect& r);

    static bool IsPointInSegmentRect(const Engine::Vector2& p, const Engine::Vector2& sa, const Engine::Vector2& sb);
    static bool IsPointOnSegment(const Engine::Vector2& p, const Engine::Vector2& sa, const Engine::Vector2& sb);
    // preBoundsCheck: outside unless GetVectorsRect(poly) contains p half-open, so points on the
    // right-most or top-most extent are outside.
    static bool IsPointInPoly(const Engine::Vector2& p, std::span<const Engine::Vector2> poly, bool preBoundsCheck);
    static Engine::Enumerator<Engine::Vector2> SegmentPolyIntersect(const Engine::Vector2& sa, const Engine::Vector2& sb,
                                                                    std::span<const Engine::Vector2> poly);

    static bool IsPolyClockwise(std::span<const Engine::Vector2> vs);
    // One offset per vertex pointing away from the interior: length 1 on a straight run, the
    // mitre length at a corner (sqrt 2 at a right angle), zero at a full reversal.
    static std::vector<Engine::Vector2> GetPolyOutwards(std::span<const Engine::Vector2> vs);
    // 2n points: one side of the band forwards, the other backwards.
    static std::vector<Engine::Vector2> ExpandPolyline(std::span<const Engine::Vector2> vs, float thicknessHalf);
    // Cuts off small loops where the edge before a vertex crosses the edge after the next one;
    // passes repeat until one changes nothing. A position collected twice in one pass is removed
    // once.
    static std::vector<Engine::Vector2> RemovePolygonIntersections(std::span<const Engine::Vector2> poly);
    // Clockwise (y-up) outline of the area swept by rect moving by off.
    static std::vector<Engine::Vector2> RectOffsetIntoPolygon(const Engine::Rect& rect, const Engine::Vector2& off);

    static Engine::Rect GetVectorsRect(std::span<const Engine::Vector2> vecs);
    static Engine::Rect GetVectorsRect(std::span<const Engine::Vector2Int> vecs);
    static Engine::Vector2 AverageVectors(std::span<const Engine::Vector2> vs);
};

}  // namespace Tolvane
