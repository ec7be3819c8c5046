#pragma once
// AspectRoom: the room of one aspect of life (Health, Career or Social). Its type is its aspect's
// number; a world change binds it to the new world's aspect of that type, whose combined speed
// node drives the room's speed.
#include "economy/items/Aspect.h"
#include "economy/items/AspectType.h"
#include "platform/core/Ref.h"
#include "presentation/rooms/AbstractRoom.h"

class AspectRoom : public AbstractRoom {
public:
    AspectRoom() = default;
    AspectRoom(const AspectRoom& other) : AbstractRoom(other), aspectType(other.aspectType) {}

    ::AspectType aspectType = ::AspectType::Health;

    ::RoomType roomType() const override { return static_cast<::RoomType>(static_cast<int>(aspectType)); }
    ::Aspect* Aspect() const { return aspect.Get(); }

    void DoWorldChanged(Vesk::World* world) override;
    Vesk::ParameterPtr GetDataSpeedMultParameter() override;

private:
    Engine::Ref<::Aspect> aspect;
};
