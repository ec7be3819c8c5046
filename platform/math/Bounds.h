#pragma once
// Axis-aligned boxes: Bounds (float centre and extents) and BoundsInt (integer position and size).
//
// Bounds: min = centre - extents, max = centre + extents, size = 2 * extents; a box built from a
// centre and a size has extents = size / 2. Contains is inclusive on every face. Encapsulate
// moves min and max outwards as needed. Expand(amount) grows the size by amount (extents by
// amount / 2). Intersects counts touching faces as intersecting. ClosestPoint clamps into the
// box; SqrDistance is 0 inside. == compares centre and extents with the vectors' approximate ==.
//
// BoundsInt: per axis, min is the smaller and max the larger of position and position + size.
// SetMin moves the position and keeps the max; SetMax keeps the position; SetMinMax sets the
// min first, then the size to max - position. Contains is half-open (max faces outside).
#include <string>

#include "platform/math/Vector3.h"
#include "platform/math/VectorInt.h"

namespace Engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    void SetSize(const Vector3& s) { extents = s * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMin(const Vector3& v) { SetMinMax(v, max()); }
    void SetMax(const Vector3& v) { SetMinMax(min(), v); }
    void SetMinMax(const Vector3& min, const Vector3& max);

    bool Contains(const Vector3& point) const;
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount);
    void Expand(const Vector3& amount);
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;

    std::string ToString() const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}

struct BoundsInt {
    Vector3Int position;
    Vector3Int size;

    constexpr BoundsInt() = default;
    constexpr BoundsInt(const Vector3Int& position_, const Vector3Int& size_) : position(position_), size(size_) {}
    constexpr BoundsInt(int x, int y, int z, int sizeX, int sizeY, int sizeZ)
        : position(x, y, z), size(sizeX, sizeY, sizeZ) {}

    constexpr Vector3Int min() const { return Vector3Int::Min(position, position + size); }
    constexpr Vector3Int max() const { return Vector3Int::Max(position, position + size); }
    void SetMin(const Vector3Int& v) {
        const Vector3Int oldMax = max();
        position = v;
        size = oldMax - position;
    }
    void SetMax(const Vector3Int& v) { size = v - position; }
    void SetMinMax(const Vector3Int& min, const Vector3Int& max) {
        position = min;
        size = max - position;
    }
    Vector3 center() const;

    constexpr bool Contains(const Vector3Int& p) const {
        const Vector3Int lo = min();
        const Vector3Int hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x < hi.x && p.y < hi.y && p.z < hi.z;
    }

    std::string ToString() const;
};

constexpr bool operator==(const BoundsInt& a, const BoundsInt& b) {
    return a.position == b.position && a.size == b.size;
}

}  // namespace Engine
