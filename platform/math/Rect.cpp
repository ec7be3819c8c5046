/*
 * Tests points and rectangles against a Rect and writes both rectangle types as text, turning
 * negative sizes positive first where the caller allows them.
 */
#include "platform/math/Rect.h"

#include "platform/math/NumberText.h"

namespace Engine {
namespace {

// Covers the same area with non-negative sizes by moving the origin to the other edge: x = 10,
// width = -4 becomes x = 6, width = 4.
Rect Positive(const Rect& r) {
    Rect p = r;
    if (p.width < 0) {
        p.x += p.width;
        p.width = -p.width;
    }
    if (p.height < 0) {
        p.y += p.height;
        p.height = -p.height;
    }
    return p;
}

}  // namespace

bool Rect::Contains(const Vector2& p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

bool Rect::Contains(const Vector3& point, bool allowInverse) const {
    // Without the flip a negative width puts xMax below xMin, so no point can pass.
    if (!allowInverse) return Contains(point);
    return Positive(*this).Contains(Vector2(point.x, point.y));
}

bool Rect::Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    if (!allowInverse) return Overlaps(other);
    // Either rectangle may be inverted, so both are flipped before comparing.
    return Positive(*this).Overlaps(Positive(other));
}

std::string Rect::ToString() const {
    return "(x:" + MathText::Number(x, "F2") + ", y:" + MathText::Number(y, "F2") +
           ", width:" + MathText::Number(width, "F2") + ", height:" + MathText::Number(height, "F2") + ")";
}

std::string RectInt::ToString() const {
    return "(x:" + std::to_string(x) + ", y:" + std::to_string(y) + ", width:" + std::to_string(width) +
           ", height:" + std::to_string(height) + ")";
}

}  // namespace Engine
