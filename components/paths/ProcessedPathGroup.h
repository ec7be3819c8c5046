#pragma once
// Tolvane::Pathing::ProcessedPathGroup: a path group processed as one open chain of linked points.
//
// Over the group's points in ExplodeGroup order (the step from one path's last point to the next
// path's first point is an ordinary segment): deltaDist, dir and totalDist as for an open linear
// path, up world up, index = list position + 1 (so lookups report 1-based indices), pathIndex and
// pointIndex from the group, and pathDist = the distance from the start of the point's own path,
// except that the first point of a later path carries the gap from the previous path. Links by
// list position, never wrapping.
// Lookups: Interpolate (clamped into [0, length] when asked, never wrapped), InterpolateNormalized
// (length * ratio), InterpolateFromPoint (the point index clamped into the list when asked, the
// distance never), InterpolatePosition, Explode and SmoothExplode over `length`.
#include <memory>
#include <optional>
#include <vector>

#include "components/paths/Interpolation.h"
#include "components/paths/PathGroup.h"
#include "components/paths/Point.h"
#include "platform/math/Vector2.h"

namespace Tolvane::Pathing {

class ProcessedPathGroup {
public:
    class PPGPoint : public Point {
    public:
        PPGPoint(int index, int pathIndex, int pointIndex, const Engine::Vector3& pos, const Engine::Vector3& dir,
                 const Engine::Vector3& up, float totalDist, float pathDist, float deltaDist)
            : Point(index, pos, dir, up, deltaDist, totalDist), pathIndex(pathIndex), pointIndex(pointIndex),
              pathDist(pathDist) {}

        void UpdateLinked(PPGPoint* pprev, PPGPoint* pnext) { Point::UpdateLinked(pprev, pnext); }

        int pathIndex = 0;
        int pointIndex = 0;
        float pathDist = 0.0f;
    };

    explicit ProcessedPathGroup(const PathGroup& group);
    explicit ProcessedPathGroup(const std::vector<Engine::Vector3>& vs);
    explicit ProcessedPathGroup(const std::vector<Engine::Vector2>& vs);
    ProcessedPathGroup(const ProcessedPathGroup&) = delete;
    ProcessedPathGroup& operator=(const ProcessedPathGroup&) = delete;

    std::vector<std::unique_ptr<PPGPoint>> points;
    int pathCount = 0;
    float length = 0.0f;
    const PathGroup& group() const { return group_; }

    // An empty list for a missing group.
    static std::vector<std::unique_ptr<PPGPoint>> Process(const PathGroup* group);

    std::optional<Interpolation> Interpolate(float dist, bool clamped) const;
    std::optional<Interpolation> InterpolateNormalized(float ratio, bool clamped) const;
    std::optional<Interpolation> InterpolateFromPoint(int pointIndex, float distance, bool clamped) const;
    std::optional<Interpolation> InterpolatePosition(float index, bool clamped) const;
    std::vector<Engine::Vector3> Explode(int steps) const;
    std::vector<Engine::Vector3> SmoothExplode(int steps) const;

private:
    void Build();

    PathGroup group_;
};

}  // namespace Tolvane::Pathing
