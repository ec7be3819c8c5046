#pragma once
// LineEquation: the parametric line point + k * direction in space (direction of any length).
//
// - EvaluateAt(x, y, z): for each given coordinate, in the order x, y, z, the parameter
//   t = (value - point's coordinate) / direction's coordinate; the first one that is finite gives
//   point + t * direction. None given, or only coordinates along which the line does not move
//   (t infinite or NaN), give no point.
// - ToString(): "l : (1.00, 2.00, 3.00) + k(2.00, 0.00, 0.00)", the vectors' default texts.
#include <optional>
#include <string>

#include "platform/math/Vector3.h"

namespace Tolvane {

struct LineEquation {
    Engine::Vector3 point;
    Engine::Vector3 direction;

    constexpr LineEquation() = default;
    constexpr LineEquation(const Engine::Vector3& p, const Engine::Vector3& dir) : point(p), direction(dir) {}

    Engine::Vector3 Evaluate(float length) const { return point + direction * length; }
    std::optional<Engine::Vector3> EvaluateAt(std::optional<float> x, std::optional<float> y,
                                              std::optional<float> z) const;

    std::string ToString() const;
};

}  // namespace Tolvane
