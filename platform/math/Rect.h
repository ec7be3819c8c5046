#pragma once
// Axis-aligned rectangles: Rect (float x, y, width, height) and RectInt (integers).
//
// Rect: xMin = x, xMax = x + width (likewise y). Setting xMin keeps xMax (the width changes),
// setting xMax keeps xMin; setting the position keeps the size; setting the centre moves the
// rectangle. Width and height may be negative. Contains is half-open: xMin <= p.x < xMax and
// yMin <= p.y < yMax, so the max edges are outside; with allowInverse a rectangle of negative
// size is first turned positive. Overlaps is strict on every edge (touching is not overlapping).
// == is exact. Text "(x:0.00, y:0.00, width:0.00, height:0.00)".
//
// RectInt: xMin/xMax are the smaller/larger of x and x + width; Contains is half-open the same way.
#include <string>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/VectorInt.h"

namespace Engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    void SetXMin(float v) { const float oldMax = xMax(); x = v; width = oldMax - x; }
    void SetYMin(float v) { const float oldMax = yMax(); y = v; height = oldMax - y; }
    void SetXMax(float v) { width = v - x; }
    void SetYMax(float v) { height = v - y; }

    constexpr Vector2 position() const { return {x, y}; }
    void SetPosition(const Vector2& p) { x = p.x; y = p.y; }
    constexpr Vector2 size() const { return {width, height}; }
    void SetSize(const Vector2& s) { width = s.x; height = s.y; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    void SetCenter(const Vector2& c) { x = c.x - width / 2.0f; y = c.y - height / 2.0f; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    void SetMin(const Vector2& v) { SetXMin(v.x); SetYMin(v.y); }
    void SetMax(const Vector2& v) { SetXMax(v.x); SetYMax(v.y); }

    bool Contains(const Vector2& point) const;
    bool Contains(const Vector3& point) const { return Contains(Vector2(point.x, point.y)); }
    bool Contains(const Vector3& point, bool allowInverse) const;
    bool Overlaps(const Rect& other) const;
    bool Overlaps(const Rect& other, bool allowInverse) const;

    std::string ToString() const;
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int x_, int y_, int width_, int height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr RectInt(const Vector2Int& position, const Vector2Int& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    constexpr int xMin() const { return x < x + width ? x : x + width; }
    constexpr int yMin() const { return y < y + height ? y : y + height; }
    constexpr int xMax() const { return x > x + width ? x : x + width; }
    constexpr int yMax() const { return y > y + height ? y : y + height; }
    constexpr Vector2Int position() const { return {x, y}; }
    constexpr Vector2Int size() const { return {width, height}; }
    constexpr Vector2Int min() const { return {xMin(), yMin()}; }
    constexpr Vector2Int max() const { return {xMax(), yMax()}; }
    constexpr Vector2 center() const {
        return {static_cast<float>(x) + static_cast<float>(width) / 2.0f,
                static_cast<float>(y) + static_cast<float>(height) / 2.0f};
    }
    void SetMinMax(const Vector2Int& min, const Vector2Int& max) {
        x = min.x; y = min.y; width = max.x - min.x; height = max.y - min.y;
    }

    constexpr bool Contains(const Vector2Int& p) const {
        return p.x >= xMin() && p.y >= yMin() && p.x < xMax() && p.y < yMax();
    }
    constexpr bool Overlaps(const RectInt& o) const {
        return o.xMin() < xMax() && o.xMax() > xMin() && o.yMin() < yMax() && o.yMax() > yMin();
    }

    std::string ToString() const;
};

constexpr bool operator==(const RectInt& a, const RectInt& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace Engine
