#pragma once
// AbstractRoom: the base of the visual world's rooms (the three aspect rooms and the living
// room). Each room names its type; the room controller shows one room at a time and tells it.
// - Activate()/Deactivate(): isActiveRoom follows; a concrete room adds its own reactions.
#include "platform/core/Behaviour.h"
#include "presentation/rooms/RoomType.h"

class AbstractRoom : public Engine::Behaviour {
public:
    virtual ::RoomType roomType() const = 0;

    bool isActiveRoom() const { return activeRoom; }
    virtual void Activate() { activeRoom = true; }
    virtual void Deactivate() { activeRoom = false; }

protected:
    AbstractRoom() = default;
    AbstractRoom(const AbstractRoom& other) : Behaviour(other) {}

private:
    bool activeRoom = false;
};
