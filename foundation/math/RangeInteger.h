#pragma once
// RangeInteger: an authored pair of 32-bit integer ends (a, b), in either order.
//
// - Min and Max are the smaller and the larger end.
// - Rnd draws an integer in [Min, Max] from the engine's global random source: both ends can come
//   out. The draw's excluded bound is Max + 1; at Max = INT_MAX the same values come out without
//   overflowing (the whole 32-bit range draws one raw 32-bit value).
// - Lerp(t) works in single precision on the ends as floats, t clamped to [0, 1], and rounds the
//   result to the nearest integer, halves to even; it returns that whole number as a float.
// - InverseLerp and Clamp work on floats: 0 for equal ends / x limited to [Min, Max].
// - ToString() is "a - b".
#include <string>

namespace Tolvane {

struct RangeInteger {
    int a = 0;
    int b = 0;

    constexpr RangeInteger() = default;
    constexpr RangeInteger(int aa, int bb) : a(aa), b(bb) {}

    int Min() const { return a < b ? a : b; }
    int Max() const { return a > b ? a : b; }
    int Rnd() const;
    float Lerp(float t) const;
    float InverseLerp(float x) const;
    float Clamp(float x) const;
    std::string ToString() const;
};

}  // namespace Tolvane
