/*
 * Does the per-component arithmetic for vectors, rectangles and boxes, and scales big integers by
 * decimals; nothing is stored here between calls. Float vectors become integer vectors along one
 * path: each component is rounded, floored or ceiled, then passed through SaturateToInt. The
 * random positions are random fractions handed to InnerLerp, which maps them between the min and
 * max edges. IntersectRayFromInside builds on GetPlanes, Split2D on Split, and LerpTo on Multiply.
 */
#include "foundation/math/MathExtensions.h"

#include <climits>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/math/Vector4.h"
#include "platform/runtime/BigInteger.h"

namespace Tolvane {

using Engine::Bounds;
using Engine::BoundsInt;
using Engine::Mathf;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Engine::Vector3Int;

namespace Detail {

// The range tests come before the cast because casting an out-of-range double to int is undefined.
// NaN is tested first since it fails both comparisons and would otherwise reach the cast. A value
// in range loses its fraction toward zero, so callers round beforehand.
int SaturateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

}  // namespace Detail

namespace {

// A NaN component fails both tests and comes back unchanged.
float ClampComponent(float v, float min, float max) {
    if (v < min) return min;
    if (v > max) return max;
    return v;
}

// Widening a float to double is exact, so halves are still exact halves when rounded: 3.5 gives 4
// and 1e10 saturates to INT_MAX.
int RoundedComponent(float v) { return Detail::SaturateToInt(std::nearbyint(static_cast<double>(v))); }
int FlooredComponent(float v) { return Detail::SaturateToInt(std::floor(v)); }
int CeiledComponent(float v) { return Detail::SaturateToInt(std::ceil(v)); }

// The square root is never negative, so a mirrored axis loses its sign. The w term adds nothing
// for an affine matrix, whose first three columns have w = 0.
float ColumnLength(const Engine::Vector4& c) { return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z + c.w * c.w); }

}  // namespace

// Taking the reciprocal first rounds twice, so the last bit can differ from a plain v.x / other.x.
Vector3 MathExtensions::Divide(const Vector3& v, const Vector3& other) {
    return {(1.0f / other.x) * v.x, (1.0f / other.y) * v.y, (1.0f / other.z) * v.z};
}

Vector3 MathExtensions::Clamp(const Vector3& v, const Vector3& min, const Vector3& max) {
    return {ClampComponent(v.x, min.x, max.x), ClampComponent(v.y, min.y, max.y), ClampComponent(v.z, min.z, max.z)};
}

Vector2 MathExtensions::Clamp(const Vector2& v, const Vector2& min, const Vector2& max) {
    return {ClampComponent(v.x, min.x, max.x), ClampComponent(v.y, min.y, max.y)};
}

// Negative zero is not below 0.0f, so it keeps its sign bit; NaN also passes through.
Vector3 MathExtensions::Abs(const Vector3& v) {
    return {v.x < 0.0f ? -v.x : v.x, v.y < 0.0f ? -v.y : v.y, v.z < 0.0f ? -v.z : v.z};
}

Vector2 MathExtensions::Abs(const Vector2& v) { return {v.x < 0.0f ? -v.x : v.x, v.y < 0.0f ? -v.y : v.y}; }

// std::nearbyint rounds halves to even in the default rounding mode, which the engine never
// changes.
Vector3Int MathExtensions::Rounded(const Vector3& v) {
    return {RoundedComponent(v.x), RoundedComponent(v.y), RoundedComponent(v.z)};
}
// Goes toward negative infinity, not toward zero: -1.5 gives -2 here and -1 in Ceiled.
Vector3Int MathExtensions::Floored(const Vector3& v) {
    return {FlooredComponent(v.x), FlooredComponent(v.y), FlooredComponent(v.z)};
}
Vector3Int MathExtensions::Ceiled(const Vector3& v) {
    return {CeiledComponent(v.x), CeiledComponent(v.y), CeiledComponent(v.z)};
}
Vector2Int MathExtensions::Rounded(const Vector2& v) { return {RoundedComponent(v.x), RoundedComponent(v.y)}; }
Vector2Int MathExtensions::Floored(const Vector2& v) { return {FlooredComponent(v.x), FlooredComponent(v.y)}; }
Vector2Int MathExtensions::Ceiled(const Vector2& v) { return {CeiledComponent(v.x), CeiledComponent(v.y)}; }

Vector3Int MathExtensions::ToInt(const Vector3& v, ToIntType type) {
    switch (type) {
        case ToIntType::Floored: return Floored(v);
        case ToIntType::Ceiled: return Ceiled(v);
        default: return Rounded(v);
    }
}

Vector2Int MathExtensions::ToInt(const Vector2& v, ToIntType type) {
    switch (type) {
        case ToIntType::Floored: return Floored(v);
        case ToIntType::Ceiled: return Ceiled(v);
        default: return Rounded(v);
    }
}

// The translation sits in the fourth column. There is no division by w, so the result is the
// position only for an affine matrix.
Vector3 MathExtensions::Position(const Engine::Matrix4x4& m) {
    const Engine::Vector4 c = m.GetColumn(3);
    return {c.x, c.y, c.z};
}

Vector3 MathExtensions::Scale(const Engine::Matrix4x4& m) {
    return {ColumnLength(m.GetColumn(0)), ColumnLength(m.GetColumn(1)), ColumnLength(m.GetColumn(2))};
}

// The order walks around the outline, so neighbours in the array share an edge.
std::array<Vector2, 4> MathExtensions::GetCorners(const Rect& r) {
    return {Vector2(r.xMin(), r.yMin()), Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMax()),
            Vector2(r.xMax(), r.yMin())};
}

// The fractions pick two opposite corners, and their difference is the size. On an x range of 10
// to 30, fractions 0.25 and 0.75 give 15 and 25, hence width 10. Fractions in reverse order give a
// negative size.
Rect MathExtensions::InnerLerp(const Rect& r, float xMin, float yMin, float xMax, float yMax) {
    const Vector2 a(Mathf::Lerp(r.xMin(), r.xMax(), xMin), Mathf::Lerp(r.yMin(), r.yMax(), yMin));
    const Vector2 b(Mathf::Lerp(r.xMin(), r.xMax(), xMax), Mathf::Lerp(r.yMin(), r.yMax(), yMax));
    return {a, b - a};
}

Vector2 MathExtensions::InnerLerp(const Rect& r, float x, float y) {
    return {Mathf::Lerp(r.xMin(), r.xMax(), x), Mathf::Lerp(r.yMin(), r.yMax(), y)};
}

Vector2 MathExtensions::RandomPosition(const Rect& r) {
    // Drawn into locals because C++ leaves the evaluation order of function arguments open; this
    // way x always takes the first random number and y the second.
    const float x = Engine::Random::value();
    const float y = Engine::Random::value();
    return InnerLerp(r, x, y);
}

// The max edges are allowed results, so a clamped point can lie on xMax, which the half-open
// Rect::Contains does not count as inside.
Vector2 MathExtensions::Clamp(const Rect& r, const Vector2& v) {
    return {ClampComponent(v.x, r.xMin(), r.xMax()), ClampComponent(v.y, r.yMin(), r.yMax())};
}

// Moves only the edges that the point lies beyond. An x range of 0 to 10 with v.x = -5 becomes -5
// to 10, width 15.
void MathExtensions::Encapsulate(Rect& r, const Vector2& v) {
    if (v.x > r.xMax()) r.SetXMax(v.x);
    if (v.y > r.yMax()) r.SetYMax(v.y);
    if (v.x < r.xMin()) r.SetXMin(v.x);
    if (v.y < r.yMin()) r.SetYMin(v.y);
}

// Covers any gap between the two as well: x ranges 0 to 4 and 6 to 10 give 0 to 10.
Rect MathExtensions::Union(const Rect& r, const Rect& other) {
    const float x = Mathf::Min(r.xMin(), other.xMin());
    const float y = Mathf::Min(r.yMin(), other.yMin());
    return {x, y, Mathf::Max(r.xMax(), other.xMax()) - x, Mathf::Max(r.yMax(), other.yMax()) - y};
}

Rect MathExtensions::ToPositive(const Rect& r) {
    Rect out = r;
    if (out.width < 0.0f) {
        // Both edges are read before either is written, since each setter changes the width. With
        // x = 10 and width -4 the edges are 10 and 6; swapping them gives x = 6 and width 4.
        const float oldMin = out.xMin();
        const float oldMax = out.xMax();
        out.SetXMin(oldMax);
        out.SetXMax(oldMin);
    }
    if (out.height < 0.0f) {
        const float oldMin = out.yMin();
        const float oldMax = out.yMax();
        out.SetYMin(oldMax);
        out.SetYMax(oldMin);
    }
    return out;
}

// The center stays fixed: an x range of 0 to 10 scaled by 0.5 becomes 2.5 to 7.5.
Rect MathExtensions::Scale(const Rect& r, float fx, float fy) {
    const Vector2 size(r.width * fx, r.height * fy);
    return {r.center() - size * 0.5f, size};
}

std::vector<Rect> MathExtensions::Split(const Rect& rect, int cols, int rows) {
    // Zero and negative counts become 1, which also keeps the divisions below away from zero.
    if (cols < 2) cols = 1;
    if (rows < 2) rows = 1;
    const float w = rect.width / static_cast<float>(cols);
    const float h = rect.height / static_cast<float>(rows);
    std::vector<Rect> cells;
    cells.reserve(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            // Each cell is placed from its own index instead of by adding w repeatedly, so
            // rounding errors do not pile up. With x = 0 and w = 3, column 1 starts at 3 * 1.5 -
            // 1.5 = 3.
            const float x = rect.x + w * (static_cast<float>(col) + 0.5f) - w * 0.5f;
            const float y = h * (static_cast<float>(row) + 0.5f) + rect.y - h * 0.5f;
            cells.emplace_back(x, y, w, h);
        }
    }
    return cells;
}

Engine::Array2D<Rect> MathExtensions::Split2D(const Rect& rect, int cols, int rows) {
    // The same limits as in Split, repeated because the grid size and the row * cols + col index
    // must match the list it returns.
    if (cols < 2) cols = 1;
    if (rows < 2) rows = 1;
    const std::vector<Rect> cells = Split(rect, cols, rows);
    Engine::Array2D<Rect> grid(cols, rows);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) grid(col, row) = cells[static_cast<std::size_t>(row * cols + col)];
    }
    return grid;
}

Vector3 MathExtensions::InnerLerp(const Bounds& b, float x, float y, float z) {
    const Vector3 min = b.min();
    const Vector3 max = b.max();
    return {Mathf::Lerp(min.x, max.x, x), Mathf::Lerp(min.y, max.y, y), Mathf::Lerp(min.z, max.z, z)};
}

// Fractions outside 0 to 1 extrapolate: 1.5 on an axis from 0 to 10 gives 15.
Vector3 MathExtensions::InnerLerpUnclamped(const Bounds& b, float x, float y, float z) {
    const Vector3 min = b.min();
    const Vector3 max = b.max();
    return {min.x + (max.x - min.x) * x, min.y + (max.y - min.y) * y, min.z + (max.z - min.z) * z};
}

Vector3 MathExtensions::InnerInverseLerp(const Bounds& b, const Vector3& pos, bool clamped) {
    const Vector3 min = b.min();
    const Vector3 max = b.max();
    auto axis = [clamped](float lo, float hi, float p) {
        if (!clamped) return (p - lo) / (hi - lo);
        // A flat axis would divide by zero, so the clamped form answers 0; the unclamped form
        // gives an infinity or NaN there.
        if (lo == hi) return 0.0f;
        return Mathf::Clamp01((p - lo) / (hi - lo));
    };
    return {axis(min.x, max.x, pos.x), axis(min.y, max.y, pos.y), axis(min.z, max.z, pos.z)};
}

Vector3 MathExtensions::RandomPosition(const Bounds& b) {
    const float x = Engine::Random::value();
    const float y = Engine::Random::value();
    const float z = Engine::Random::value();
    return InnerLerp(b, x, y, z);
}

Rect MathExtensions::AsRect(const Bounds& b) {
    const Vector3 min = b.min();
    const Vector3 size = b.size();
    return {min.x, min.y, size.x, size.y};
}

// Looks along y: the box's z axis becomes the rectangle's y axis.
Rect MathExtensions::AsRectTopDown(const Bounds& b) {
    const Vector3 min = b.min();
    const Vector3 size = b.size();
    return {min.x, min.z, size.x, size.z};
}

// The index reads as three bits for x, y and z, so corner 5 (101) is hi.x, lo.y, hi.z.
std::vector<Vector3> MathExtensions::GetCorners(const Bounds& b) {
    const Vector3 lo = b.min();
    const Vector3 hi = b.max();
    std::vector<Vector3> corners;
    corners.reserve(8);
    for (float x : {lo.x, hi.x}) {
        for (float y : {lo.y, hi.y}) {
            for (float z : {lo.z, hi.z}) corners.emplace_back(x, y, z);
        }
    }
    return corners;
}

// Two points are enough for six planes, because three faces meet at min and the other three at
// max.
std::array<Engine::Plane, 6> MathExtensions::GetPlanes(const Bounds& b, bool normalsInside) {
    const float s = normalsInside ? -1.0f : 1.0f;
    const Vector3 min = b.min();
    const Vector3 max = b.max();
    return {Engine::Plane(Vector3::left() * s, min), Engine::Plane(Vector3::back() * s, min),
            Engine::Plane(Vector3::down() * s, min), Engine::Plane(Vector3::right() * s, max),
            Engine::Plane(Vector3::forward() * s, max), Engine::Plane(Vector3::up() * s, max)};
}

bool MathExtensions::IntersectRayFromInside(const Bounds& b, const Engine::Ray& ray, float& dist) {
    dist = 0.0f;
    if (!b.Contains(ray.origin())) return false;
    bool hit = false;
    float nearest = 0.0f;
    // From inside a box, the first face plane ahead is where the ray leaves. In a box from 0 to
    // 10, a ray from (2, 5, 5) along +x meets only the plane at x = 10, at distance 8.
    for (const Engine::Plane& plane : GetPlanes(b, true)) {
        float enter = 0.0f;
        // Raycast answers true only for a hit at a positive distance and skips parallel planes.
        if (plane.Raycast(ray, enter) && (!hit || enter < nearest)) {
            nearest = enter;
            hit = true;
        }
    }
    if (hit) dist = nearest;
    // The answer reports that the origin is inside, even when no plane was hit and dist is still
    // 0.
    return true;
}

void MathExtensions::Encapsulate(BoundsInt& b, const Vector3Int& v) {
    b.SetMinMax(Vector3Int::Min(v, b.min()), Vector3Int::Max(v, b.max()));
}

// Each side moves by i, so the size grows by twice that: 0 to 4 expanded by 1 is -1 to 5. A
// negative i shrinks the box.
void MathExtensions::Expand(BoundsInt& b, const Vector3Int& i) {
    b.SetMax(b.max() + i);
    b.SetMin(b.min() - i);
}

std::vector<Vector3Int> MathExtensions::GetCorners(const BoundsInt& b) {
    const Vector3Int lo = b.position;
    const Vector3Int hi = b.position + b.size;
    std::vector<Vector3Int> corners;
    corners.reserve(8);
    for (int x : {lo.x, hi.x}) {
        for (int y : {lo.y, hi.y}) {
            for (int z : {lo.z, hi.z}) corners.emplace_back(x, y, z);
        }
    }
    return corners;
}

Engine::BigInteger MathExtensions::Multiply(const Engine::BigInteger& val, const Engine::Decimal& d) {
    using Engine::BigInteger;
    // The decimal's mantissa is three 32-bit words; multiplying by 2^32 shifts the higher words
    // into place.
    const BigInteger word = BigInteger::Pow(BigInteger(2), 32);
    const BigInteger mantissa =
        (BigInteger(d.High()) * word + BigInteger(d.Middle())) * word + BigInteger(d.Low());
    const BigInteger signedMantissa = d.IsNegative() ? -mantissa : mantissa;
    // Multiplying before dividing leaves a single truncation. For 7 * 2.25 the mantissa is 225 and
    // the scale 2, so 1575 / 100 gives 15.
    return (val * signedMantissa) / BigInteger::Pow(BigInteger(10), d.Scale());
}

// The fraction is not clamped, and 1 gives exactly end. Truncation pulls the result toward start:
// from 10 to 3 at 0.5 the step is -3, giving 7.
Engine::BigInteger MathExtensions::LerpTo(const Engine::BigInteger& start, const Engine::BigInteger& end,
                                          const Engine::Decimal& fraction) {
    return start + Multiply(end - start, fraction);
}

}  // namespace Tolvane
