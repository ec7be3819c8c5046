#include "presentation/world/RoomController.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "presentation/world/VisualWorld.h"

ENGINE_REFLECT(RoomController) { reflect.Base<Engine::Behaviour>(); }

void VisualWorldRootObject::SetVisualWorld(VisualWorld* world) { visualWorld = Engine::Ref<VisualWorld>(world); }

std::vector<AbstractRoom*> RoomController::AllRooms() const { return GetComponentsInChildren<AbstractRoom>(true); }

void RoomController::SetCurrentRoom(AbstractRoom* room) {
    _currentRoom = Engine::Ref<AbstractRoom>(room);
    onRoomChanged.Invoke(room);
}

void RoomController::SelectRoom(::RoomType type, bool skipNonMatching) {
    AbstractRoom* next = nullptr;
    for (AbstractRoom* room : AllRooms()) {
        if (room->roomType() == type) {
            next = room;
            break;
        }
    }
    if (!next && skipNonMatching) return;
    AbstractRoom* previous = _currentRoom.Get();
    if (previous && previous != next) previous->Deactivate();
    if (next) next->Activate();
    SetCurrentRoom(next);
}
