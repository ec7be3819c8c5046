/*
 * Passes world and set-up calls on to the rooms and switches the visible one. AllRooms() supplies
 * the list for all of this; SelectRoom() only picks from it and leaves the switch to
 * ActivateRoom(), which finishes in SetCurrentRoom().
 */
#include "presentation/world/RoomController.h"

#include "economy/world/World.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/world/VisualWorld.h"

ENGINE_REFLECT(RoomController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnWorldChanged);
}

VisualWorld* VisualWorldRootObject::GetVisualWorld() const { return visualWorld.Get(); }

void VisualWorldRootObject::SetVisualWorld(VisualWorld* world) { visualWorld = Engine::Ref<VisualWorld>(world); }

std::vector<AbstractRoom*> RoomController::AllRooms() const {
    // One assigned room is enough to turn the hierarchy search off, so a partly filled set-up
    // yields just the assigned rooms.
    if (aspectRooms.empty() && !livingRoom) return GetComponentsInChildren<AbstractRoom>(true);
    std::vector<AbstractRoom*> rooms;
    for (const auto& room : aspectRooms) {
        if (room) rooms.push_back(room.Get());
    }
    if (livingRoom) rooms.push_back(livingRoom.Get());
    return rooms;
}

void RoomController::SetCurrentRoom(AbstractRoom* room) {
    // Stored before the event, so listeners that read CurrentRoom() already see the new room.
    _currentRoom = Engine::Ref<AbstractRoom>(room);
    onRoomChanged.Invoke(room);
}

void RoomController::PreInit() {
    for (AbstractRoom* room : AllRooms()) room->PreInit();
}

void RoomController::OnWorldChanged(Vesk::World* world) {
    for (AbstractRoom* room : AllRooms()) room->OnWorldChanged(world);
}

void RoomController::SelectRoom(::RoomType type, bool skipNonMatching) {
    AbstractRoom* next = nullptr;
    for (AbstractRoom* room : AllRooms()) {
        if (room->roomType() == type) {
            next = room;
            break;
        }
    }
    // Passing null on hides every active room and raises onRoomChanged with null.
    if (next || !skipNonMatching) ActivateRoom(next);
}

void RoomController::ActivateRoom(AbstractRoom* room) {
    // Held as a Ref because deactivating the others can run code that destroys this room; then the
    // current room becomes none.
    const Engine::Ref<AbstractRoom> shown(room);
    for (AbstractRoom* other : AllRooms()) {
        if (other != room && other->isActiveRoom()) other->Deactivate();
    }
    if (shown) shown->Activate();
    SetCurrentRoom(shown.Get());
}
