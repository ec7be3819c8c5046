/*
 * Solves a x^2 + b x + c = 0 for x or for one coefficient. Both FindX forms go through Root, and
 * an unsolvable case comes back as NaN, which compares unequal even to itself.
 */
#include "foundation/math/QuadraticEquation.h"

#include <limits>

#include "platform/math/Mathf.h"
#include "platform/runtime/Format.h"

namespace Tolvane {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float Root(float a, float b, float c, float sign) {
    // No x term either: no root at all, not the infinity -c / 0 would give.
    if (a == 0.0f) return b == 0.0f ? kNaN : -c / b;
    const float d = b * b + (-4.0f * a) * c;
    if (d < 0.0f) return kNaN;
    // For 1, -3, 2, d is 9 - 8 = 1, so sign +1 gives (1 + 3) / 2 = 2 and -1 gives 1. With a
    // negative a, +1 gives the smaller root.
    return (sign * Engine::Mathf::Sqrt(d) - b) / (2.0f * a);
}

}  // namespace

float QuadraticEquation::FindX(bool neg) const { return Root(a, b, c, neg ? -1.0f : 1.0f); }

float QuadraticEquation::FindX(float a, float b, float c) { return Root(a, b, c, 1.0f); }

float QuadraticEquation::FindA(float b, float c, float x) {
    if (x == 0.0f) return kNaN;
    return -b / x - c / (x * x);
}

float QuadraticEquation::FindB(float a, float c, float x) {
    if (x == 0.0f) return kNaN;
    return -(c / x) - a * x;
}

float QuadraticEquation::FindC(float a, float b, float x) { return -(b * x) - (a * x) * x; }

std::string QuadraticEquation::ToString() const { return Engine::Format("f(x) = {0}x^2 + {1}x + {2}", a, b, c); }

}  // namespace Tolvane
