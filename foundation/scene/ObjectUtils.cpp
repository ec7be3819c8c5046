/*
 * Supplies the non-template half of the bounds and layout helpers. The bounds queries pass through
 * the header's GetBounds and Collect, which call back here: SwitchedOff filters components when
 * inactive ones are left out, and WorldBox measures each one kept. Distribute builds on the same
 * queries, measuring objects by their renderer boxes before it places them. No state is kept
 * between calls.
 */
#include "foundation/scene/ObjectUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Renderer.h"

namespace Tolvane {

// A null component fails every cast and ends at the empty box, as does a 2D collider that is
// neither box nor circle.
Engine::Bounds ObjectUtils::WorldBox(const Engine::Component* component) {
    if (const auto* collider = dynamic_cast<const Engine::Physics::Collider*>(component)) return collider->bounds();
    if (const auto* renderer = dynamic_cast<const Engine::Render::Renderer*>(component)) return renderer->bounds();
    if (const auto* collider2D = dynamic_cast<const Engine::Physics::Collider2D*>(component)) {
        const Engine::Vector3 position = collider2D->transform()->position();
        const Engine::Vector3 scale = collider2D->transform()->lossyScale();
        // The offset keeps the sign of the scale while sizes use its absolute value: with scale
        // -2, offset 1 and size 3 on x, the centre lies 2 left of the position and the width is 6.
        const Engine::Vector3 center(position.x + collider2D->offset.x * scale.x, position.y + collider2D->offset.y * scale.y, position.z);
        if (const auto* box = dynamic_cast<const Engine::Physics::BoxCollider2D*>(collider2D)) {
            return Engine::Bounds(center, Engine::Vector3(std::abs(box->size.x * scale.x), std::abs(box->size.y * scale.y), 0.0f));
        }
        if (const auto* circle = dynamic_cast<const Engine::Physics::CircleCollider2D*>(collider2D)) {
            // A circle stays round under uneven scale by taking the larger axis: radius 0.5 at
            // scale (2, -3) gives diameter 3.
            const float diameter = 2.0f * circle->radius * std::max(std::abs(scale.x), std::abs(scale.y));
            return Engine::Bounds(center, Engine::Vector3(diameter, diameter, 0.0f));
        }
    }
    return Engine::Bounds();
}

// Null and kinds without a switch count as on, so Collect keeps them.
bool ObjectUtils::SwitchedOff(const Engine::Component* component) {
    if (const auto* collider = dynamic_cast<const Engine::Physics::Collider*>(component)) return !collider->enabled();
    if (const auto* collider2D = dynamic_cast<const Engine::Physics::Collider2D*>(component)) return !collider2D->enabled();
    if (const auto* renderer = dynamic_cast<const Engine::Render::Renderer*>(component)) return !renderer->enabled();
    if (const auto* behaviour = dynamic_cast<const Engine::Behaviour*>(component)) return !behaviour->enabled();
    return false;
}

void ObjectUtils::CopyRigidbody(const Engine::Physics::Rigidbody* from, Engine::Physics::Rigidbody* to) {
    if (!from || !to) return;
    to->useGravity = from->useGravity;
    to->isKinematic = from->isKinematic;
}

// Entries must not be null; DistributeObjects drops missing ones first. Boxes are measured up
// front and share the objects' indices.
void ObjectUtils::Distribute(const std::vector<Engine::Transform*>& objects, Engine::Transform* parent, Engine::Vector2 spacing,
                             float minRowX) {
    std::vector<Engine::Bounds> boxes;
    float totalWidth = 0.0f;
    for (Engine::Transform* object : objects) {
        boxes.push_back(GetRendererBounds(object->sceneObject()));
        totalWidth += boxes.back().size().x;
    }
    // Four objects of width 1 with spacing 0.5 give a limit of 2.5: the second ends exactly at 2.5
    // and stays, the third would reach 4 and wraps, making two rows of two.
    const float rowLimit = std::max(minRowX, std::sqrt(totalWidth) + spacing.x);
    float x = 0.0f;
    float rowY = 0.0f;
    float rowHeight = 0.0f;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Engine::Vector3 size = boxes[i].size();
        // Requiring x above zero lets an object wider than the limit stay at the start of its row.
        if (x > 0.0f && x + size.x > rowLimit) {
            rowY += rowHeight + spacing.y;
            x = 0.0f;
            rowHeight = 0.0f;
        }
        // The object moves so that its box's lower left corner lands on the slot.
        const Engine::Vector3 lowerLeft = boxes[i].min();
        const Engine::Vector3 position = objects[i]->position();
        objects[i]->SetPosition({position.x + (x - lowerLeft.x), position.y + (rowY - lowerLeft.y), position.z});
        x += size.x + spacing.x;
        rowHeight = std::max(rowHeight, size.y);
    }
    // Without a parent the rows stay where they were laid, starting at the world origin.
    if (!parent) return;
    // Measured afresh because the earlier boxes predate the moves. The offset includes z, so depth
    // shifts too.
    const Engine::Bounds all = GetRendererBounds(parent->sceneObject());
    const Engine::Vector3 offset = parent->position() - all.center;
    for (Engine::Transform* object : objects) object->SetPosition(object->position() + offset);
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

std::vector<Engine::Color32> ObjectUtils::GetTexturePixelsSafe(const Engine::Texture2D* tex) {
    if (!tex) return {};
    return tex->GetPixels32();
}

}  // namespace Tolvane
