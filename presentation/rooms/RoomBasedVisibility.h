#pragma once
// RoomBasedVisibility: shows an object only in one kind of room. When enabled: visible = the
// room's type is visibleInRoom when the object lies in a room, else visibleIfNoRoom; otherTarget
// is switched to it when set, else the component's own object.
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "presentation/rooms/AbstractRoomObject.h"
#include "presentation/rooms/RoomType.h"

class RoomBasedVisibility : public AbstractRoomObject<> {
public:
    RoomBasedVisibility() = default;
    RoomBasedVisibility(const RoomBasedVisibility& other) = default;

    ::RoomType visibleInRoom = ::RoomType::None;
    bool visibleIfNoRoom = true;
    Engine::Ref<Engine::SceneObject> otherTarget;

    void UpdateVisibility();

protected:
    void OnEnable() override { UpdateVisibility(); }
};
