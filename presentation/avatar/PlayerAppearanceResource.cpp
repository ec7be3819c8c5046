#include "presentation/avatar/PlayerAppearanceResource.h"

#include "platform/assets/AssetValues.h"

ENGINE_REFLECT(PlayerAppearanceResource) {
    reflect.Base<Engine::Asset>();
    reflect.Factory();
}

PlayerAppearanceResource::PlayerAppearanceResource() = default;
PlayerAppearanceResource::~PlayerAppearanceResource() = default;
