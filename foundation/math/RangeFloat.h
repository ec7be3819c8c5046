#pragma once
// RangeFloat: an authored pair of float ends (a, b), in either order; nothing reorders them.
//
// Min, Max, Rnd and Clamp read the pair without regard to order; Lerp, InverseLerp and ToString
// treat a as the start and b as the end, so a reversed pair interpolates downwards.
// - Rnd draws between Min and Max from the engine's global random source, both ends possible.
// - Lerp clamps t to [0, 1]; InverseLerp is 0 for equal ends, else clamped to [0, 1].
// - ToString(decs) writes both ends in fixed point with decs decimals: "5.00 - 2.00".
#include <string>

namespace Tolvane {

struct RangeFloat {
    float a = 0.0f;
    float b = 0.0f;

    constexpr RangeFloat() = default;
    constexpr RangeFloat(float aa, float bb) : a(aa), b(bb) {}

    float Min() const { return a < b ? a : b; }
    float Max() const { return a > b ? a : b; }
    float Rnd() const;
    float Lerp(float t) const;
    float InverseLerp(float x) const;
    float Clamp(float x) const;
    std::string ToString(int decs) const;
    std::string ToString() const { return ToString(2); }
};

}  // namespace Tolvane
