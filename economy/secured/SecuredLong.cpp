/*
 * Formats a SecuredLong, taken out of an Any, into the text of a binding.
 */
#include "economy/secured/SecuredLong.h"

#include "platform/runtime/Any.h"
#include "platform/runtime/Format.h"

namespace Vesk {

void Detail::FillSecuredLong(std::string& out, std::string_view format, const Engine::Any& data) {
    Engine::FormatTo(out, format, data.Get<SecuredLong>());
}

}  // namespace Vesk
