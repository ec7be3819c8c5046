/*
 * Turns an authored polyline into linked points with running distances and answers distance
 * queries on them. The constructor has Process build the points, then derives both lengths from
 * the result. Interpolate fits the distance to an open or closed path before the shared lookup,
 * while the two samplers pass their distances on unwrapped.
 */
#include "components/paths/ProcessedLinearPath.h"

#include <cmath>

#include "components/paths/PathProcessUtils.h"
#include "components/paths/PathVectors.h"

namespace Tolvane::Pathing {

using Engine::Vector3;

ProcessedLinearPath::ProcessedLinearPath(const LinearPath& p) : isClosed(p.isClosed), points(Process(p)) {
    openLength = points.empty() ? 0.0f : points.back()->totalDist;
    // For a closed square of side 1, openLength is 3 and point 0's deltaDist is 1, so length is 4.
    length = openLength + (isClosed && !points.empty() ? points.front()->deltaDist : 0.0f);
}

std::vector<std::unique_ptr<Point>> ProcessedLinearPath::Process(const LinearPath& p) {
    std::vector<std::unique_ptr<Point>> result;
    const int n = p.Count();
    result.reserve(static_cast<std::size_t>(n));
    for (int a = 0; a < n; ++a) {
        const Vector3 pos = p[a];
        const Vector3* previous = nullptr;
        const Vector3* following = nullptr;
        if (p.isClosed) {
            // Adding n keeps the index from going negative: for a = 0 and n = 4 it gives 3.
            previous = &p[(a - 1 + n) % n];
            following = &p[(a + 1) % n];
        } else {
            if (a > 0) previous = &p[a - 1];
            if (a < n - 1) following = &p[a + 1];
        }
        const float deltaDist = previous ? Vector3::Distance(*previous, pos) : 0.0f;
        Vector3 dir = Vector3::zero();
        if (following) {
            dir = PathVectors::Normalize(*following - pos);
        } else if (previous) {
            dir = PathVectors::Normalize(pos - *previous);
        }
        const float totalDist = a == 0 ? 0.0f : result.back()->totalDist + deltaDist;
        result.push_back(std::make_unique<Point>(a, pos, dir, PathVectors::WorldUp(), deltaDist, totalDist));
    }
    // Linking needs a second pass, because a point's successor does not exist yet while the first
    // one runs.
    for (int i = 0; i < n; ++i) {
        Point* prev = nullptr;
        Point* next = nullptr;
        if (p.isClosed) {
            prev = result[static_cast<std::size_t>((i - 1 + n) % n)].get();
            next = result[static_cast<std::size_t>((i + 1) % n)].get();
        } else {
            if (i > 0) prev = result[static_cast<std::size_t>(i - 1)].get();
            if (i < n - 1) next = result[static_cast<std::size_t>(i + 1)].get();
        }
        result[static_cast<std::size_t>(i)]->UpdateLinked(prev, next);
    }
    return result;
}

std::optional<Interpolation> ProcessedLinearPath::Interpolate(float dist, bool clamped) const {
    // With length 4, a distance of -1 wraps to 3, 9 wraps to 1, and a full lap of 4 becomes 0.
    if (isClosed) {
        // A zero length gives NaN here, which no point matches: none, as documented.
        dist = dist - length * std::floor(dist / length);
        if (dist < 0.0f) dist = 0.0f;
        if (dist > length) dist = length;
    }
    if (clamped) {
        if (dist < 0.0f) dist = 0.0f;
        if (dist > length) dist = length;
    }
    return PathProcessUtils::Interpolate(points, dist);
}

// The samplers bypass the wrapping in Interpolate, so on a closed path the last sample, at length,
// lands back on point 0 through the closing segment.
std::vector<Vector3> ProcessedLinearPath::Explode(int steps) const { return PathProcessUtils::Explode(points, steps, length); }

std::vector<Vector3> ProcessedLinearPath::SmoothExplode(int steps) const {
    return PathProcessUtils::SmoothExplode(points, steps, length);
}

}  // namespace Tolvane::Pathing
