/*
 * Provides stateless geometry in space: curve interpolation, projections, nearest points of two
 * segments, triangle coordinates, bounds and averages. Several routines give more than one answer,
 * with the return value as a verdict or squared distance and the details in reference parameters.
 * Most of the line and triangle work reduces to dot products of edge vectors, with the determinant
 * of a two-by-two system showing whether the directions are independent. The triangle test is the
 * exception, as it looks at x and z alone.
 */
#include "foundation/math/Math3DUtils.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace Tolvane {

using Engine::Mathf;
using Engine::Vector3;

namespace {

constexpr float kSmallest = Mathf::Epsilon;

// The curve passes through p1 at t = 0 and p2 at t = 1, while p0 and p3 shape the slopes there.
// For the values 0, 1, 2, 3 at t = 0.5, the square and cube terms vanish and the result is 0.5 *
// (2 + 1) = 1.5.
float CatmullRom(float t, float p0, float p1, float p2, float p3) {
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t * t);
}

}  // namespace

Vector3 Math3DUtils::GetCatmullRomPosition(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                           const Vector3& p3) {
    return {CatmullRom(t, p0.x, p1.x, p2.x, p3.x), CatmullRom(t, p0.y, p1.y, p2.y, p3.y),
            CatmullRom(t, p0.z, p1.z, p2.z, p3.z)};
}

Vector3 Math3DUtils::ProjectPointOnLine(const Vector3& point, const Vector3& linePoint, const Vector3& lineDir) {
    const float l = Vector3::Dot(lineDir, lineDir);
    // A direction of nearly zero length cannot be projected onto, so its anchor is the answer and
    // the division is avoided.
    if (l < kSmallest) return linePoint;
    return linePoint + lineDir * Vector3::Dot(point - linePoint, lineDir) / l;
}

// Returns the squared distance, with r1 and r2 as the fractions along the two segments where it is
// reached. Segment (0,0,0) to (2,0,0) against (1,1,-1) to (1,1,1) gives D = 16 and both numerators
// 8, so both fractions are 0.5 and the result is 1.
float Math3DUtils::LineSegmentShortestPath(const Vector3& s1a, const Vector3& s1b, const Vector3& s2a,
                                           const Vector3& s2b, float& r1, float& r2) {
    const Vector3 u = s1b - s1a;
    const Vector3 v = s2b - s2a;
    const Vector3 w = s1a - s2a;
    const float a = Vector3::Dot(u, u);
    const float b = Vector3::Dot(u, v);
    const float c = Vector3::Dot(v, v);
    const float d = Vector3::Dot(u, w);
    const float e = Vector3::Dot(v, w);
    const float D = a * c - b * b;
    float sN, sD, tN, tD;
    // D approaches zero for parallel or zero-length segments, where the nearest pair is not
    // unique. The first segment's start is then chosen, and e / c is its projection on the second.
    if (D < kSmallest) {
        sN = 0.0f;
        sD = 1.0f;
        tN = e;
        tD = c;
    } else {
        // Numerators and denominators stay separate so that the range checks happen before
        // dividing. When s is pinned to 0 or 1, t must be solved again for that end, giving e / c
        // or (e + b) / c.
        sD = D;
        tD = D;
        sN = b * e - c * d;
        tN = a * e - b * d;
        if (sN < 0.0f) {
            sN = 0.0f;
            tN = e;
            tD = c;
        } else if (sN > sD) {
            sN = sD;
            tN = e + b;
            tD = c;
        }
    }
    // Pinning t to 0 invalidates the earlier s, so s is recomputed as -d / a and limited to 0
    // through 1. Pinning t to 1 does the same with (b - d) / a. Setting sN to sD stands for s = 1.
    if (tN < 0.0f) {
        tN = 0.0f;
        if (-d < 0.0f) {
            sN = 0.0f;
        } else if (-d > a) {
            sN = sD;
        } else {
            sN = -d;
            sD = a;
        }
    } else if (tN > tD) {
        tN = tD;
        const float g = b - d;
        if (g < 0.0f) {
            sN = 0.0f;
        } else if (g > a) {
            sN = sD;
        } else {
            sN = g;
            sD = a;
        }
    }
    // A tiny numerator becomes exactly 0 without dividing, which also covers the 0 / 0 of a
    // zero-length segment.
    r1 = std::fabs(sN) < kSmallest ? 0.0f : sN / sD;
    r2 = std::fabs(tN) < kSmallest ? 0.0f : tN / tD;
    const Vector3 gap = w + u * r1 - v * r2;
    return gap.sqrMagnitude();
}

bool Math3DUtils::ProjectPointOnSegment(const Vector3& point, const Vector3& sA, const Vector3& sB, Vector3& proj,
                                        float& factor) {
    const Vector3 segment = sB - sA;
    const float len = segment.magnitude();
    const Vector3 n = segment.normalized();
    const float s = Vector3::Dot(point - sA, n);
    // The projection is not limited to the segment, and both outputs are written even when the
    // result is false. From x = 0 to x = 4, a point at x = 6 gives a projection at 6, factor 1.5
    // and false.
    proj = sA + n * s;
    factor = s / len;
    return factor >= 0.0f && factor <= 1.0f;
}

bool Math3DUtils::Barycentric(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c, float& u,
                              float& v, float& w) {
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 ap = p - a;
    const float d00 = Vector3::Dot(ab, ab);
    const float d01 = Vector3::Dot(ab, ac);
    const float d11 = Vector3::Dot(ac, ac);
    const float d20 = Vector3::Dot(ap, ab);
    const float d21 = Vector3::Dot(ap, ac);
    const float den = d00 * d11 - d01 * d01;
    // Solves for the weights of b and c from dot products within the triangle's plane, so an
    // offset of p perpendicular to that plane does not change them. The weight of a is the
    // remainder, which makes the three sum to 1. They are written even when p is outside.
    v = (d11 * d20 - d01 * d21) / den;
    w = (d00 * d21 - d01 * d20) / den;
    u = 1.0f - v - w;
    return v >= 0.0f && u >= 0.0f && w >= 0.0f;
}

Vector3 Math3DUtils::InverseBarycentric(const Vector3& a, const Vector3& b, const Vector3& c, float u, float v,
                                        float w) {
    return {b.x * v + a.x * u + c.x * w, b.y * v + a.y * u + c.y * w, b.z * v + a.z * u + c.z * w};
}

// Works in the xz plane and ignores y. The point is inside when it lies on the same side of all
// three edges, whichever way the triangle winds. A sign of exactly 0 counts as non-negative, so
// points on an edge are accepted for one winding and not the other.
bool Math3DUtils::IsInTriangle(const Vector3& p, const Vector3& t1, const Vector3& t2, const Vector3& t3) {
    auto sign = [](const Vector3& p1, const Vector3& p2, const Vector3& p3) {
        return (p1.x - p3.x) * (p2.z - p3.z) - (p2.x - p3.x) * (p1.z - p3.z);
    };
    const bool b1 = sign(p, t1, t2) < 0.0f;
    const bool b2 = sign(p, t2, t3) < 0.0f;
    const bool b3 = sign(p, t3, t1) < 0.0f;
    return b1 == b2 && b2 == b3;
}

bool Math3DUtils::LineSegmentApproxIntersect(const Vector3& pa1, const Vector3& pa2, const Vector3& pb1,
                                             const Vector3& pb2, Vector3& intersect) {
    intersect = Vector3::zero();
    const Vector3 u = pa2 - pa1;
    const Vector3 v = pb2 - pb1;
    const Vector3 r = pa1 - pb1;
    const float a = Vector3::Dot(u, u);
    const float b = Vector3::Dot(u, v);
    const float e = Vector3::Dot(v, v);
    const float d = a * e - b * b;
    // Parallel lines and zero-length segments have no unique nearest pair, so they leave with
    // intersect still at zero.
    if (d == 0.0f) return false;
    const float c = Vector3::Dot(u, r);
    const float f = Vector3::Dot(v, r);
    const Vector3 c1 = pa1 + u * ((b * f - c * e) / d);
    const Vector3 c2 = pb1 + v * ((a * f - c * b) / d);
    // A point already on the carrier line is within the segment if it is not behind the start and
    // no farther from it than the end is.
    auto onSegment = [](const Vector3& start, const Vector3& end, const Vector3& point) {
        const Vector3 along = end - start;
        const Vector3 to = point - start;
        return Vector3::Dot(along, to) >= 0.0f && to.sqrMagnitude() <= along.sqrMagnitude();
    };
    if (!onSegment(pa1, pa2, c1) || !onSegment(pb1, pb2, c2)) return false;
    // The midpoint stands for both nearest points, and their separation is not tested. Nearest
    // points (1,0,0) and (1,1,0) therefore give (1,0.5,0) and true.
    intersect = (c1 + c2) * 0.5f;
    return true;
}

Vector3 Math3DUtils::ProjectForward(const Vector3& baseVec, const Vector3& projectOn) {
    // Capping the angle at 90 degrees brings the cosine down to about zero for opposing vectors,
    // so the result does not point backwards. For (3,4,0) on the x axis, the length is 5 * 0.6 =
    // 3.
    const float angle = Mathf::Min(Vector3::Angle(baseVec, projectOn), 90.0f);
    return projectOn.normalized() * baseVec.magnitude() * std::cos(angle * Mathf::Deg2Rad);
}

Engine::BoundsInt Math3DUtils::GetBounds(const std::vector<Engine::Vector3Int>& vs) {
    if (vs.empty()) return {};
    Engine::Vector3Int lo = vs.front();
    Engine::Vector3Int hi = vs.front();
    for (const auto& v : vs) {
        lo = Engine::Vector3Int::Min(lo, v);
        hi = Engine::Vector3Int::Max(hi, v);
    }
    // This type is built from its lowest corner and size, whereas the floating-point overload
    // below passes the centre and size. A single point gives a size of zero in both.
    return {lo, hi - lo};
}

Engine::Bounds Math3DUtils::GetBounds(const std::vector<Vector3>& vs) {
    if (vs.empty()) return {};
    Vector3 lo = vs.front();
    Vector3 hi = vs.front();
    for (const auto& v : vs) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    return {(lo + hi) / 2.0f, hi - lo};
}

Vector3 Math3DUtils::AverageVectors(const std::vector<Vector3>& vs) {
    if (vs.empty()) return Vector3::zero();
    Vector3 sum = Vector3::zero();
    for (const auto& v : vs) sum += v;
    const float n = static_cast<float>(vs.size());
    return {sum.x / n, sum.y / n, sum.z / n};
}

}  // namespace Tolvane
