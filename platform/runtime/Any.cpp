/*
 * Builds the message for a failed cast, where a held type of void means an empty box.
 */
#include "platform/runtime/Any.h"

namespace Engine {

BadAnyCast::BadAnyCast(std::type_index held, std::type_index wanted)
    : message_(held == std::type_index(typeid(void))
                   ? fmt::format("Any holds no value, not {}", TypeNameOf(wanted))
                   : fmt::format("Any holds {}, not {}", TypeNameOf(held), TypeNameOf(wanted))) {}

}  // namespace Engine
