/*
 * Builds planes with a normalised normal and answers side, projection and ray queries from the
 * equation dot(normal, p) + distance = 0.
 */
#include "platform/math/Plane.h"

#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"

namespace Engine {

// The distance uses the normalised member, so normal must be declared before distance in the
// class.
Plane::Plane(const Vector3& inNormal, const Vector3& inPoint)
    : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

// d is not rescaled with the normal: (0, 2, 0) with d -4 means y = 4.
Plane::Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

// Swapping b and c flips the normal.
Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::SameSide(const Vector3& a, const Vector3& b) const {
    const float da = GetDistanceToPoint(a);
    const float db = GetDistanceToPoint(b);
    // A point exactly on the plane counts with the negative side.
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

Vector3 Plane::ClosestPointOnPlane(const Vector3& point) const {
    return point - normal * (Vector3::Dot(normal, point) + distance);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float vdot = Vector3::Dot(ray.direction(), normal);
    const float ndot = -Vector3::Dot(ray.origin(), normal) - distance;
    if (Mathf::Approximately(vdot, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // A downward unit ray from height 5 above y = 0 gives -5 / -1 = 5. A plane behind the origin
    // leaves a negative enter and returns false.
    enter = ndot / vdot;
    return enter > 0.0f;
}

std::string Plane::ToString() const {
    return "(normal:" + normal.ToString() + ", distance:" + MathText::Number(distance, "F2") + ")";
}

}  // namespace Engine
