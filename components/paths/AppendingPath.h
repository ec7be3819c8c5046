#pragma once
// Tolvane::Pathing::AppendingPath: a trail that grows at its end and is trimmed at its start.
//
// Append(v): the first point faces world forward; an exact repeat of the last position adds
// nothing; a position that continues the last segment exactly (angle below AngleEpsilon) moves
// the last point instead of adding one, so collinear runs stay one segment; otherwise a new point
// is linked after the last one. Directions here are plain divisions by the segment length.
// TrimStart(distance): removes the trail's first `distance` units: points before the one at
// that distance go, that point moves forward onto the cut (blended towards its next point) and
// becomes point 0 with no predecessor; the others are rebased in distance and index. A distance at
// or below 0 does nothing; one beyond Length clears the trail.
// Interpolate(dist) looks up dist clamped to [0, Length]; InterpolateFromEnd(dist) looks up
// Length - dist the same way.
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "components/paths/Interpolation.h"
#include "components/paths/Point.h"

namespace Tolvane::Pathing {

class AppendingPath {
public:
    // The smallest positive single-precision value (a denormal): only exact repeats and exact
    // continuations count.
    static constexpr float DistanceSqrEpsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float AngleEpsilon = std::numeric_limits<float>::denorm_min();

    AppendingPath();
    AppendingPath(const AppendingPath&) = delete;
    AppendingPath& operator=(const AppendingPath&) = delete;

    Engine::Vector3 upVec;
    std::vector<std::unique_ptr<Point>> points;

    const std::vector<std::unique_ptr<Point>>& Points() const { return points; }
    float Length() const { return points.empty() ? 0.0f : points.back()->totalDist; }

    void Clear();
    void Append(const Engine::Vector3& v);
    void TrimStart(float distance);
    std::optional<Interpolation> Interpolate(float dist) const;
    std::optional<Interpolation> InterpolateFromEnd(float dist) const;
};

}  // namespace Tolvane::Pathing
