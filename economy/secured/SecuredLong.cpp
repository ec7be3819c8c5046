#include "economy/secured/SecuredLong.h"

#include "platform/runtime/Any.h"
#include "platform/runtime/Format.h"

namespace Vesk {

std::string Detail::FillSecuredLong(std::string_view format, const Engine::Any& data) {
    return Engine::Format(format, data.Get<SecuredLong>());
}

}  // namespace Vesk
