#pragma once
// VectorMath: the float vector operations whose rule does not depend on the number of
// components, written once for Vector2, Vector3 and Vector4. V supplies zero(), Dot,
// sqrMagnitude(), magnitude(), + - and scaling by a float; Angle also needs V::kEpsilonNormalSqrt.
// Each function is the contract its vector type documents; the arithmetic is done in the same
// order for every V, so the results are those of the vector types' own member functions.
#include <cmath>

#include "platform/math/Mathf.h"

namespace Engine::VectorMath {

// To unit length, or to zero when the length is 1e-5 or less.
template <class V>
void Normalize(V& v) {
    const float mag = v.magnitude();
    if (mag > 1e-5f) v = v / mag;
    else v = V::zero();
}

// At most maxDistanceDelta closer to target; the target itself once within reach.
template <class V>
V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
    const V to = target - current;
    const float sqDist = to.sqrMagnitude();
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    const float dist = std::sqrt(sqDist);
    return current + to / dist * maxDistanceDelta;
}

template <class V>
V ClampMagnitude(const V& vector, float maxLength) {
    const float sqr = vector.sqrMagnitude();
    if (sqr > maxLength * maxLength) {
        const float mag = std::sqrt(sqr);
        return vector / mag * maxLength;
    }
    return vector;
}

// Degrees between the two directions; 0 when either is (almost) the zero vector.
template <class V>
float Angle(const V& from, const V& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < V::kEpsilonNormalSqrt) return 0.0f;
    const float dot = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

// A critically damped spring towards target that never overshoots it.
template <class V>
V SmoothDamp(const V& current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    const V originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqr = change.sqrMagnitude();
    if (sqr > maxChange * maxChange) change = change / std::sqrt(sqr) * maxChange;
    target = current - change;
    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    if (V::Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : V::zero();
    }
    return output;
}

}  // namespace Engine::VectorMath
