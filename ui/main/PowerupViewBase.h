#pragma once
// PowerupViewBase: a round power-up button of the main screen's HUD (an offer button or a timer
// badge), a view of the views controller. Its look (scaling in and out, hiding in other rooms,
// the ring) is the PowerupViewCommon on the same object.
// - PreInit: scaled to 0 at once; follows the visual world's room changes (Rooms_onRoomChanged:
//   hidden while a room of another type than specificRoomType shows; None shows everywhere).
// - OnWorldSet(world) (bound to a world listener): DetachFromPowerup, InjectPowerUp (the
//   selector's power-up of the current world), AttachToPowerup.
// - TimeFillFactor and Hidden are handed on to the common part.
// Main thread only.
#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpSelector.h"
#include "platform/core/Ref.h"
#include "presentation/rooms/RoomType.h"
#include "ui/main/IUIViewBase.h"

namespace Vesk {
class World;
}
class AbstractRoom;
class PowerupViewCommon;

class PowerupViewBase : public UIViewBase {
public:
    Vesk::PowerUpSelector powerUpSelector;
    ::RoomType specificRoomType = ::RoomType::None;

    Vesk::PowerUp* PowerUp() const { return powerUp.Get(); }
    PowerupViewCommon* Common();
    float TimeFillFactor() const { return timeFillFactor; }
    void SetTimeFillFactor(float value);
    bool Hidden() const { return hidden; }
    void SetHidden(bool value);

    void PreInit() override;
    void OnWorldSet(Vesk::World* world);
    virtual void Rooms_onRoomChanged(AbstractRoom* room);
    virtual void InjectPowerUp();
    virtual void DetachFromPowerup() {}
    virtual void AttachToPowerup() {}
    virtual void OnPressed() {}

protected:
    PowerupViewBase() = default;
    PowerupViewBase(const PowerupViewBase& other)
        : UIViewBase(other), powerUpSelector(other.powerUpSelector), specificRoomType(other.specificRoomType) {}
    void OnDestroy() override;

    Engine::Ref<Vesk::PowerUp> powerUp;

private:
    void LeaveRooms();

    Engine::Ref<PowerupViewCommon> common;
    float timeFillFactor = 1.0f;
    bool hidden = false;
};
