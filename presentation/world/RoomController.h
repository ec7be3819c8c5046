#pragma once
// RoomController: holds one room per aspect and the living room, and shows exactly one at a time.
// - AllRooms(): aspectRooms in order, then livingRoom (missing ones dropped); when the scene set
//   neither, the rooms below the controller (switched-off objects included) in hierarchy order.
// - PreInit(): every room's PreInit, in AllRooms order.
// - OnWorldChanged(world) (bound in the scene to a WorldSetListener): every room's
//   OnWorldChanged, in AllRooms order (aspect rooms first, the living room last).
// - SelectRoom(type, skipNonMatching): the first room of that type is activated; without one,
//   nothing happens when skipNonMatching is set, else ActivateRoom(none).
// - ActivateRoom(room): every other active room is deactivated (AllRooms order), the room is
//   activated, becomes CurrentRoom and onRoomChanged(room) is raised, also when it already was
//   the current room (its activation then does nothing).
// Main thread only.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/IVisualWorldRootObject.h"

namespace Vesk {
class World;
}
class AspectRoom;
class LivingRoom;

class RoomController : public VisualWorldRootObject {
public:
    RoomController() = default;
    RoomController(const RoomController& other)
        : VisualWorldRootObject(other), livingRoom(other.livingRoom), aspectRooms(other.aspectRooms) {}

    Engine::Ref<LivingRoom> livingRoom;
    std::vector<Engine::Ref<AspectRoom>> aspectRooms;

    std::vector<AbstractRoom*> AllRooms() const;
    AbstractRoom* CurrentRoom() const { return _currentRoom.Get(); }
    void SetCurrentRoom(AbstractRoom* room);

    void PreInit() override;
    void OnWorldChanged(Vesk::World* world);
    void SelectRoom(::RoomType type, bool skipNonMatching);
    void ActivateRoom(AbstractRoom* room);

    Engine::Event<AbstractRoom*> onRoomChanged;

private:
    Engine::Ref<AbstractRoom> _currentRoom;
};
