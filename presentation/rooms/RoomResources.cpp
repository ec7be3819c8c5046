#include "presentation/rooms/RoomResources.h"

#include "platform/assets/AssetValues.h"

ENGINE_REFLECT(RoomResources) {
    reflect.Base<Engine::Asset>();
    reflect.Factory();
}

RoomResources::RoomResources() = default;
RoomResources::~RoomResources() = default;
