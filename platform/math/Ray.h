#pragma once
// A ray: an origin and a direction, the direction always kept at unit length (a zero direction
// stays zero). GetPoint(d) is the point d units along the ray.
#include <string>

#include "platform/math/Vector3.h"

namespace Engine {

class Ray {
public:
    constexpr Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : origin_(origin), direction_(direction.normalized()) {}

    const Vector3& origin() const { return origin_; }
    void SetOrigin(const Vector3& origin) { origin_ = origin; }
    const Vector3& direction() const { return direction_; }
    void SetDirection(const Vector3& direction) { direction_ = direction.normalized(); }

    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

    std::string ToString() const { return "Origin: " + origin_.ToString() + ", Dir: " + direction_.ToString(); }

private:
    Vector3 origin_;
    Vector3 direction_;
};

}  // namespace Engine
