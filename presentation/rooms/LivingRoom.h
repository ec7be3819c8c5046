#pragma once
// LivingRoom: the player's home. A world change binds it to the new world's living life; the
// world's combined speed node drives the room's speed.
#include "economy/items/LivingLife.h"
#include "platform/core/Ref.h"
#include "presentation/rooms/AbstractRoom.h"

class LivingRoom : public AbstractRoom {
public:
    LivingRoom() = default;
    LivingRoom(const LivingRoom& other) : AbstractRoom(other) {}

    ::RoomType roomType() const override { return ::RoomType::Living; }
    ::LivingLife* LivingLife() const { return livingLife.Get(); }
    Vesk::World* World() const;

    void DoWorldChanged(Vesk::World* world) override;
    Vesk::ParameterPtr GetDataSpeedMultParameter() override;

private:
    Engine::Ref<::LivingLife> livingLife;
    Engine::Ref<Vesk::World> world;
};
