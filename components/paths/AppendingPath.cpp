/*
 * Builds a trail from heap-allocated points, stored in order and linked by raw pointers, where a
 * point's totalDist is its distance from the trail's start. Append extends that running total as
 * it adds or stretches the final segment, TrimStart rebases it so the new start is 0 again, and
 * lookups clamp a distance into that range before PathProcessUtils searches the points.
 */
#include "components/paths/AppendingPath.h"

#include <algorithm>

#include "components/paths/PathProcessUtils.h"
#include "components/paths/PathVectors.h"

namespace Tolvane::Pathing {

using Engine::Vector3;

AppendingPath::AppendingPath() : upVec(PathVectors::WorldUp()) {}

void AppendingPath::Clear() { points.clear(); }

void AppendingPath::Append(const Vector3& v) {
    if (points.empty()) {
        points.push_back(std::make_unique<Point>(0, v, PathVectors::WorldForward(), upVec, 0.0f, 0.0f));
        return;
    }
    Point* last = points.back().get();
    // Returning here also keeps a zero d out of the division below.
    if ((v - last->pos).sqrMagnitude() <= DistanceSqrEpsilon) return;
    if (points.size() >= 2) {
        Point* prev = points[points.size() - 2].get();
        // Stretching measures from prev, not from the old end: 0, 1, then 3 on a line leaves two
        // points with deltaDist 3.
        if (PathVectors::Angle(last->pos - prev->pos, v - last->pos) < AngleEpsilon) {
            last->pos = v;
            last->deltaDist = Vector3::Distance(prev->pos, v);
            last->dir = (v - prev->pos) / last->deltaDist;
            last->totalDist = prev->totalDist + last->deltaDist;
            prev->dir = last->dir;
            return;
        }
    }
    const float d = Vector3::Distance(last->pos, v);
    const Vector3 dir = (v - last->pos) / d;
    auto added = std::make_unique<Point>(last->index + 1, v, dir, upVec, d, last->totalDist + d);
    added->prev = last;
    // A point's dir follows the segment leaving it, so the old end turns towards the new point.
    last->dir = dir;
    last->next = added.get();
    points.push_back(std::move(added));
}

void AppendingPath::TrimStart(float distance) {
    // The negated test makes NaN return too.
    if (!(distance > 0.0f)) return;
    if (distance > Length()) {
        points.clear();
        return;
    }
    Point* lastPoint = nullptr;
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        if ((*it)->totalDist <= distance) {
            lastPoint = it->get();
            break;
        }
    }
    if (!lastPoint) return;
    const float cut = lastPoint->totalDist;
    // Erasing moves the owning pointers, not the points themselves, so lastPoint and its next link
    // stay valid.
    std::erase_if(points, [cut](const std::unique_ptr<Point>& p) { return p->totalDist < cut; });
    const float diff = distance - lastPoint->totalDist;
    // With totals 0, 4, 10 and distance 6, the point at 4 moves 2/6 of the way; the last point
    // ends with deltaDist 4, totalDist 4 and index 1.
    if (diff > 0.0f && lastPoint->next) {
        Point* next = lastPoint->next;
        lastPoint->pos = PathVectors::Lerp(lastPoint->pos, next->pos, diff / next->deltaDist);
        next->deltaDist -= diff;
    }
    const int baseIndex = lastPoint->index;
    for (auto& p : points) {
        if (p.get() == lastPoint) continue;
        p->totalDist -= distance;
        p->index -= baseIndex;
    }
    lastPoint->deltaDist = 0.0f;
    lastPoint->totalDist = 0.0f;
    lastPoint->index = 0;
    // The points before it are gone: no link may lead to them.
    lastPoint->prev = nullptr;
}

std::optional<Interpolation> AppendingPath::Interpolate(float dist) const {
    return PathProcessUtils::Interpolate(points, std::clamp(dist, 0.0f, Length()));
}

std::optional<Interpolation> AppendingPath::InterpolateFromEnd(float dist) const { return Interpolate(Length() - dist); }

}  // namespace Tolvane::Pathing
