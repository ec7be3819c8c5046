#include "foundation/math/RangeInteger.h"

#include <climits>
#include <cstdint>

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/runtime/Format.h"

namespace Tolvane {

int RangeInteger::Rnd() const {
    const int lo = Min();
    const int hi = Max();
    if (hi < INT_MAX) return Engine::Random::Range(lo, hi + 1);
    if (lo == INT_MIN) {
        // Every 32-bit value is possible: one raw draw read as two's complement.
        return static_cast<int>(static_cast<std::int32_t>(Engine::Random::Source().NextUInt()));
    }
    // Range(lo - 1, hi) + 1 maps each raw draw to the same value Range(lo, hi + 1) would.
    return Engine::Random::Range(lo - 1, hi) + 1;
}

float RangeInteger::Lerp(float t) const {
    const float fa = static_cast<float>(a);
    const float fb = static_cast<float>(b);
    return Engine::Mathf::Round(fa + (fb - fa) * Engine::Mathf::Clamp01(t));
}

float RangeInteger::InverseLerp(float x) const {
    const float fa = static_cast<float>(a);
    const float fb = static_cast<float>(b);
    if (fa == fb) return 0.0f;
    return Engine::Mathf::Clamp01((x - fa) / (fb - fa));
}

float RangeInteger::Clamp(float x) const {
    return Engine::Mathf::Clamp(x, static_cast<float>(Min()), static_cast<float>(Max()));
}

std::string RangeInteger::ToString() const { return Engine::Format("{0} - {1}", a, b); }

}  // namespace Tolvane
