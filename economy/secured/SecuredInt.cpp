#include "economy/secured/SecuredInt.h"

#include "platform/math/Random.h"
#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/Parse.h"

namespace Vesk {

SecuredInt::SecuredInt(std::string_view serialized) : key(staticKey), masked(staticKey) {
    const auto at = serialized.find('@');
    if (at == std::string_view::npos) return;
    const std::string_view rest = serialized.substr(at + 1);
    if (rest.find('@') != std::string_view::npos) return;
    std::int32_t parsedKey = 0;
    std::int32_t parsedMasked = 0;
    if (!Engine::TryParseInt32(serialized.substr(0, at), parsedKey) || !Engine::TryParseInt32(rest, parsedMasked)) {
        return;
    }
    key = parsedKey;
    masked = parsedMasked;
}

std::string SecuredInt::ToSerializedString() const { return std::to_string(key) + "@" + std::to_string(masked); }

std::string SecuredInt::ToString() const { return Engine::FormatNumber(Value()); }

std::string SecuredInt::ToString(std::string_view format) const { return Engine::FormatNumber(Value(), format); }

std::string SecuredInt::ToString(const Engine::NumberFormatInfo& provider) const {
    return Engine::FormatNumber(Value(), {}, provider);
}

std::string SecuredInt::ToString(std::string_view format, const Engine::NumberFormatInfo& provider) const {
    return Engine::FormatNumber(Value(), format, provider);
}

std::int32_t SecuredInt::RandomKey() {
    std::uint32_t k = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<std::uint32_t>(Engine::Random::value() * 255.0f);
        k |= byte << (8 * i);
    }
    return static_cast<std::int32_t>(k);
}

}  // namespace Vesk
