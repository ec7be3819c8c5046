#pragma once
// Tolvane::Pathing::PathVectors: the three vector rules every path computation shares, in one
// place so that the edge results (zero-length segments, repeated points, ends of a blend) agree
// across processed paths, groups and trails.
//
// - Normalize: the vector divided by its length when that length is above 1e-5, else zero.
// - Angle (degrees): 0 when sqrt(|a|^2 |b|^2) is below 1e-15, else acos of the clamped cosine
//   times 57.29578.
// - Lerp: a + (b - a) * t with t clamped to [0, 1] (floats and vectors).
// The engine's vector follows exactly these rules (platform/math/Vector3.h); the helpers name
// them for the path code. They depend on IEEE denormals: the trail's epsilons (1.401298e-45)
// are denormal, so nothing here may be built with fast-math or flush-to-zero.
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace Tolvane::Pathing::PathVectors {

inline Engine::Vector3 Normalize(const Engine::Vector3& v) { return v.normalized(); }
inline float Angle(const Engine::Vector3& a, const Engine::Vector3& b) { return Engine::Vector3::Angle(a, b); }
inline float Lerp(float a, float b, float t) { return Engine::Mathf::Lerp(a, b, t); }
inline Engine::Vector3 Lerp(const Engine::Vector3& a, const Engine::Vector3& b, float t) {
    return Engine::Vector3::Lerp(a, b, t);
}
inline constexpr Engine::Vector3 WorldUp() { return Engine::Vector3::up(); }
inline constexpr Engine::Vector3 WorldForward() { return Engine::Vector3::forward(); }

}  // namespace Tolvane::Pathing::PathVectors
