#include "foundation/math/LineEquation.h"

#include <cmath>

#include "platform/runtime/Format.h"

namespace Tolvane {

std::optional<Engine::Vector3> LineEquation::EvaluateAt(std::optional<float> x, std::optional<float> y,
                                                        std::optional<float> z) const {
    const std::optional<float> given[] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        if (!given[axis]) continue;
        const float t = (*given[axis] - point[axis]) / direction[axis];
        if (std::isfinite(t)) return point + direction * t;
    }
    return std::nullopt;
}

// The vectors' own default texts: as a format argument without a format they would drop their
// two decimals.
std::string LineEquation::ToString() const {
    return Engine::Format("l : {0} + k{1}", point.ToString(), direction.ToString());
}

}  // namespace Tolvane
