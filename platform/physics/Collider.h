#pragma once
// 3D colliders: shapes on scene objects that ray casts, overlap queries and contact checks see.
//
// Collider (base): enabled (own flag), isTrigger, the object's layer, bounds() (world box),
// ClosestPoint(point) (the point itself when inside), Raycast(ray, maxDistance, hit). A collider
// takes part in queries and contacts while enabled and its object is active in the hierarchy.
// Shapes follow the object's transform: position, rotation and scale.
// - BoxCollider: center and size in local space.
// - SphereCollider: center and radius; the radius scales with the largest scale axis.
// - CapsuleCollider: center, radius, height (end to end, at least 2 * radius) along direction
//   (0 x, 1 y, 2 z); the radius scales with the largest of the other two axes.
// - MeshCollider: the triangles of sharedMesh, hit from either side; ClosestPoint and overlaps use
//   the mesh's world bounds.
// A ray that starts inside a shape does not hit that shape.
//
// Rigidbody: marks its object's colliders (and its descendants') as moving, so that the fixed step
// checks their contacts; there are no forces and no dynamics.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace Engine::Physics {

class Collider;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;

    Collider* GetCollider() const { return collider.Get(); }
};

class Rigidbody : public Component {
public:
    bool isKinematic = true;
    bool useGravity = false;
};

class Collider : public Component {
public:
    ~Collider() override = default;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    int layer() const;
    // Enabled, not being destroyed, and on an object active in the hierarchy.
    bool IsLive() const;
    Rigidbody* attachedRigidbody() const;

    virtual Bounds bounds() const = 0;
    virtual Vector3 ClosestPoint(const Vector3& point) const;
    // The entry hit within maxDistance along the ray, when there is one.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

protected:
    Collider();
    Collider(const Collider& other);

private:
    bool enabled_ = true;
    bool isTrigger_ = false;
};

class BoxCollider : public Collider {
public:
    Vector3 center = Vector3::zero();
    Vector3 size = Vector3::one();

    Bounds bounds() const override;
    Vector3 ClosestPoint(const Vector3& point) const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

class SphereCollider : public Collider {
public:
    Vector3 center = Vector3::zero();
    float radius = 0.5f;

    Vector3 worldCenter() const;
    float worldRadius() const;
    Bounds bounds() const override;
    Vector3 ClosestPoint(const Vector3& point) const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

class CapsuleCollider : public Collider {
public:
    Vector3 center = Vector3::zero();
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Bounds bounds() const override;
    Vector3 ClosestPoint(const Vector3& point) const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    // The world segment between the centres of the end spheres, and the world radius.
    void WorldShape(Vector3& a, Vector3& b, float& r) const;
};

class MeshCollider : public Collider {
public:
    std::shared_ptr<Render::Mesh> sharedMesh;

    Bounds bounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace Engine::Physics
