/*
 * Places 2D shapes in the x-y plane and decides whether two of them touch, deriving centres, sizes
 * and radii from the transform at each call. Overlaps picks the test by the kinds of both sides: a
 * pair with a circle ends in the circle's override, which handles circles and rectangles itself
 * and never calls back, so the two methods cannot recurse.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace Engine::Physics {

Collider2D::Collider2D() { Detail::RegisterCollider2D(*this); }
Collider2D::Collider2D(const Collider2D& other)
    : Component(other), offset(other.offset), enabled_(other.enabled_), isTrigger_(other.isTrigger_) {
    Detail::RegisterCollider2D(*this);
}

bool Collider2D::IsLive() const {
    return enabled_ && !IsBeingDestroyed() && sceneObject() && sceneObject()->activeInHierarchy();
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponentInParent<Rigidbody2D>(true); }

Vector2 Collider2D::worldCenter() const {
    const Vector3 p = transform()->position();
    const Vector3 s = transform()->lossyScale();
    // The offset keeps the sign of the scale while sizes take its absolute value: at x = 0 with
    // scale -2, an offset of 1 puts the centre at -2, and a box of size 1 is still 2 wide.
    return Vector2(p.x + offset.x * s.x, p.y + offset.y * s.y);
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&other)) return circle->Overlaps(*this);
    const Rect a = worldRect();
    const Rect b = other.worldRect();
    return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

Rect BoxCollider2D::worldRect() const {
    const Vector3 s = transform()->lossyScale();
    const float w = std::fabs(size.x * s.x);
    const float h = std::fabs(size.y * s.y);
    const Vector2 c = worldCenter();
    return Rect(c.x - w * 0.5f, c.y - h * 0.5f, w, h);
}

float CircleCollider2D::worldRadius() const {
    const Vector3 s = transform()->lossyScale();
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

Rect CircleCollider2D::worldRect() const {
    const float r = worldRadius();
    const Vector2 c = worldCenter();
    return Rect(c.x - r, c.y - r, 2 * r, 2 * r);
}

bool CircleCollider2D::Overlaps(const Collider2D& other) const {
    const Vector2 c = worldCenter();
    const float r = worldRadius();
    if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&other)) {
        const Vector2 d = circle->worldCenter() - c;
        const float reach = r + circle->worldRadius();
        return d.x * d.x + d.y * d.y <= reach * reach;
    }
    const Rect box = other.worldRect();
    // The point of the box nearest to the centre, which is the centre itself when inside. Centre
    // (3, 0) with radius 1 just touches a box around y = 0 that ends at x = 2.
    const float nx = std::clamp(c.x, box.xMin(), box.xMax());
    const float ny = std::clamp(c.y, box.yMin(), box.yMax());
    return (nx - c.x) * (nx - c.x) + (ny - c.y) * (ny - c.y) <= r * r;
}

}  // namespace Engine::Physics
