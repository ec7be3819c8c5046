#include "foundation/scene/ObjectUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Renderer.h"

namespace Tolvane {

Engine::Bounds ObjectUtils::WorldBox(const Engine::Component* component) {
    if (const auto* collider = dynamic_cast<const Engine::Physics::Collider*>(component)) return collider->bounds();
    if (const auto* renderer = dynamic_cast<const Engine::Render::Renderer*>(component)) return renderer->bounds();
    if (const auto* collider2D = dynamic_cast<const Engine::Physics::Collider2D*>(component)) {
        const Engine::Vector3 position = collider2D->transform()->position();
        const Engine::Vector3 scale = collider2D->transform()->lossyScale();
        const Engine::Vector3 center(position.x + collider2D->offset.x * scale.x, position.y + collider2D->offset.y * scale.y, position.z);
        if (const auto* box = dynamic_cast<const Engine::Physics::BoxCollider2D*>(collider2D)) {
            return Engine::Bounds(center, Engine::Vector3(std::abs(box->size.x * scale.x), std::abs(box->size.y * scale.y), 0.0f));
        }
        if (const auto* circle = dynamic_cast<const Engine::Physics::CircleCollider2D*>(collider2D)) {
            const float diameter = 2.0f * circle->radius * std::max(std::abs(scale.x), std::abs(scale.y));
            return Engine::Bounds(center, Engine::Vector3(diameter, diameter, 0.0f));
        }
    }
    return Engine::Bounds();
}

bool ObjectUtils::SwitchedOff(const Engine::Component* component) {
    if (const auto* collider = dynamic_cast<const Engine::Physics::Collider*>(component)) return !collider->enabled();
    if (const auto* collider2D = dynamic_cast<const Engine::Physics::Collider2D*>(component)) return !collider2D->enabled();
    if (const auto* renderer = dynamic_cast<const Engine::Render::Renderer*>(component)) return !renderer->enabled();
    if (const auto* behaviour = dynamic_cast<const Engine::Behaviour*>(component)) return !behaviour->enabled();
    return false;
}

Engine::Bounds ObjectUtils::GetRendererBounds(const Engine::SceneObject* go, bool includeInactive) {
    return GetBounds<Engine::Render::Renderer>(go, includeInactive);
}

Engine::Bounds ObjectUtils::GetColliderBounds(const Engine::SceneObject* go, bool includeInactive) {
    return GetBounds<Engine::Physics::Collider>(go, includeInactive);
}

Engine::Bounds ObjectUtils::GetCollider2DBounds(const Engine::SceneObject* go, bool includeInactive) {
    return GetBounds<Engine::Physics::Collider2D>(go, includeInactive);
}

}  // namespace Tolvane
