#include "economy/secured/SecuredFloat.h"

#include <cmath>

#include "platform/runtime/NumberFormat.h"

namespace Vesk {

SecuredFloat SecuredFloat::Round() const {
    const float v = Value();
    if (!std::isfinite(v)) return SecuredFloat(v);
    // As for doubles: floor and the fraction are exact, so the tie test sees the true fraction.
    const float down = std::floor(v);
    const float fraction = v - down;
    float result = down;
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(down, 2.0f) != 0)) result = down + 1;
    return SecuredFloat(std::copysign(result, v));
}

SecuredFloat SecuredFloat::Floor() const { return SecuredFloat(std::floor(Value())); }
SecuredFloat SecuredFloat::Ceiling() const { return SecuredFloat(std::ceil(Value())); }
SecuredFloat SecuredFloat::Pow(float p) const { return SecuredFloat(std::pow(Value(), p)); }

std::string SecuredFloat::ToString() const { return Engine::FormatNumber(Value()); }
std::string SecuredFloat::ToString(std::string_view format) const { return Engine::FormatNumber(Value(), format); }
std::string SecuredFloat::ToString(const Engine::NumberFormatInfo& provider) const {
    return Engine::FormatNumber(Value(), {}, provider);
}
std::string SecuredFloat::ToString(std::string_view format, const Engine::NumberFormatInfo& provider) const {
    return Engine::FormatNumber(Value(), format, provider);
}

}  // namespace Vesk
