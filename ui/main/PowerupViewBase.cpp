/*
 * Links a power-up button to its world, its room and its look. A new world swaps the power-up
 * through the virtual detach, inject and attach steps, room changes set the hidden state, and both
 * hidden state and ring value are stored here and passed to the common part.
 */
#include "ui/main/PowerupViewBase.h"

#include "platform/runtime/Reflection.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "ui/main/PowerupViewCommon.h"

ENGINE_REFLECT(PowerupViewBase) {
    reflect.Base<UIViewBase>();
    ENGINE_METHOD(OnWorldSet);
    ENGINE_METHOD(OnPressed);
    ENGINE_PROPERTY(Hidden);
}

PowerupViewCommon* PowerupViewBase::Common() {
    // An empty result is looked up again on the next call.
    if (!common) common = Engine::Ref<PowerupViewCommon>(GetComponent<PowerupViewCommon>());
    return common.Get();
}

void PowerupViewBase::SetTimeFillFactor(float value) {
    timeFillFactor = value;
    if (PowerupViewCommon* c = Common()) c->SetTimeFillFactor(value);
}

void PowerupViewBase::SetHidden(bool value) {
    hidden = value;
    if (PowerupViewCommon* c = Common()) c->SetHidden(value);
}

void PowerupViewBase::PreInit() {
    if (PowerupViewCommon* c = Common()) c->Scale(false, true);
    ::VisualWorld* visual = VisualWorld();
    RoomController* rooms = visual ? visual->rooms() : nullptr;
    if (!rooms) return;
    // Removing first lets PreInit run again without adding a second handler.
    rooms->onRoomChanged.Remove(this, "Rooms_onRoomChanged");
    rooms->onRoomChanged.Add(this, "Rooms_onRoomChanged", [this](AbstractRoom* room) { Rooms_onRoomChanged(room); });
}

void PowerupViewBase::LeaveRooms() {
    ::VisualWorld* visual = VisualWorld();
    if (RoomController* rooms = visual ? visual->rooms() : nullptr) rooms->onRoomChanged.Remove(this, "Rooms_onRoomChanged");
}

void PowerupViewBase::OnDestroy() {
    LeaveRooms();
    DetachFromPowerup();
}

void PowerupViewBase::OnWorldSet(Vesk::World*) {
    // The order matters: the old power-up is released before `powerUp` is replaced, and attaching
    // reads the new one.
    DetachFromPowerup();
    InjectPowerUp();
    AttachToPowerup();
}

void PowerupViewBase::Rooms_onRoomChanged(AbstractRoom* room) {
    // A null room hides nothing, so the button shows until a room of another type arrives.
    const bool other = specificRoomType != ::RoomType::None && room && room->roomType() != specificRoomType;
    SetHidden(other);
}

void PowerupViewBase::InjectPowerUp() { powerUp = Engine::Ref<Vesk::PowerUp>(powerUpSelector.Value()); }
