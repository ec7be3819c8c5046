#pragma once
// Math3DUtils: projections on lines and segments, the shortest distance between two segments,
// triangles and barycentric coordinates, the Catmull-Rom curve point and bounding boxes.
//
// Contracts (single-precision arithmetic; degenerate input gives infinities or NaN, not errors):
// - GetCatmullRomPosition is the uniform Catmull-Rom span from p1 (t = 0) to p2 (t = 1); t is
//   not clamped, so values outside [0, 1] extrapolate along the cubic.
// - ProjectPointOnLine: the closest point of the infinite line; a direction whose squared length
//   is below the smallest positive float gives linePoint.
// - LineSegmentShortestPath returns the SQUARED shortest distance; r1 and r2 in [0, 1] locate the
//   closest points s1a + r1 (s1b - s1a) and s2a + r2 (s2b - s2a). Parallel segments take the pair
//   from s1a's end of the first segment.
// - ProjectPointOnSegment: proj on the line, factor 0 at sA and 1 at sB (unbounded); true when
//   0 <= factor <= 1. sA == sB gives proj = sA, a NaN factor and false; a segment shorter than
//   1e-5 gives proj = sA, factor 0 and true.
// - Barycentric: coordinates of p's projection on the triangle's plane; true when all three are
//   >= 0 (edges and vertices count as inside); a degenerate triangle gives false.
// - UnionBounds of no boxes is the all-zero box; otherwise the origin plays no part.
// - IsInTriangle tests in the x-z plane (y ignored).
// - GetBounds of an empty list is the all-zero box; AverageVectors of an empty list is zero.
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/math/VectorInt.h"

namespace Tolvane {

struct Math3DUtils {
    static Engine::Vector3 GetCatmullRomPosition(float t, const Engine::Vector3& p0, const Engine::Vector3& p1,
                                                 const Engine::Vector3& p2, const Engine::Vector3& p3);
    static Engine::Vector3 ProjectPointOnLine(const Engine::Vector3& point, const Engine::Vector3& linePoint,
                                              const Engine::Vector3& lineDir);
    static float LineSegmentShortestPath(const Engine::Vector3& s1a, const Engine::Vector3& s1b,
                                         const Engine::Vector3& s2a, const Engine::Vector3& s2b, float& r1, float& r2);
    static bool ProjectPointOnSegment(const Engine::Vector3& point, const Engine::Vector3& sA, const Engine::Vector3& sB,
                                      Engine::Vector3& proj, float& factor);
    static bool Barycentric(const Engine::Vector3& p, const Engine::Vector3& a, const Engine::Vector3& b,
                            const Engine::Vector3& c, float& u, float& v, float& w);
    static Engine::Vector3 InverseBarycentric(const Engine::Vector3& a, const Engine::Vector3& b,
                                              const Engine::Vector3& c, float u, float v, float w);
    template <class Range>
    static Engine::Bounds UnionBounds(const Range& bounds) {
        bool first = true;
        Engine::Bounds result;
        for (const Engine::Bounds& box : bounds) {
            if (first) {
                result = box;
                first = false;
            } else {
                result.SetMinMax(Engine::Vector3::Min(result.min(), box.min()), Engine::Vector3::Max(result.max(), box.max()));
            }
        }
        return result;
    }
    static Engine::Vector3 PointToLine(const Engine::Vector3& point, const Engine::Vector3& linePoint,
                                       const Engine::Vector3& lineDir) {
        return ProjectPointOnLine(point, linePoint, lineDir) - point;
    }
    static bool IsInTriangle(const Engine::Vector3& p, const Engine::Vector3& t1, const Engine::Vector3& t2,
                             const Engine::Vector3& t3);
    static bool LineSegmentApproxIntersect(const Engine::Vector3& pa1, const Engine::Vector3& pa2,
                                           const Engine::Vector3& pb1, const Engine::Vector3& pb2,
                                           Engine::Vector3& intersect);
    static Engine::Vector3 ProjectForward(const Engine::Vector3& baseVec, const Engine::Vector3& projectOn);
    static Engine::BoundsInt GetBounds(const std::vector<Engine::Vector3Int>& vs);
    static Engine::Bounds GetBounds(const std::vector<Engine::Vector3>& vs);
    static Engine::Vector3 AverageVectors(const std::vector<Engine::Vector3>& vs);
};

}  // namespace Tolvane
