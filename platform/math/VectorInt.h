/*
 * Provides exact whole-number coordinates in two and three dimensions, along with the arithmetic
 * on them. Operators and static helpers work component by component and return new values; only
 * Clamp, assignment and writes through the indexer or the fields change a vector. Going to the
 * float types is implicit, whereas coming back requires naming a rounding rule, so a fraction
 * cannot be lost unnoticed. Sums, products and squared lengths stay in int, so their results must
 * fit that range.
 */
#pragma once
// Integer 2D and 3D vectors (grid cells, integer boxes), value types.
//
// Contracts:
// - == is exact. Division is integer division (truncates toward zero).
// - Convert implicitly to the float vectors; from them only through RoundToInt (halves to even),
//   FloorToInt and CeilToInt, each giving INT_MIN for NaN or out-of-range components.
// - operator[] throws std::out_of_range outside the component range.
// - ToString() writes "(1, 2)" / "(1, 2, 3)"; ToString(format) formats each component.
#include <string>
#include <string_view>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine {

// Starts at (0, 0) when default constructed, and all of its state is the two public fields.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    // A float holds whole numbers exactly only up to 16777216 in size; beyond that, neighbouring
    // cells can become the same float, as 16777217 turns into 16777216.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    int& operator[](int index);
    int operator[](int index) const;

    // Exact, and free of a square root, so it suits comparing distances. The sum must fit in an
    // int: a single component of 46341 already exceeds the limit, while magnitude() works in
    // double.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const;
    void Clamp(const Vector2Int& min, const Vector2Int& max);

    static float Distance(const Vector2Int& a, const Vector2Int& b);
    // Taken per axis, so the result may equal neither input: (1,5) and (3,2) give (1,2). With Max
    // it yields the two corners of the box around both points.
    static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2Int RoundToInt(const Vector2& v);
    static Vector2Int FloorToInt(const Vector2& v);
    static Vector2Int CeilToInt(const Vector2& v);

    std::string ToString() const;
    std::string ToString(std::string_view format) const;
};

constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2Int operator-(const Vector2Int& a) { return {-a.x, -a.y}; }
// Keeps the product in integers; without this overload both sides would convert to Vector2 and the
// result would be a float vector.
constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2Int operator*(const Vector2Int& a, int d) { return {a.x * d, a.y * d}; }
constexpr Vector2Int operator*(int d, const Vector2Int& a) { return {a.x * d, a.y * d}; }
// The divisor must not be zero. Since the quotient drops its fraction, (-7, 7) / 2 gives (-3, 3),
// which differs from flooring for negative cells.
constexpr Vector2Int operator/(const Vector2Int& a, int d) { return {a.x / d, a.y / d}; }
// Comparing with a Vector2 instead converts the integer side and uses the approximate float test.
constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) { return a.x == b.x && a.y == b.y; }

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    // Leaving out z gives a cell in the z = 0 layer.
    constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    // Explicit because z is lost: (4,5,6) becomes (4,5) only where a cast asks for it, unlike the
    // implicit Vector3 to Vector2 conversion.
    explicit constexpr operator Vector2Int() const { return {x, y}; }

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    int& operator[](int index);
    int operator[](int index) const;

    // All three squares and their sum are int, so the usable range is slightly smaller than in 2D
    // when every axis is large.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const;
    void Clamp(const Vector3Int& min, const Vector3Int& max);

    static float Distance(const Vector3Int& a, const Vector3Int& b);
    static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3Int RoundToInt(const Vector3& v);
    static Vector3Int FloorToInt(const Vector3& v);
    static Vector3Int CeilToInt(const Vector3& v);

    std::string ToString() const;
    std::string ToString(std::string_view format) const;
};

constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3Int operator-(const Vector3Int& a) { return {-a.x, -a.y, -a.z}; }
// Needed for integer products in 3D: without it the operands would convert to Vector3, whose
// vector product is deleted, and the expression would not compile.
constexpr Vector3Int operator*(const Vector3Int& a, const Vector3Int& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vector3Int operator*(const Vector3Int& a, int d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3Int operator*(int d, const Vector3Int& a) { return {a.x * d, a.y * d, a.z * d}; }
// Truncates each axis toward zero, so cells -1 and 1 both land on 0 when divided by 2.
constexpr Vector3Int operator/(const Vector3Int& a, int d) { return {a.x / d, a.y / d, a.z / d}; }
constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace Engine
