/*
 * Flattens a group of paths, or a bare list of positions wrapped as a one-path group, into a
 * single open chain of linked points. The constructors fill group_ and then call Build, which has
 * Process make the points and takes the length from the last one. The lookups adjust their
 * arguments when clamping is asked for and leave the search to PathProcessUtils.
 */
#include "components/paths/ProcessedPathGroup.h"

#include "components/paths/PathProcessUtils.h"
#include "components/paths/PathVectors.h"

namespace Tolvane::Pathing {

using Engine::Vector3;

namespace {

PathGroup SinglePath(std::vector<Vector3> positions) {
    PathGroup group;
    group.paths.push_back(PathGroup::Path{std::move(positions)});
    return group;
}

std::vector<Vector3> Lift(const std::vector<Engine::Vector2>& vs) {
    std::vector<Vector3> result;
    result.reserve(vs.size());
    for (const auto& v : vs) result.emplace_back(v.x, v.y, 0.0f);
    return result;
}

}  // namespace

ProcessedPathGroup::ProcessedPathGroup(const PathGroup& group) : group_(group) { Build(); }
ProcessedPathGroup::ProcessedPathGroup(const std::vector<Vector3>& vs) : group_(SinglePath(vs)) { Build(); }
ProcessedPathGroup::ProcessedPathGroup(const std::vector<Engine::Vector2>& vs) : group_(SinglePath(Lift(vs))) { Build(); }

// Called from the constructor bodies because group_ is declared after points: a member initializer
// for points would read the group before it exists.
void ProcessedPathGroup::Build() {
    points = Process(&group_);
    pathCount = static_cast<int>(group_.paths.size());
    length = points.empty() ? 0.0f : points.back()->totalDist;
}

std::vector<std::unique_ptr<ProcessedPathGroup::PPGPoint>> ProcessedPathGroup::Process(const PathGroup* group) {
    std::vector<std::unique_ptr<PPGPoint>> result;
    if (!group) return result;
    const std::vector<PathGroup::PointDetail> details = group->ExplodeGroup();
    const int n = static_cast<int>(details.size());
    result.reserve(details.size());
    for (int a = 0; a < n; ++a) {
        const PathGroup::PointDetail& d = details[static_cast<std::size_t>(a)];
        const PathGroup::PointDetail* previous = a > 0 ? &details[static_cast<std::size_t>(a - 1)] : nullptr;
        const PathGroup::PointDetail* following = a < n - 1 ? &details[static_cast<std::size_t>(a + 1)] : nullptr;
        const float deltaDist = previous ? Vector3::Distance(previous->position, d.position) : 0.0f;
        Vector3 dir = Vector3::zero();
        if (following) {
            dir = PathVectors::Normalize(following->position - d.position);
        } else if (previous) {
            dir = PathVectors::Normalize(d.position - previous->position);
        }
        const float totalDist = a == 0 ? 0.0f : result.back()->totalDist + deltaDist;
        // The gap in front of a later path stays in pathDist for that whole path. With x positions
        // 0, 3 in one path and 5, 6 in the next, deltaDist is 0, 3, 2, 1, totalDist is 0, 3, 5, 6
        // and pathDist is 0, 3, 2, 3.
        const float pathDist =
            previous && previous->pathIndex == d.pathIndex ? result.back()->pathDist + deltaDist : deltaDist;
        // The stored index is 1-based, while InterpolateFromPoint and InterpolatePosition take
        // 0-based list positions, so a point's index cannot be passed back to them unchanged.
        result.push_back(std::make_unique<PPGPoint>(a + 1, d.pathIndex, d.pointIndex, d.position, dir,
                                                    PathVectors::WorldUp(), totalDist, pathDist, deltaDist));
    }
    for (int i = 0; i < n; ++i) {
        PPGPoint* prev = i > 0 ? result[static_cast<std::size_t>(i - 1)].get() : nullptr;
        PPGPoint* next = i < n - 1 ? result[static_cast<std::size_t>(i + 1)].get() : nullptr;
        result[static_cast<std::size_t>(i)]->UpdateLinked(prev, next);
    }
    return result;
}

std::optional<Interpolation> ProcessedPathGroup::Interpolate(float dist, bool clamped) const {
    if (clamped) {
        if (dist < 0.0f) dist = 0.0f;
        if (dist > length) dist = length;
    }
    return PathProcessUtils::Interpolate(points, dist);
}

std::optional<Interpolation> ProcessedPathGroup::InterpolateNormalized(float ratio, bool clamped) const {
    // For a length of 6, a ratio of 0.5 looks up distance 3; 1.2 gives 7.2, which finds nothing
    // unless clamped.
    return Interpolate(length * ratio, clamped);
}

std::optional<Interpolation> ProcessedPathGroup::InterpolateFromPoint(int pointIndex, float distance, bool clamped) const {
    if (clamped) {
        const int last = static_cast<int>(points.size()) - 1;
        // The upper limit comes first so that an empty list, where last is -1, still ends at index
        // 0, which the lookup then rejects by its size check.
        if (pointIndex > last) pointIndex = last;
        if (pointIndex < 0) pointIndex = 0;
    }
    return PathProcessUtils::InterpolateFromPoint(points, pointIndex, distance);
}

std::optional<Interpolation> ProcessedPathGroup::InterpolatePosition(float index, bool clamped) const {
    // The fraction runs between neighbours whatever their spacing: 1.25 is a quarter of the way
    // from points[1] to points[2].
    return PathProcessUtils::InterpolatePosition(points, index, clamped);
}

std::vector<Vector3> ProcessedPathGroup::Explode(int steps) const { return PathProcessUtils::Explode(points, steps, length); }

std::vector<Vector3> ProcessedPathGroup::SmoothExplode(int steps) const {
    return PathProcessUtils::SmoothExplode(points, steps, length);
}

}  // namespace Tolvane::Pathing
