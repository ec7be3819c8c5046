/*
 * Computes the rounding, power and text operations of SecuredFloat on the plain float that Value()
 * unmasks. A numeric result goes back through the one-argument constructor, so it carries the
 * current static key and not the operand's own. The fill function takes a secured float out of an
 * Any for a binding and formats it.
 */
#include "economy/secured/SecuredFloat.h"

#include <cmath>

#include "platform/runtime/Any.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberFormat.h"

namespace Vesk {

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
SecuredFloat SecuredFloat::Round() const { return SecuredFloat(Detail::RoundHalfToEven(Value())); }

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

void Detail::FillSecuredFloat(std::string& out, std::string_view format, const Engine::Any& data) {
    Engine::FormatTo(out, format, data.Get<SecuredFloat>());
}

}  // namespace Vesk
