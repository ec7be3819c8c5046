/*
 * Registers the manager with reflection and defines its defaulted constructor and destructor here,
 * where World is a complete type.
 */
#include "economy/items/UpgradableManager.h"

#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::UpgradableManager) {
    reflect.Base<Engine::Asset>();
    reflect.Factory();
}

namespace Vesk {

UpgradableManager::UpgradableManager() = default;
UpgradableManager::~UpgradableManager() = default;

}  // namespace Vesk
