/*
 * Implements indexing, length, clamping, float-to-integer conversion and text for the integer
 * vectors. Both types follow the same rules, with each component handled on its own by Mathf, and
 * lengths computed in double before being narrowed to float.
 */
#include "platform/math/VectorInt.h"

#include <cmath>
#include <stdexcept>

#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"

namespace Engine {

int& Vector2Int::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw std::out_of_range("Invalid Vector2Int index!");
    }
}

int Vector2Int::operator[](int index) const { return const_cast<Vector2Int&>(*this)[index]; }

// Each product is widened before multiplying: x = 50000 squares to 2500000000, which does not fit
// in an int but is exact in a double.
float Vector2Int::magnitude() const {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

// Changes this vector in place. The upper bound is applied last, so it wins if min exceeds max on
// an axis.
void Vector2Int::Clamp(const Vector2Int& min, const Vector2Int& max) {
    x = Mathf::Max(min.x, x);
    x = Mathf::Min(max.x, x);
    y = Mathf::Max(min.y, y);
    y = Mathf::Min(max.y, y);
}

// The subtraction is done in int, so each component difference must fit there; only the squaring
// is widened.
float Vector2Int::Distance(const Vector2Int& a, const Vector2Int& b) { return (a - b).magnitude(); }

Vector2Int Vector2Int::RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
Vector2Int Vector2Int::FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
Vector2Int Vector2Int::CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }

std::string Vector2Int::ToString() const { return ToString(""); }

std::string Vector2Int::ToString(std::string_view format) const {
    return MathText::Tuple({x, y}, format);
}

int& Vector3Int::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw std::out_of_range("Invalid Vector3Int index!");
    }
}

int Vector3Int::operator[](int index) const { return const_cast<Vector3Int&>(*this)[index]; }

float Vector3Int::magnitude() const {
    const double dx = x, dy = y, dz = z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// Same order as the 2D version: with bounds 0 and 9, x = 12 stays 12 after Max and becomes 9 after
// Min.
void Vector3Int::Clamp(const Vector3Int& min, const Vector3Int& max) {
    x = Mathf::Min(max.x, Mathf::Max(min.x, x));
    y = Mathf::Min(max.y, Mathf::Max(min.y, y));
    z = Mathf::Min(max.z, Mathf::Max(min.z, z));
}

float Vector3Int::Distance(const Vector3Int& a, const Vector3Int& b) { return (a - b).magnitude(); }

// The three conversions differ on fractions: (2.5, -1.5, 0) rounds to (2, -2, 0), floors to (2,
// -2, 0) and ceils to (3, -1, 0).
Vector3Int Vector3Int::RoundToInt(const Vector3& v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
}
Vector3Int Vector3Int::FloorToInt(const Vector3& v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
}
Vector3Int Vector3Int::CeilToInt(const Vector3& v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
}

std::string Vector3Int::ToString() const { return ToString(""); }

std::string Vector3Int::ToString(std::string_view format) const {
    return MathText::Tuple({x, y, z}, format);
}

}  // namespace Engine
