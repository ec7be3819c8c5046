#pragma once
// Tolvane::PhysicsUtils::RaycastShortest(ray, hit, colliders, maxDistance): casts the ray against
// each collider (missing ones skipped) up to maxDistance and keeps the nearest hit, the earlier
// collider on a tie; true with that hit, else false with an empty hit.
#include <limits>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/physics/Collider.h"

namespace Tolvane {

class PhysicsUtils {
public:
    PhysicsUtils() = delete;

    static bool RaycastShortest(const Engine::Ray& ray, Engine::Physics::RaycastHit& hit,
                                const std::vector<Engine::Physics::Collider*>& colliders,
                                float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace Tolvane
