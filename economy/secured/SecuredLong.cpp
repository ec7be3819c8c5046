#include "economy/secured/SecuredLong.h"

#include "platform/math/Random.h"
#include "platform/runtime/NumberFormat.h"

namespace Vesk {

std::string SecuredLong::ToString() const { return Engine::FormatNumber(Value()); }

std::string SecuredLong::ToString(std::string_view format) const { return Engine::FormatNumber(Value(), format); }

std::string SecuredLong::ToString(const Engine::NumberFormatInfo& provider) const {
    return Engine::FormatNumber(Value(), {}, provider);
}

std::string SecuredLong::ToString(std::string_view format, const Engine::NumberFormatInfo& provider) const {
    return Engine::FormatNumber(Value(), format, provider);
}

std::int64_t SecuredLong::RandomKey() {
    std::uint64_t k = 0;
    for (int i = 0; i < 8; ++i) {
        const auto byte = static_cast<std::uint64_t>(Engine::Random::value() * 255.0f);
        k |= byte << (8 * i);
    }
    return static_cast<std::int64_t>(k);
}

}  // namespace Vesk
