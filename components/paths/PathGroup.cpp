/*
 * Addresses the points of several polylines by one running index. GetDetail maps such an index to
 * a path and a point in it, and GetPosition builds on it to blend between neighbours, also across
 * the gap from one path's end to the next path's start. Nothing is cached, so edits to the paths
 * take effect at the next call.
 */
#include "components/paths/PathGroup.h"

#include <cmath>

#include "components/paths/PathVectors.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane::Pathing {

using Engine::Vector3;

int PathGroup::DetailsCount() const {
    int count = 0;
    for (const Path& path : paths) count += path.Count();
    return count;
}

// The list is not cleared first, so a caller reusing it must empty it or the details pile up.
std::vector<PathGroup::PointDetail>& PathGroup::ExplodeGroup(std::vector<PointDetail>& cachedList) const {
    for (int p = 0; p < static_cast<int>(paths.size()); ++p) {
        const Path& path = paths[static_cast<std::size_t>(p)];
        for (int i = 0; i < path.Count(); ++i) cachedList.push_back(PointDetail{path[i], p, i});
    }
    return cachedList;
}

std::vector<PathGroup::PointDetail> PathGroup::ExplodeGroup() const {
    std::vector<PointDetail> list;
    ExplodeGroup(list);
    return list;
}

std::optional<PathGroup::PointDetail> PathGroup::GetDetail(int index) const {
    const int count = DetailsCount();
    if (count == 0) return std::nullopt;
    // With paths of 2 and 3 points, -1 becomes 4; the loop takes off 2 and finds point 2 of path
    // 1. Empty paths are passed over, since no index is below their count of 0.
    if (index < 0) index += count;
    if (index < 0 || index >= count) return std::nullopt;
    for (int p = 0; p < static_cast<int>(paths.size()); ++p) {
        const Path& path = paths[static_cast<std::size_t>(p)];
        if (index < path.Count()) return PointDetail{path[index], p, index};
        index -= path.Count();
    }
    return std::nullopt;
}

Vector3 PathGroup::GetPosition(float index) const {
    const int count = DetailsCount();
    if (count == 0) return Vector3::zero();
    if (index < 0.0f) return GetDetail(0)->position;
    // Catching the last index here keeps i + 1 below within the chain, so the optionals
    // dereferenced there hold a value. A single point is blended with itself.
    if (index >= static_cast<float>(count - 1)) {
        const PointDetail a = *GetDetail(count >= 2 ? count - 2 : 0);
        const PointDetail b = *GetDetail(count - 1);
        return PathVectors::Lerp(a.position, b.position, 1.0f);
    }
    // Index 1.25 gives i = 1 and a blend a quarter of the way from point 1 to point 2.
    const int i = static_cast<int>(std::floor(index));
    return PathVectors::Lerp(GetDetail(i)->position, GetDetail(i + 1)->position, index - static_cast<float>(i));
}

// Adding a point's index within its path gives the index GetDetail takes. A pathIndex past the end
// counts the whole group, and a negative one gives 0.
int PathGroup::GetPointsUntilPath(int pathIndex) const {
    int count = 0;
    for (int p = 0; p < pathIndex && p < static_cast<int>(paths.size()); ++p) count += paths[static_cast<std::size_t>(p)].Count();
    return count;
}

Vector3 PathGroup::WorldPos(const Vector3& localPos, const Engine::Component* target) {
    // A target that is no longer alive counts as none, so its transform is not touched.
    if (!target || !target->IsAlive()) return localPos;
    return target->transform()->TransformPoint(localPos);
}

Vector3 PathGroup::LocalPos(const Vector3& worldPos, const Engine::Component* target) {
    if (!target || !target->IsAlive()) return worldPos;
    return target->transform()->InverseTransformPoint(worldPos);
}

void PathGroup::OnDrawGizmos(const Engine::Component*, const Engine::Color&, const Engine::Color&) const {}

}  // namespace Tolvane::Pathing

ENGINE_REFLECT(Tolvane::Pathing::PathGroup::Path) {
    ENGINE_FIELD(points);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::Pathing::PathGroup) {
    ENGINE_FIELD(paths);
    reflect.Factory();
}
