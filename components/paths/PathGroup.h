#pragma once
// Tolvane::Pathing::PathGroup: several authored polylines read as one open chain, path by path
// and point by point.
//
// - DetailsCount: the points of all paths. GetDetail(i): the i-th point across the paths (a
//   negative i counts from the end); none for an empty group or an index still outside.
//   FirstDetail / LastDetail: the details at 0 and -1.
// - ExplodeGroup(list): one detail per point appended after the list's own entries (a new list
//   when none is given).
// - GetPointsUntilPath(i): the number of points in the paths before path i.
// - GetPosition(index): fractional index over the whole chain: below 0 the first point, at or
//   past the last index the last one, else the clamped blend of the two points around it; the
//   zero vector for a group without points.
// - WorldPos / LocalPos: through the target's transform when there is a target, else unchanged.
// - OnDrawGizmos: an editor drawing hook; there is no editor, so it draws nothing.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Tolvane::Pathing {

struct PathGroup {
    struct Path {
        std::vector<Engine::Vector3> points;

        int Count() const { return static_cast<int>(points.size()); }
        const Engine::Vector3& operator[](int i) const { return points.at(static_cast<std::size_t>(i)); }
        Engine::Vector3& operator[](int i) { return points.at(static_cast<std::size_t>(i)); }
    };

    struct PointDetail {
        Engine::Vector3 position;
        int pathIndex = 0;
        int pointIndex = 0;
    };

    std::vector<Path> paths;

    std::optional<PointDetail> FirstDetail() const { return GetDetail(0); }
    std::optional<PointDetail> LastDetail() const { return GetDetail(-1); }
    int DetailsCount() const;

    std::vector<PointDetail>& ExplodeGroup(std::vector<PointDetail>& cachedList) const;
    std::vector<PointDetail> ExplodeGroup() const;
    std::optional<PointDetail> GetDetail(int index) const;
    Engine::Vector3 GetPosition(float index) const;
    int GetPointsUntilPath(int pathIndex) const;

    static Engine::Vector3 WorldPos(const Engine::Vector3& localPos, const Engine::Component* target);
    static Engine::Vector3 LocalPos(const Engine::Vector3& worldPos, const Engine::Component* target);

    void OnDrawGizmos(const Engine::Component* target, const Engine::Color& cpoints, const Engine::Color& cpaths) const;
};

}  // namespace Tolvane::Pathing
