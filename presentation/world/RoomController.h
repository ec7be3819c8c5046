#pragma once
// RoomController: holds the visual world's rooms and shows exactly one of them at a time.
// - AllRooms: the rooms below the controller, switched-off objects included, in hierarchy order.
// - SelectRoom(type, skipNonMatching): the first room of that type becomes the current room
//   (the previous one is told it is hidden, the new one that it is shown, then onRoomChanged is
//   raised). Without such a room nothing happens when skipNonMatching is set; otherwise the
//   current room is left and none is shown.
// Main thread only.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/IVisualWorldRootObject.h"

class RoomController : public VisualWorldRootObject {
public:
    RoomController() = default;
    RoomController(const RoomController& other) : VisualWorldRootObject(other) {}

    std::vector<AbstractRoom*> AllRooms() const;
    AbstractRoom* CurrentRoom() const { return _currentRoom.Get(); }
    void SetCurrentRoom(AbstractRoom* room);
    void SelectRoom(::RoomType type, bool skipNonMatching);

    Engine::Event<AbstractRoom*> onRoomChanged;

private:
    Engine::Ref<AbstractRoom> _currentRoom;
};
