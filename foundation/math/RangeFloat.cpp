#include "foundation/math/RangeFloat.h"

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/runtime/Format.h"

namespace Tolvane {

float RangeFloat::Rnd() const {
    // The blend of the two ends can land one rounding step outside them (equal ends included),
    // so the draw is kept inside the range it was asked for.
    return Clamp(Engine::Random::Range(Min(), Max()));
}

float RangeFloat::Lerp(float t) const { return Engine::Mathf::Lerp(a, b, t); }

float RangeFloat::InverseLerp(float x) const {
    if (a == b) return 0.0f;
    return Engine::Mathf::Clamp01((x - a) / (b - a));
}

float RangeFloat::Clamp(float x) const { return Engine::Mathf::Clamp(x, Min(), Max()); }

std::string RangeFloat::ToString(int decs) const {
    // The pattern is built first so that the number of decimals is part of the item's format.
    const std::string pattern = Engine::Format("{{0:f{0}}} - {{1:f{0}}}", decs);
    return Engine::Format(pattern, a, b);
}

}  // namespace Tolvane
