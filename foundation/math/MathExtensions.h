#pragma once
// MathExtensions: small operations on the engine's value types (vectors, matrices, rectangles,
// boxes, integer boxes) and the scaling of a big integer by a decimal.
//
// Semantics the callers rely on:
// - Everything is single-precision float unless stated otherwise, and every function returns a
//   fresh value; only Encapsulate and Expand change the rectangle or integer box given by
//   reference.
// - Divide(Vector3) multiplies by the reciprocal of each component; the 2D forms divide plainly.
//   A zero component gives an infinity or NaN, never an error.
// - Clamp per component: below min gives min, else above max gives max (min wins when min > max).
// - Rounded rounds each component in double precision to the nearest integer, halves to even
//   (2.5 -> 2, -2.5 -> -2); Floored/Ceiled round down/up in single precision. The whole number is
//   then converted to 32 bits saturating: NaN gives 0, values beyond the range give INT_MIN or
//   INT_MAX (the conversion C++ would leave undefined).
// - ToInt(v, type): Floored for 0, Ceiled for 1, Rounded for 2 and for any other value.
// - Matrix Scale is the length of each whole four-component column 0..2.
// - Rectangle rules: see Rect.h (half-open Contains, setting xMin keeps xMax). GetCorners of a
//   rectangle is bottom-left, top-left, top-right, bottom-right in a y-up frame; of a box the
//   eight corners with x varying slowest and z fastest. InnerLerp clamps its fractions.
// - GetPlanes: -x, -z, -y through min, then +x, +z, +y through max; normalsInside negates all six.
// - IntersectRayFromInside: dist = 0 and false when the box does not contain the ray's origin;
//   otherwise true, with dist the nearest positive hit over the inward planes (parallel planes
//   ignored) when there is one.
// - Multiply(big, decimal) is exact up to one final truncation toward zero:
//   big * (sign * mantissa) / 10^scale (1000 * 1.5 = 1500, -7 * 0.5 = -3).
#include <array>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/VectorInt.h"
#include "platform/runtime/Array2D.h"
#include "platform/runtime/Decimal.h"

// Only the callers of the big-number helpers pay for the big integer's header (Boost's cpp_int).
namespace Engine {
class BigInteger;
}

namespace Tolvane {

namespace Detail {
// A whole number (or any double) to 32 bits without undefined behaviour: NaN gives 0, values
// beyond the range give the nearest end.
int SaturateToInt(double value);
}  // namespace Detail

struct MathExtensions {
    enum class ToIntType { Floored = 0, Ceiled = 1, Rounded = 2 };

    // Vectors.
    static Engine::Vector3 Flat(const Engine::Vector3& v) { return {v.x, 0.0f, v.z}; }
    static Engine::Vector3 Mult(const Engine::Vector3& v, float x, float y, float z) {
        return {v.x * x, v.y * y, v.z * z};
    }
    static Engine::Vector2 Mult(const Engine::Vector2& v, float x, float y) { return {v.x * x, v.y * y}; }
    static Engine::Vector3 Mult(const Engine::Vector3& v, const Engine::Vector3& other) {
        return {v.x * other.x, v.y * other.y, v.z * other.z};
    }
    static Engine::Vector2 Mult(const Engine::Vector2& v, const Engine::Vector2& other) {
        return {v.x * other.x, v.y * other.y};
    }
    static Engine::Vector3 Divide(const Engine::Vector3& v, const Engine::Vector3& other);
    static Engine::Vector2 Divide(const Engine::Vector2& v, float x, float y) { return {v.x / x, v.y / y}; }
    static Engine::Vector2 Divide(const Engine::Vector2& v, const Engine::Vector2& other) {
        return {v.x / other.x, v.y / other.y};
    }
    static Engine::Vector3 Clamp(const Engine::Vector3& v, const Engine::Vector3& min, const Engine::Vector3& max);
    static Engine::Vector2 Clamp(const Engine::Vector2& v, const Engine::Vector2& min, const Engine::Vector2& max);
    static Engine::Vector3 Abs(const Engine::Vector3& v);
    static Engine::Vector2 Abs(const Engine::Vector2& v);
    static bool IsZero(const Engine::Vector3& v) { return v == Engine::Vector3::zero(); }
    static bool IsZero(const Engine::Vector2& v) { return v == Engine::Vector2::zero(); }
    static float Average(const Engine::Vector3& v) { return (v.x + v.y + v.z) / 3.0f; }
    static float Average(const Engine::Vector2& v) { return (v.x + v.y) / 2.0f; }
    static Engine::Vector3Int Rounded(const Engine::Vector3& v);
    static Engine::Vector3Int Floored(const Engine::Vector3& v);
    static Engine::Vector3Int Ceiled(const Engine::Vector3& v);
    static Engine::Vector2Int Rounded(const Engine::Vector2& v);
    static Engine::Vector2Int Floored(const Engine::Vector2& v);
    static Engine::Vector2Int Ceiled(const Engine::Vector2& v);
    static Engine::Vector3Int ToInt(const Engine::Vector3& v, ToIntType type);
    static Engine::Vector2Int ToInt(const Engine::Vector2& v, ToIntType type);

    // Matrices.
    static Engine::Vector3 Position(const Engine::Matrix4x4& m);
    static Engine::Vector3 Scale(const Engine::Matrix4x4& m);

    // Rectangles.
    static std::array<Engine::Vector2, 4> GetCorners(const Engine::Rect& r);
    static Engine::Rect Offset(const Engine::Rect& r, const Engine::Vector2& v) { return Offset(r, v.x, v.y); }
    static Engine::Rect Offset(const Engine::Rect& r, float vx, float vy) {
        return {r.x + vx, r.y + vy, r.width, r.height};
    }
    static Engine::Rect Grown(const Engine::Rect& r, float f) {
        return {r.x - f, r.y - f, r.width + 2.0f * f, r.height + 2.0f * f};
    }
    static Engine::Rect Grown(const Engine::Rect& r, const Engine::Vector2& half) {
        return {r.position() - half, r.size() + 2.0f * half};
    }
    static Engine::Rect InnerLerp(const Engine::Rect& r, float xMin, float yMin, float xMax, float yMax);
    static Engine::Vector2 InnerLerp(const Engine::Rect& r, const Engine::Vector2& v) { return InnerLerp(r, v.x, v.y); }
    static Engine::Vector2 InnerLerp(const Engine::Rect& r, float x, float y);
    static Engine::Vector2 RandomPosition(const Engine::Rect& r);
    static Engine::Vector2 Clamp(const Engine::Rect& r, const Engine::Vector2& v);
    static bool Contains(const Engine::Rect& r, const Engine::Rect& smaller) {
        return r.Contains(smaller.min()) && r.Contains(smaller.max());
    }
    static void Encapsulate(Engine::Rect& r, const Engine::Vector2& v);
    static Engine::Rect Union(const Engine::Rect& r, const Engine::Rect& other);
    static Engine::Rect ToPositive(const Engine::Rect& r);
    static Engine::Rect FromCenter(const Engine::Rect& /*r*/, const Engine::Vector2& center, const Engine::Vector2& size) {
        return {center - size * 0.5f, size};
    }
    static Engine::Rect Scale(const Engine::Rect& r, float f) { return Scale(r, f, f); }
    static Engine::Rect Scale(const Engine::Rect& r, float fx, float fy);
    static Engine::Rect Normalized(const Engine::Rect& r, float fx, float fy) {
        return {r.x / fx, r.y / fy, r.width / fx, r.height / fy};
    }
    static Engine::RectInt ToRectInt(const Engine::Rect& r, ToIntType posType, ToIntType sizeType) {
        return {ToInt(r.position(), posType), ToInt(r.size(), sizeType)};
    }
    static std::vector<Engine::Rect> Split(const Engine::Rect& rect, int cols, int rows);
    static Engine::Array2D<Engine::Rect> Split2D(const Engine::Rect& rect, int cols, int rows);

    // Boxes.
    static Engine::Vector3 InnerLerp(const Engine::Bounds& b, float x, float y, float z);
    static Engine::Vector3 InnerLerpUnclamped(const Engine::Bounds& b, float x, float y, float z);
    static Engine::Vector3 InnerInverseLerp(const Engine::Bounds& b, const Engine::Vector3& pos, bool clamped);
    static Engine::Vector3 RandomPosition(const Engine::Bounds& b);
    static Engine::Rect AsRect(const Engine::Bounds& b);
    static Engine::Rect AsRectTopDown(const Engine::Bounds& b);
    static std::vector<Engine::Vector3> GetCorners(const Engine::Bounds& b);
    static std::array<Engine::Plane, 6> GetPlanes(const Engine::Bounds& b, bool normalsInside);
    static bool IntersectRayFromInside(const Engine::Bounds& b, const Engine::Ray& ray, float& dist);
    static bool Contains(const Engine::Bounds& b, const Engine::Bounds& another) {
        return b.Contains(another.min()) && b.Contains(another.max());
    }

    // Integer boxes.
    static void Encapsulate(Engine::BoundsInt& b, const Engine::Vector3Int& v);
    static void Expand(Engine::BoundsInt& b, int i) { Expand(b, Engine::Vector3Int(i, i, i)); }
    static void Expand(Engine::BoundsInt& b, const Engine::Vector3Int& i);
    static std::vector<Engine::Vector3Int> GetCorners(const Engine::BoundsInt& b);

    // Big numbers.
    static Engine::BigInteger Multiply(const Engine::BigInteger& val, const Engine::Decimal& d);
    static Engine::BigInteger LerpTo(const Engine::BigInteger& start, const Engine::BigInteger& end,
                                     const Engine::Decimal& fraction);
};

}  // namespace Tolvane
