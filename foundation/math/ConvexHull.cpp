/*
 * Finds each next corner by scanning all points for the outermost one seen from the current
 * corner, so the work grows with input size times hull size.
 */
#include "foundation/math/ConvexHull.h"

using Engine::Vector3;

namespace {

float TurnValue(const Vector3& p, const Vector3& q, const Vector3& r) {
    return (q.z - p.z) * (r.x - q.x) - (q.x - p.x) * (r.z - q.z);
}

}  // namespace

int ConvexHull::Orientation(const Vector3& p, const Vector3& q, const Vector3& r) {
    const float val = TurnValue(p, q, r);
    if (val == 0.0f) return 0;
    return val > 0.0f ? 1 : 2;
}

std::optional<std::vector<Vector3>> ConvexHull::Compute(const std::vector<Vector3>& points) {
    const std::size_t n = points.size();
    if (n < 3) return std::nullopt;
    std::size_t start = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (points[i].x < points[start].x) start = i;
    }
    std::vector<Vector3> hull;
    std::size_t p = start;
    do {
        hull.push_back(points[p]);
        std::size_t q = (p + 1) % n;
        for (std::size_t i = 0; i < n; ++i) {
            // A negative turn means the point lies clockwise of the candidate: from (0, 0) with
            // candidate (1, 0), point (1, -1) gives -1 and replaces it.
            if (TurnValue(points[p], points[i], points[q]) < 0.0f) q = i;
        }
        p = q;
    } while (p != start && hull.size() < n);
    return hull;
}
