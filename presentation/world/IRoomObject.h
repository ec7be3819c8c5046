#pragma once
// The contracts between a room and the objects inside it.
// - IRoomObject: reacts to its room being shown (OnRoomActivated) or hidden (OnRoomDeactivated).
// - IStaticRoomObject: belongs to the room itself and survives environment swaps; told before
//   and after the room is bound to another world. IsInvalidStaticObj() true leaves the object out
//   of the room's static objects (a camera pose template).
namespace Vesk {
class World;
}

class IRoomObject {
public:
    virtual ~IRoomObject() = default;
    virtual void OnRoomActivated() = 0;
    virtual void OnRoomDeactivated() = 0;
};

class IStaticRoomObject : public IRoomObject {
public:
    virtual void PreWorldChanged(Vesk::World* world) = 0;
    virtual void PostWorldChanged(Vesk::World* world) = 0;
    virtual bool IsInvalidStaticObj() const = 0;
};
