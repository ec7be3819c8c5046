#pragma once
// Tolvane::Pathing::LinearPath: an authored polyline, open or closed, in its owner's local space.
//
// CompletePoints(): closed and not empty, the positions followed by the first one once more;
// otherwise the positions as they are.
#include <vector>

#include "platform/math/Vector3.h"

namespace Tolvane::Pathing {

struct LinearPath {
    std::vector<Engine::Vector3> points;
    bool isClosed = false;

    int Count() const { return static_cast<int>(points.size()); }
    const Engine::Vector3& operator[](int i) const { return points.at(static_cast<std::size_t>(i)); }
    Engine::Vector3& operator[](int i) { return points.at(static_cast<std::size_t>(i)); }
    std::vector<Engine::Vector3> CompletePoints() const;
};

}  // namespace Tolvane::Pathing
