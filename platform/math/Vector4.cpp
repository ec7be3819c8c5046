/*
 * Implements the 4D float vector operations, with w treated like the other components in lengths,
 * blends and projection. Normalising and stepping go through the VectorMath templates, so their
 * limits match those of the smaller vectors.
 */
#include "platform/math/Vector4.h"

#include <cmath>
#include <stdexcept>

#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"
#include "platform/math/VectorMath.h"

namespace Engine {

float& Vector4::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw std::out_of_range("Invalid Vector4 index!");
    }
}

float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

// The four-component Dot includes w, so a point stored with w = 1 measures longer than its x, y, z
// part.
float Vector4::magnitude() const { return std::sqrt(Dot(*this, *this)); }

Vector4 Vector4::normalized() const {
    Vector4 v = *this;
    v.Normalize();
    return v;
}

void Vector4::Normalize() { VectorMath::Normalize(*this); }

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    return VectorMath::MoveTowards(current, target, maxDistanceDelta);
}

// The check precedes the division to keep a zero b from producing NaN. For example, (2,0,0,4) onto
// (0,0,0,2) scales b by 8 / 4 and gives (0,0,0,4).
Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    const float sqr = Dot(b, b);
    if (sqr < Mathf::Epsilon) return zero();
    return b * (Dot(a, b) / sqr);
}

std::string Vector4::ToString() const { return ToString("F2"); }

std::string Vector4::ToString(std::string_view format) const {
    return MathText::Tuple({x, y, z, w}, format);
}

}  // namespace Engine
