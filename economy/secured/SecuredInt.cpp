/*
 * Converts SecuredInt to and from its serialised text and formats it for bindings. The text holds
 * the raw key and masked fields, so a round trip keeps the key as well as the value.
 */
#include "economy/secured/SecuredInt.h"

#include "platform/runtime/Any.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Parse.h"

namespace Vesk {

SecuredInt SecuredInt::Parse(std::string_view serialized) {
    // Equal fields XOR to 0, whatever the static key is now.
    const SecuredInt zero = FromStored(StaticKey(), StaticKey());
    const auto at = serialized.find('@');
    if (at == std::string_view::npos) return zero;
    const std::string_view rest = serialized.substr(at + 1);
    if (rest.find('@') != std::string_view::npos) return zero;
    std::int32_t parsedKey = 0;
    std::int32_t parsedMasked = 0;
    if (!Engine::TryParseInt32(serialized.substr(0, at), parsedKey) || !Engine::TryParseInt32(rest, parsedMasked)) {
        return zero;
    }
    return FromStored(parsedKey, parsedMasked);
}

// Value 3 under key 5 gives "5@6", since 3 XOR 5 is 6.
std::string SecuredInt::ToSerializedString() const { return std::to_string(Key()) + "@" + std::to_string(Masked()); }

void Detail::FillSecuredInt(std::string& out, std::string_view format, const Engine::Any& data) {
    Engine::FormatTo(out, format, data.Get<SecuredInt>());
}

}  // namespace Vesk
