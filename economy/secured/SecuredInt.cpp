#include "economy/secured/SecuredInt.h"

#include <charconv>
#include <optional>

#include "platform/math/Random.h"
#include "platform/runtime/NumberFormat.h"

namespace Vesk {

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A decimal 32-bit integer with an optional sign and surrounding white space; nothing else.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

SecuredInt::SecuredInt(std::string_view serialized) : key(staticKey), masked(staticKey) {
    const auto at = serialized.find('@');
    if (at == std::string_view::npos) return;
    const std::string_view rest = serialized.substr(at + 1);
    if (rest.find('@') != std::string_view::npos) return;
    const auto parsedKey = ParseDecimal(serialized.substr(0, at));
    const auto parsedMasked = ParseDecimal(rest);
    if (!parsedKey || !parsedMasked) return;
    key = *parsedKey;
    masked = *parsedMasked;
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
