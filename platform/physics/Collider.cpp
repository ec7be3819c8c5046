/*
 * Works out where 3D shapes lie in the world and answers what physics queries ask of them:
 * enclosing box, closest point and ray entry. Construction puts a collider on the physics world's
 * list; queries and contact passes then leave out those for which IsLive is false and call the
 * shape methods on the rest. Each call starts from the transform as it is at that moment, with
 * nothing cached, so a moved object needs no notification. A Raycast writes hit only when it
 * returns true, and its distances are world units only if the ray's direction has unit length.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"

namespace Engine::Physics {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// The nearest t >= 0 at which origin + t * dir meets the sphere, entering it from outside.
bool RaySphere(const Vector3& origin, const Vector3& dir, const Vector3& center, float radius, float& t) {
    const Vector3 m = origin - center;
    // dir must have unit length: the quadratic then loses its leading factor and reads t * t + 2 *
    // b * t + c = 0. From 5 units away, straight at a sphere of radius 1, b is -5, c is 24 and
    // disc is 1, so t is 4.
    const float b = Vector3::Dot(m, dir);
    const float c = Vector3::Dot(m, m) - radius * radius;
    if (c <= 0.0f) return false;  // starts inside
    if (b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return true;
}

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float len2 = Vector3::Dot(ab, ab);
    if (len2 <= 0.0f) return a;
    const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

}  // namespace

Collider::Collider() { Detail::RegisterCollider(*this); }
// A copy constructor does not run the default one, so a copied collider has to register itself
// here or no query would find it.
Collider::Collider(const Collider& other) : Component(other), enabled_(other.enabled_), isTrigger_(other.isTrigger_) {
    Detail::RegisterCollider(*this);
}

// Reads the scene object without a null check; the physics queries call this only on colliders
// that passed IsLive, which makes that check.
int Collider::layer() const { return sceneObject()->layer(); }

bool Collider::IsLive() const {
    return enabled_ && !IsBeingDestroyed() && sceneObject() && sceneObject()->activeInHierarchy();
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

Vector3 Collider::ClosestPoint(const Vector3& point) const { return bounds().ClosestPoint(point); }

// ---- Box ----

Bounds BoxCollider::bounds() const {
    return Render::TransformBounds(Bounds(center, size), transform()->localToWorldMatrix());
}

Vector3 BoxCollider::ClosestPoint(const Vector3& point) const {
    const Vector3 local = transform()->worldToLocalMatrix().MultiplyPoint3x4(point);
    const Vector3 clamped = Bounds(center, size).ClosestPoint(local);
    return transform()->localToWorldMatrix().MultiplyPoint3x4(clamped);
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // Slab test in local space. The direction must stay unnormalised after the transform, so that
    // t keeps meaning world distance. Take a unit box at the origin scaled by 2 and a ray from x =
    // -3 along +x: o.x is -1.5, d.x is 0.5 and t0 is 2, which matches the world face at x = -1.
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin());
    const Vector3 d = toLocal.MultiplyVector(ray.direction());
    const Vector3 lo = center - size * 0.5f;
    const Vector3 hi = center + size * 0.5f;
    float tEnter = -kInf;
    float tExit = kInf;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float oi = o[i];
        const float di = d[i];
        // Parallel to this pair of faces, the ray is either between them for its whole length or
        // misses the box, and di is no usable divisor.
        if (std::fabs(di) < 1e-12f) {
            if (oi < lo[i] || oi > hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - oi) / di;
        float t1 = (hi[i] - oi) / di;
        float faceSign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            faceSign = 1.0f;
        }
        // A ray is inside the box only once it has entered all three slabs, so the latest entry
        // counts and its axis supplies the normal.
        if (t0 > tEnter) {
            tEnter = t0;
            axis = i;
            sign = faceSign;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // axis stays -1 when no slab was entered, as with a zero direction; a negative tEnter means
    // that the ray starts inside or has the box behind it.
    if (axis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
    Vector3 localNormal = Vector3::zero();
    localNormal[axis] = sign;
    // Normals go through the inverse transpose so that scaled boxes keep perpendicular faces.
    hit.normal = toLocal.transpose().MultiplyVector(localNormal).normalized();
    hit.distance = tEnter;
    hit.point = ray.GetPoint(tEnter);
    hit.collider = Ref<Collider>(const_cast<BoxCollider*>(this));
    return true;
}

// ---- Sphere ----

Vector3 SphereCollider::worldCenter() const { return transform()->TransformPoint(center); }

float SphereCollider::worldRadius() const {
    const Vector3 s = transform()->lossyScale();
    // Absolute values keep the radius positive on mirrored objects: 0.5 under scale (1, -3, 2)
    // gives 1.5.
    return radius * std::max(std::fabs(s.x), MaxAbs(s.y, s.z));
}

Bounds SphereCollider::bounds() const {
    const float r = worldRadius();
    return Bounds(worldCenter(), Vector3(2 * r, 2 * r, 2 * r));
}

Vector3 SphereCollider::ClosestPoint(const Vector3& point) const {
    const Vector3 c = worldCenter();
    const Vector3 offset = point - c;
    const float r = worldRadius();
    if (offset.sqrMagnitude() <= r * r) return point;
    return c + offset.normalized() * r;
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    float t = 0.0f;
    const Vector3 c = worldCenter();
    if (!RaySphere(ray.origin(), ray.direction(), c, worldRadius(), t) || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = (hit.point - c).normalized();
    hit.collider = Ref<Collider>(const_cast<SphereCollider*>(this));
    return true;
}

// ---- Capsule ----

void CapsuleCollider::WorldShape(Vector3& a, Vector3& b, float& r) const {
    const Vector3 s = transform()->lossyScale();
    const int axis = std::clamp(direction, 0, 2);
    const float axisScale = std::fabs(s[axis]);
    r = radius * (axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y));
    // height includes both caps, so one radius comes off each half. Height 2, radius 0.5,
    // direction 1 and scale (3, 2, 1) give r = 1.5 and half = 0.5. When r exceeds the half height,
    // half is 0 and the shape becomes a sphere.
    const float half = std::max(0.0f, height * axisScale * 0.5f - r);
    Vector3 localAxis = Vector3::zero();
    localAxis[axis] = 1.0f;
    const Vector3 worldAxis = transform()->TransformDirection(localAxis);
    const Vector3 c = transform()->TransformPoint(center);
    a = c - worldAxis * half;
    b = c + worldAxis * half;
}

Bounds CapsuleCollider::bounds() const {
    Vector3 a, b;
    float r = 0.0f;
    WorldShape(a, b, r);
    Bounds box(a, Vector3::zero());
    box.Encapsulate(b);
    box.Expand(2.0f * r);
    return box;
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& point) const {
    Vector3 a, b;
    float r = 0.0f;
    WorldShape(a, b, r);
    const Vector3 axisPoint = ClosestOnSegment(a, b, point);
    const Vector3 offset = point - axisPoint;
    if (offset.sqrMagnitude() <= r * r) return point;
    return axisPoint + offset.normalized() * r;
}

bool CapsuleCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Vector3 a, b;
    float r = 0.0f;
    WorldShape(a, b, r);
    const Vector3 o = ray.origin();
    const Vector3 d = ray.direction();
    {
        const Vector3 nearest = ClosestOnSegment(a, b, o);
        if ((o - nearest).sqrMagnitude() <= r * r) return false;  // starts inside
    }
    float best = kInf;
    // The cylinder between the end spheres.
    const Vector3 ab = b - a;
    const float abLen2 = Vector3::Dot(ab, ab);
    if (abLen2 > 0.0f) {
        const Vector3 axis = ab / std::sqrt(abLen2);
        const Vector3 m = o - a;
        // With the parts along the axis removed, the ray against an endless cylinder becomes a
        // circle test in the plane across it, and the smaller root is the entry.
        const Vector3 dPerp = d - axis * Vector3::Dot(d, axis);
        const Vector3 mPerp = m - axis * Vector3::Dot(m, axis);
        const float qa = Vector3::Dot(dPerp, dPerp);
        const float qb = 2.0f * Vector3::Dot(dPerp, mPerp);
        const float qc = Vector3::Dot(mPerp, mPerp) - r * r;
        const float disc = qb * qb - 4.0f * qa * qc;
        // qa near zero is a ray parallel to the axis, which can enter only through an end sphere.
        if (qa > 1e-12f && disc >= 0.0f) {
            const float t = (-qb - std::sqrt(disc)) / (2.0f * qa);
            const float along = Vector3::Dot(m + d * t, axis);
            if (t >= 0.0f && along >= 0.0f && along * along <= abLen2) best = t;
        }
    }
    float t = 0.0f;
    if (RaySphere(o, d, a, r, t)) best = std::min(best, t);
    if (RaySphere(o, d, b, r, t)) best = std::min(best, t);
    // The first test is needed for an infinite maxDistance, which a miss would otherwise satisfy.
    if (best == kInf || !(best <= maxDistance)) return false;
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    hit.normal = (hit.point - ClosestOnSegment(a, b, hit.point)).normalized();
    hit.collider = Ref<Collider>(const_cast<CapsuleCollider*>(this));
    return true;
}

// ---- Mesh ----

Bounds MeshCollider::bounds() const {
    if (!sharedMesh) return Bounds(transform()->position(), Vector3::zero());
    return Render::TransformBounds(sharedMesh->bounds(), transform()->localToWorldMatrix());
}

bool MeshCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!sharedMesh) return false;
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    const auto& vertices = sharedMesh->vertices();
    const Vector3 o = ray.origin();
    const Vector3 d = ray.direction();
    float best = maxDistance;
    bool found = false;
    Vector3 bestNormal;
    for (int sub = 0; sub < sharedMesh->subMeshCount(); ++sub) {
        const auto& tris = sharedMesh->GetTriangles(sub);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Vector3 p0 = toWorld.MultiplyPoint3x4(vertices[static_cast<std::size_t>(tris[i])]);
            const Vector3 p1 = toWorld.MultiplyPoint3x4(vertices[static_cast<std::size_t>(tris[i + 1])]);
            const Vector3 p2 = toWorld.MultiplyPoint3x4(vertices[static_cast<std::size_t>(tris[i + 2])]);
            const Vector3 e1 = p1 - p0;
            const Vector3 e2 = p2 - p0;
            const Vector3 pv = Vector3::Cross(d, e2);
            const float det = Vector3::Dot(e1, pv);
            // det near zero means a ray parallel to the triangle's plane or a triangle without
            // area. Its sign is ignored, which lets both sides be hit.
            if (std::fabs(det) < 1e-12f) continue;
            const float inv = 1.0f / det;
            const Vector3 tv = o - p0;
            const float u = Vector3::Dot(tv, pv) * inv;
            // u and v are the weights of p1 and p2. For corners (0, 0, 0), (1, 0, 0), (0, 1, 0)
            // and a ray from (0.25, 0.25, -2) along +z, det is -1, u and v are 0.25 and t is 2.
            if (u < 0.0f || u > 1.0f) continue;
            const Vector3 qv = Vector3::Cross(tv, e1);
            const float v = Vector3::Dot(d, qv) * inv;
            if (v < 0.0f || u + v > 1.0f) continue;
            const float t = Vector3::Dot(e2, qv) * inv;
            if (t < 0.0f || t > best) continue;
            best = t;
            found = true;
            bestNormal = Vector3::Cross(e1, e2).normalized();
        }
    }
    if (!found) return false;
    // Facing the ray, whichever side was hit.
    if (Vector3::Dot(bestNormal, d) > 0.0f) bestNormal = -bestNormal;
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    hit.normal = bestNormal;
    hit.collider = Ref<Collider>(const_cast<MeshCollider*>(this));
    return true;
}

}  // namespace Engine::Physics
