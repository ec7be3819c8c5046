/*
 * Computes lengths, blends, projections, angles and text for 3D float vectors. Normalising,
 * stepping, length clamping, unsigned angles and damping go to the shared VectorMath templates,
 * while spherical blending, projection, reflection and the sign of an angle are worked out here.
 * The clamped blends limit t, then call their unclamped forms. No state is kept between calls
 * except the velocity that SmoothDamp's caller holds.
 */
#include "platform/math/Vector3.h"

#include <cmath>
#include <stdexcept>

#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"
#include "platform/math/VectorMath.h"

namespace Engine {

Vector3 Vector3::positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
Vector3 Vector3::negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
}

float& Vector3::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw std::out_of_range("Invalid Vector3 index!");
    }
}

// Reuses the switch and the throw of the non-const overload; the cast only serves a read.
float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

float Vector3::magnitude() const { return std::sqrt(x * x + y * y + z * z); }

Vector3 Vector3::normalized() const {
    Vector3 v = *this;
    v.Normalize();
    return v;
}

void Vector3::Normalize() { VectorMath::Normalize(*this); }

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lenA = a.magnitude();
    const float lenB = b.magnitude();
    // Without a direction on either side there is no arc to follow.
    if (lenA <= 1e-5f || lenB <= 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / lenA;
    const Vector3 dirB = b / lenB;
    // Rounding can push the dot product of opposite unit vectors just below -1, where acos would
    // return NaN.
    const float cosAngle = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const float length = lenA + (lenB - lenA) * t;
    // Below about 0.8 degrees the cross product is too short to give a steady axis, so a straight
    // blend is renormalised instead.
    if (cosAngle > 0.9999f) return LerpUnclamped(dirA, dirB, t).normalized() * length;
    Vector3 axis = Cross(dirA, dirB);
    if (axis.sqrMagnitude() < 1e-12f) {
        // Opposite directions: any axis at right angles to the start will do.
        axis = Cross(dirA, right());
        // A start along x has no cross product with right: from (1,0,0) to (-1,0,0) the axis
        // becomes (0,0,1), and t = 0.5 passes through (0,1,0).
        if (axis.sqrMagnitude() < 1e-6f) axis = Cross(dirA, up());
    }
    axis.Normalize();
    const float angle = std::acos(cosAngle) * t;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Rodrigues' rotation of dirA about the axis; dirA is at right angles to the axis.
    const Vector3 dir = dirA * c + Cross(axis, dirA) * s + axis * (Dot(axis, dirA) * (1.0f - c));
    return dir * length;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return VectorMath::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    return VectorMath::ClampMagnitude(vector, maxLength);
}

// Dividing by the squared length lets onNormal have any usable length: (3,4,0) onto (2,0,0) gives
// 2 * 6 / 4 = 3, so (3,0,0).
Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero();
    const float dot = Dot(vector, onNormal);
    return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    const float sqrMag = Dot(planeNormal, planeNormal);
    if (sqrMag < Mathf::Epsilon) return vector;
    const float dot = Dot(vector, planeNormal);
    return {vector.x - planeNormal.x * dot / sqrMag, vector.y - planeNormal.y * dot / sqrMag,
            vector.z - planeNormal.z * dot / sqrMag};
}

// inNormal must have unit length, as nothing here divides by it: (1,-1,0) against (0,1,0) has
// factor 2 and gives (1,1,0).
Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    const float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y,
            factor * inNormal.z + inDirection.z};
}

float Vector3::Angle(const Vector3& from, const Vector3& to) { return VectorMath::Angle(from, to); }

// Only the side of the cross product on which axis lies matters, not its length. About up, forward
// to right is +90 and right to forward is -90.
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    const Vector3 c = Cross(from, to);
    const float sign = Mathf::Sign(axis.x * c.x + axis.y * c.y + axis.z * c.z);
    return unsignedAngle * sign;
}

// Pass the same currentVelocity on every step of one motion, since each call reads it and writes
// back the new value.
Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    return VectorMath::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::string Vector3::ToString() const { return ToString("F2"); }

std::string Vector3::ToString(std::string_view format) const {
    return MathText::Tuple({x, y, z}, format);
}

}  // namespace Engine
