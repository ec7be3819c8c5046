#include "platform/assets/AssetsRegistration.h"

// reflected headers: begin
#include "platform/assets/Asset.h"
// reflected headers: end
#include "platform/runtime/Registration.h"

namespace Engine {

void RegisterAssetsModule() {
    Engine::Registration registration("engine.assets");
    // reflected types: begin
    ENGINE_REGISTER(registration, Engine::Asset);
    // reflected types: end
}

}  // namespace Engine
