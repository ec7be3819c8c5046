#pragma once
// The physics module's registry of colliders (module-internal).
#include <vector>

#include "platform/core/Ref.h"

namespace Engine::Physics {
class Collider;
class Collider2D;

namespace Detail {
void RegisterCollider(Collider& collider);
void RegisterCollider2D(Collider2D& collider);
// Live colliders in creation order (dead handles are dropped on the way).
std::vector<Collider*> LiveColliders();
std::vector<Collider2D*> LiveColliders2D();
}  // namespace Detail
}  // namespace Engine::Physics
