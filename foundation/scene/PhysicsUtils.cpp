/*
 * Narrows a caller-supplied list of colliders to the nearest hit, using the output parameter
 * itself as the running best.
 */
#include "foundation/scene/PhysicsUtils.h"

namespace Tolvane {

bool PhysicsUtils::RaycastShortest(const Engine::Ray& ray, Engine::Physics::RaycastHit& hit,
                                   const std::vector<Engine::Physics::Collider*>& colliders, float maxDistance) {
    hit = Engine::Physics::RaycastHit{};
    bool found = false;
    for (const Engine::Physics::Collider* collider : colliders) {
        if (!collider) continue;
        Engine::Physics::RaycastHit candidate;
        if (!collider->Raycast(ray, maxDistance, candidate)) continue;
        // The found flag admits the first hit without comparing it to the distance of the freshly
        // reset result.
        if (!found || candidate.distance < hit.distance) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

}  // namespace Tolvane
