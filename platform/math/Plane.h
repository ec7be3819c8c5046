#pragma once
// An infinite plane: a unit normal and a distance, the points p with Dot(normal, p) + distance = 0.
//
// Built from a normal and a point it normalises the normal and sets distance = -Dot(normal, point);
// from three points a, b, c the normal is normalize(Cross(b - a, c - a)). GetDistanceToPoint is
// signed (positive on the normal's side); GetSide is true on that side. Raycast reports the
// distance along the ray to the plane: false with 0 for a ray parallel to the plane; false with
// the (negative) distance when the plane lies behind the ray's origin.
#include <string>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace Engine {

struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    Plane(const Vector3& inNormal, float d);
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const;
    Vector3 ClosestPointOnPlane(const Vector3& point) const;
    bool Raycast(const Ray& ray, float& enter) const;
    Plane flipped() const { return Plane(-normal, -distance); }
    void Flip() { normal = -normal; distance = -distance; }

    std::string ToString() const;
};

}  // namespace Engine
