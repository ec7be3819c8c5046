/*
 * Answers plane geometry queries on points, lines, segments, rectangles and polygons without
 * keeping state between calls. Line crossings build on one another: LinesIntersect solves the
 * unbounded case, and the segment variants discard a crossing outside their bounding boxes.
 * Distances follow a similar chain, from the closest point on a line, through clamping to a
 * segment, to the segment pair. The polygon routines reuse these pieces: SegmentPolyIntersect and
 * RemovePolygonIntersections call SegmentsIntersect on edges, and ExpandPolyline starts from
 * GetPolyOutwards, which in turn asks IsPolyClockwise for the outward side.
 */
#include "foundation/math/Math2DUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/math/MathExtensions.h"
#include "foundation/math/MathUtils.h"
#include "platform/math/Mathf.h"

namespace Tolvane {

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector2Int;

namespace {

// The list must not be empty, because its size is the wrapping length. The callers here index it
// from inside loops over existing points.
const Vector2& At(std::span<const Vector2> vs, int i) {
    return vs[static_cast<std::size_t>(MathUtils::Repeat(i, static_cast<int>(vs.size())))];
}

// Accepts the two ends in either order and includes both. A NaN value fails the comparisons and is
// outside.
bool InSpan(float value, float a, float b) { return std::min(a, b) <= value && value <= std::max(a, b); }

}  // namespace

bool Math2DUtils::AreParallel(const Vector2& d1, const Vector2& d2) {
    // The non-zero product guards both divisions, so a vertical direction never reaches the slope
    // comparison. Directions (1,2) and (2,4) both have slope 2 and are parallel.
    return (d1.x == 0.0f && d2.x == 0.0f) || (d1.x * d2.x != 0.0f && d1.y / d1.x == d2.y / d2.x);
}

bool Math2DUtils::AreParallel(const Vector2Int& a, const Vector2Int& b) {
    // Products in 64 bits: the 32-bit ones could overflow.
    if (a.x != 0) return std::int64_t{b.y} == (std::int64_t{a.y} * b.x) / a.x;
    if (b.x != 0) return false;
    return a.y == b.y || std::int64_t{a.y} * b.y != 0;
}

void Math2DUtils::LinesIntersect(const Vector2& p1, const Vector2& d1, const Vector2& p2, const Vector2& d2,
                                 std::optional<Vector2>& intersect, bool& overlap) {
    if (AreParallel(d1, d2)) {
        intersect.reset();
        const float gapX = p2.x - p1.x;
        // The carrier lines coincide if both are vertical at the same x, if the anchors are equal,
        // or if the step between the anchors has the slope of d1. From (0,0) along (1,1) to an
        // anchor at (3,3), that step has slope 1, so they overlap.
        overlap = (d1.x == 0.0f && p2.x == p1.x) || p1 == p2 ||
                  (gapX * d1.x != 0.0f && (p2.y - p1.y) / gapX == d1.y / d1.x);
        return;
    }
    overlap = false;
    // With one vertical line, x is already known and the other line is followed to it. Its x
    // direction is non-zero here, because two vertical lines were handled as parallel. For p1.x =
    // 4 and a second line from (0,1) along (2,1), y is 1 + 4 / 2 * 1 = 3.
    if (d1.x == 0.0f) {
        intersect = Vector2(p1.x, p2.y + (p1.x - p2.x) / d2.x * d2.y);
    } else if (d2.x == 0.0f) {
        intersect = Vector2(p2.x, p1.y + (p2.x - p1.x) / d1.x * d1.y);
    } else {
        const float m1 = d1.y / d1.x;
        const float m2 = d2.y / d2.x;
        const float c1 = p1.y - m1 * p1.x;
        const float c2 = p2.y - m2 * p2.x;
        // Sets c1 + m1 * x equal to c2 + m2 * x. Slopes 1 and -1 with intercepts 0 and 4 give x =
        // -4 / -2 = 2 and y = 2.
        const float x = (c1 - c2) / (m2 - m1);
        intersect = Vector2(x, c1 + m1 * x);
    }
}

void Math2DUtils::LineSegmentIntersect(const Vector2& p, const Vector2& d, const Vector2& sa, const Vector2& sb,
                                       std::optional<Vector2>& intersect, bool& overlap) {
    LinesIntersect(p, d, sa, sb - sa, intersect, overlap);
    // The crossing already lies on the carrier line of the segment, so its bounding box is enough
    // to decide whether it is between the end points. The overlap flag keeps the value from
    // LinesIntersect.
    if (intersect && !IsPointInSegmentRect(*intersect, sa, sb)) intersect.reset();
}

void Math2DUtils::SegmentsIntersect(const Vector2& s1a, const Vector2& s1b, const Vector2& s2a, const Vector2& s2b,
                                    std::optional<Vector2>& intersect, bool& overlap) {
    LinesIntersect(s1a, s1b - s1a, s2a, s2b - s2a, intersect, overlap);
    if (!intersect) return;
    const Vector2 i = *intersect;
    if (InSpan(i.x, s1a.x, s1b.x) && InSpan(i.y, s1a.y, s1b.y) && InSpan(i.x, s2a.x, s2b.x) &&
        InSpan(i.y, s2a.y, s2b.y)) {
        return;
    }
    intersect.reset();
    overlap = false;
}

Vector2 Math2DUtils::ClosestPointOnLine(const Vector2& p, const Vector2& lp, const Vector2& ld) {
    // A zero direction describes a single point, and returning it avoids dividing by a zero dot
    // product. Otherwise p is projected: (3,4) onto the line through (0,0) along (2,0) gives (2,0)
    // * 6 / 4 = (3,0).
    if (ld.x == 0.0f && ld.y == 0.0f) return lp;
    return lp + ld * Vector2::Dot(p - lp, ld) / Vector2::Dot(ld, ld);
}

float Math2DUtils::PointToLineSquared(const Vector2& point, const Vector2& lp, const Vector2& ld) {
    return (point - ClosestPointOnLine(point, lp, ld)).sqrMagnitude();
}

Vector2 Math2DUtils::ClosestPointOnSegment(const Vector2& p, const Vector2& sa, const Vector2& sb) {
    if (sa == sb) return sa;
    const Vector2 c = ClosestPointOnLine(p, sa, sb - sa);
    const float spanX = sb.x - sa.x;
    // Recovers the position along the segment from one coordinate, 0 at sa and 1 at sb. A vertical
    // segment has no x span, so y is used there. Past either end the end point itself is returned,
    // free of projection rounding.
    const float t = spanX != 0.0f ? (c.x - sa.x) / spanX : (c.y - sa.y) / (sb.y - sa.y);
    if (t >= 1.0f) return sb;
    if (t <= 0.0f) return sa;
    return c;
}

float Math2DUtils::PointToSegmentSquared(const Vector2& point, const Vector2& sa, const Vector2& sb) {
    return (point - ClosestPointOnSegment(point, sa, sb)).sqrMagnitude();
}

float Math2DUtils::SegmentToSegmentSquared(const Vector2& s1a, const Vector2& s1b, const Vector2& s2a,
                                           const Vector2& s2b) {
    // Degenerate segments are handled as points first, since a zero direction has no meaningful
    // slope for the crossing test below.
    if (s1a == s1b) return PointToSegmentSquared(s1a, s2a, s2b);
    if (s2a == s2b) return PointToSegmentSquared(s2a, s1a, s1b);
    std::optional<Vector2> crossing;
    bool overlap = false;
    SegmentsIntersect(s1a, s1b, s2a, s2b, crossing, overlap);
    if (crossing || overlap) return 0.0f;
    // Two straight segments that do not cross are nearest at an end point of one of them, so four
    // point-to-segment distances cover the cases.
    const float candidates[] = {
        PointToSegmentSquared(s1a, s2a, s2b),
        PointToSegmentSquared(s1b, s2a, s2b),
        PointToSegmentSquared(s2a, s1a, s1b),
        PointToSegmentSquared(s2b, s1a, s1b),
    };
    float best = candidates[0];
    for (float candidate : candidates) {
        best = std::min(best, candidate);
        if (best <= 0.0f) return 0.0f;
    }
    return best;
}

float Math2DUtils::PointToRectSquared(const Vector2& point, const Rect& r) {
    // Gives the gap to the nearer side, or 0 within the range, which assumes lo is not above hi. A
    // rectangle from 0 to 2 on both axes and the point (5,-1) give gaps 3 and 1, so the result is
    // 10.
    const auto outside = [](float v, float lo, float hi) {
        if (v < lo) return lo - v;
        if (v > hi) return v - hi;
        return 0.0f;
    };
    const float dx = outside(point.x, r.xMin(), r.xMax());
    const float dy = outside(point.y, r.yMin(), r.yMax());
    return dx * dx + dy * dy;
}

bool Math2DUtils::IsPointInSegmentRect(const Vector2& p, const Vector2& sa, const Vector2& sb) {
    return InSpan(p.x, sa.x, sb.x) && InSpan(p.y, sa.y, sb.y);
}

bool Math2DUtils::IsPointOnSegment(const Vector2& p, const Vector2& sa, const Vector2& sb) {
    if (sa == sb) return p == sa;
    // A zero span gives 0 / 0 or x / 0; both count as undefined, as the rule has it.
    const bool txDefined = sb.x != sa.x;
    const bool tyDefined = sb.y != sa.y;
    if (!txDefined) return false;
    const float tx = (p.x - sa.x) / (sb.x - sa.x);
    if (!tyDefined) return false;
    const float ty = (p.y - sa.y) / (sb.y - sa.y);
    if (ty > 1.0f || ty < 0.0f || tx > 1.0f || tx < 0.0f) return false;
    // The point lies on the segment when both axes report the same fraction. On (0,0) to (4,2),
    // the point (2,1) gives 0.5 and 0.5, while (2,0.5) gives 0.5 and 0.25 and is rejected.
    return Engine::Mathf::Approximately(tx, ty);
}

bool Math2DUtils::IsPointInPoly(const Vector2& p, std::span<const Vector2> poly, bool preBoundsCheck) {
    if (poly.empty()) return false;
    if (poly.size() == 1) return p == poly[0];
    if (poly.size() == 2) return IsPointOnSegment(p, poly[0], poly[1]);
    if (preBoundsCheck && !GetVectorsRect(poly).Contains(p)) return false;
    bool inside = false;
    const std::size_t n = poly.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[j];
        // Counts edges crossed by a ray going right from p, and each crossing flips the state. The
        // first test also keeps the division from having a zero height. Because it treats a vertex
        // level with p as belonging to one side, a ray passing through a vertex between a rising
        // pair of edges is counted once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

Engine::Enumerator<Vector2> Math2DUtils::SegmentPolyIntersect(const Vector2& sa, const Vector2& sb,
                                                              std::span<const Vector2> poly) {
    // The cursor runs after this call has returned, when the caller's span may be gone, so the
    // points are copied. Copies of the callable share that constant list but hold their own
    // position i.
    auto points = std::make_shared<const std::vector<Vector2>>(poly.begin(), poly.end());
    std::size_t i = 0;
    return Engine::Enumerator<Vector2>([points, sa, sb, i]() mutable -> std::optional<Vector2> {
        const std::size_t n = points->size();
        if (n < 2) return std::nullopt;
        while (i < n) {
            const std::size_t j = i == 0 ? n - 1 : i - 1;
            std::optional<Vector2> crossing;
            bool overlap = false;
            SegmentsIntersect(sa, sb, (*points)[i], (*points)[j], crossing, overlap);
            // Advances before returning, so the next pull resumes with the following edge instead
            // of reporting the same crossing again.
            ++i;
            if (crossing && !overlap) return crossing;
        }
        return std::nullopt;
    });
}

bool Math2DUtils::IsPolyClockwise(std::span<const Vector2> vs) {
    if (vs.size() < 3) return false;
    float sum = 0.0f;
    const std::size_t n = vs.size();
    // Sums twice the signed area, positive for clockwise order. The square (0,0), (0,1), (1,1),
    // (1,0) gets 1 * 2 from its top edge and 0 from the others, so the sum is 2.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) sum += (vs[i].x - vs[j].x) * (vs[j].y + vs[i].y);
    return sum >= 0.0f;
}

std::vector<Vector2> Math2DUtils::GetPolyOutwards(std::span<const Vector2> vs) {
    const bool cw = IsPolyClockwise(vs);
    std::vector<Vector2> out;
    out.reserve(vs.size());
    for (int i = 0; i < static_cast<int>(vs.size()); ++i) {
        const Vector2& cur = vs[static_cast<std::size_t>(i)];
        const Vector2 a = (At(vs, i + 1) - cur).normalized();
        const Vector2 b = (cur - At(vs, i - 1)).normalized();
        const float turn = Vector2::Angle(a, b);
        // The sine of half the angle between the two edges gives the mitre. A right-angle corner
        // turns by 90 degrees, so the sine of 45 degrees, about 0.707, yields a length of about
        // 1.414. A full reversal has sine 0 and takes length 1 to avoid the division.
        const float sine = Engine::Mathf::Sin((180.0f - turn) * 0.5f * 0.017453292f);
        const float len = sine == 0.0f ? 1.0f : 1.0f / sine;
        const Vector2 s = (a + b).normalized();
        // Turns the averaged travel direction a quarter to the left, which is outward for
        // clockwise order: going up the left side of a square, it points to negative x.
        // Counter-clockwise order needs the opposite sign below.
        const Vector2 n(-s.y, s.x);
        out.push_back(cw ? n * len : -(n * len));
    }
    return out;
}

std::vector<Vector2> Math2DUtils::ExpandPolyline(std::span<const Vector2> vs, float thicknessHalf) {
    const std::size_t n = vs.size();
    if (n < 2) return {vs.begin(), vs.end()};
    std::vector<Vector2> o = GetPolyOutwards(vs);
    // GetPolyOutwards joins the last point to the first, which would bend the ends of an open
    // line. Both ends are replaced with the perpendicular of their own edge before the sign
    // checks, so a two-point line compares final values.
    o[0] = Vector2::Perpendicular((vs[0] - vs[1]).normalized());
    o[n - 1] = Vector2::Perpendicular((vs[n - 2] - vs[n - 1]).normalized());
    // A perpendicular can point to either side. Matching the neighbour's side keeps the two
    // borders of the band from swapping at the ends.
    if (Vector2::Dot(o[0], o[1]) < 0.0f) o[0] = -o[0];
    if (Vector2::Dot(o[n - 1], o[n - 2]) < 0.0f) o[n - 1] = -o[n - 1];
    std::vector<Vector2> out;
    out.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(vs[i] + o[i] * thicknessHalf);
    for (std::size_t i = n; i-- > 0;) out.push_back(vs[i] - o[i] * thicknessHalf);
    return out;
}

std::vector<Vector2> Math2DUtils::RemovePolygonIntersections(std::span<const Vector2> poly) {
    std::vector<Vector2> w(poly.begin(), poly.end());
    if (w.size() < 4) return w;
    for (;;) {
        std::vector<int> collected;
        const int count = static_cast<int>(w.size());
        for (int idx = 0; idx < count; ++idx) {
            const std::span<const Vector2> view(w);
            std::optional<Vector2> crossing;
            bool overlap = false;
            SegmentsIntersect(At(view, idx), At(view, idx - 1), At(view, idx + 1), At(view, idx + 2), crossing, overlap);
            if (!crossing || overlap) continue;
            const int next = idx + 1 < count ? idx + 1 : 0;
            if (*crossing == w[static_cast<std::size_t>(idx)]) {
                collected.push_back(idx);
            } else if (*crossing == w[static_cast<std::size_t>(next)]) {
                // The crossing is the next vertex itself: nothing to cut.
            } else {
                // The crossing replaces the vertex idx and the next one is dropped. For (0,0),
                // (4,4), (4,0), (0,4) with idx at (4,4), the edges cross at (2,2), leaving (0,0),
                // (2,2), (0,4). The change is written at once, so later indexes of this pass
                // already work with it.
                w[static_cast<std::size_t>(idx)] = *crossing;
                collected.push_back(next);
            }
        }
        // A pass that collects nothing ends the loop. Any other pass removes at least one point,
        // so the list shrinks and the loop cannot run forever.
        if (collected.empty()) return w;
        // Descending order matters for the erasing below: removing a high position leaves the
        // lower ones still to be removed unshifted.
        std::stable_sort(collected.begin(), collected.end(), [](int a, int b) { return a > b; });
        // The same position may be collected twice in one pass; removing it again would take a
        // different point (or reach past the end).
        collected.erase(std::unique(collected.begin(), collected.end()), collected.end());
        for (int position : collected) w.erase(w.begin() + position);
    }
}

std::vector<Vector2> Math2DUtils::RectOffsetIntoPolygon(const Rect& rect, const Vector2& off) {
    const Rect moved(rect.x + off.x, rect.y + off.y, rect.width, rect.height);
    // Moving left sweeps the same area as starting at the destination and moving back. The negated
    // offset has a positive x, so this recurses once, and the cases below need not treat a
    // negative x.
    if (off.x < 0.0f) return RectOffsetIntoPolygon(moved, -off);
    // The results depend on GetCorners returning corners in the order of the enum below.
    const auto r = MathExtensions::GetCorners(rect);
    const auto m = MathExtensions::GetCorners(moved);
    enum { BL = 0, TL = 1, TR = 2, BR = 3 };
    if (off.x > 0.0f) {
        // Moving right and up hides the old top-right and the new bottom-left corner inside the
        // swept area, so the remaining six form the outline.
        if (off.y > 0.0f) return {r[BL], r[TL], m[TL], m[TR], m[BR], r[BR]};
        if (off.y < 0.0f) return {r[BL], r[TL], r[TR], m[TR], m[BR], m[BL]};
        return {r[BL], r[TL], m[TR], m[BR]};
    }
    if (off.y > 0.0f) return {r[BL], m[TL], m[TR], r[BR]};
    if (off.y < 0.0f) return {r[TL], r[TR], m[BR], m[BL]};
    return {r[BL], r[TL], r[TR], r[BR]};
}

Rect Math2DUtils::GetVectorsRect(std::span<const Vector2> vecs) {
    if (vecs.empty()) return Rect();
    // Seeding from the first point keeps the origin out of the box when the points all lie away
    // from it.
    Vector2 lo = vecs[0];
    Vector2 hi = vecs[0];
    for (const Vector2& v : vecs) {
        lo.x = std::min(lo.x, v.x);
        lo.y = std::min(lo.y, v.y);
        hi.x = std::max(hi.x, v.x);
        hi.y = std::max(hi.y, v.y);
    }
    return Rect(lo, hi - lo);
}

Rect Math2DUtils::GetVectorsRect(std::span<const Vector2Int> vecs) {
    std::vector<Vector2> converted;
    converted.reserve(vecs.size());
    for (const Vector2Int& v : vecs) converted.push_back(static_cast<Vector2>(v));
    return GetVectorsRect(std::span<const Vector2>(converted));
}

Vector2 Math2DUtils::AverageVectors(std::span<const Vector2> vs) {
    if (vs.empty()) return Vector2::zero();
    Vector2 sum = Vector2::zero();
    for (const Vector2& v : vs) sum += v;
    const auto count = static_cast<float>(vs.size());
    return Vector2(sum.x / count, sum.y / count);
}

}  // namespace Tolvane
