/*
 * Supplies the two-component vector's operations that need square roots, angles or text.
 * Normalising, moving, clamping, angles and damping are handed to the VectorMath helpers, while
 * indexing, reflection and the sign of an angle are worked out here.
 */
#include "platform/math/Vector2.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"
#include "platform/math/VectorMath.h"

namespace Engine {

Vector2 Vector2::positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
Vector2 Vector2::negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

float& Vector2::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    // Any index other than 0 or 1 throws, negative ones included.
    default: throw std::out_of_range("Invalid Vector2 index!");
    }
}

// The cast only shares the switch above; the element is read and returned by value.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

float Vector2::magnitude() const { return std::sqrt(x * x + y * y); }

Vector2 Vector2::normalized() const {
    // Works on a copy, so the vector itself is unchanged.
    Vector2 v = *this;
    v.Normalize();
    return v;
}

void Vector2::Normalize() { VectorMath::Normalize(*this); }

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return VectorMath::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
    return VectorMath::ClampMagnitude(vector, maxLength);
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    // Subtracts twice the part along the normal, which is a true mirror only for a unit normal.
    // Direction (1, -1) against normal (0, 1) has dot -1 and factor 2, giving (1, 1).
    const float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
}

float Vector2::Angle(const Vector2& from, const Vector2& to) { return VectorMath::Angle(from, to); }

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    const float unsignedAngle = Angle(from, to);
    // The sign comes from the z part of the cross product: from (1, 0) to (0, 1) it is 1, so a
    // turn from +x towards +y is positive.
    const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return unsignedAngle * sign;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // currentVelocity is passed on by reference and carries the motion between steps, so a caller
    // keeps the same variable from one call to the next.
    return VectorMath::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::string Vector2::ToString() const { return ToString("F2"); }

std::string Vector2::ToString(std::string_view format) const {
    return MathText::Tuple({x, y}, format);
}

}  // namespace Engine
