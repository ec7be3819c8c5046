/*
 * Makes fresh GUID text by delegating to the engine's generator.
 */
#include "foundation/reflection/IdentityAttributes.h"

#include "platform/runtime/Guid.h"

namespace Tolvane {

std::string GUIDAttribute::Generate() { return Engine::Guid::New().ToString(); }

}  // namespace Tolvane
