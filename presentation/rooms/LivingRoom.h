#pragma once
// LivingRoom: the player's home. A world change binds it to the new world's living life; the
// world's combined speed node drives the room's speed.
//
// Environments: the active living environment's template (RoomResources) is copied once and
// kept, then only switched on and off as the active environment changes (the other world's too);
// a new copy tells its furniture objects it was created. A missing template logs "No environment
// for {0} {1}" (type, environment) and leaves the room without environment. PreInit switches the
// authored environments off at once and destroys them at the end of the frame.
#include <vector>

#include "economy/items/LivingLife.h"
#include "platform/core/Ref.h"
#include "presentation/rooms/AbstractRoom.h"

class LivingRoomEnvironment;
class RoomResources;

class LivingRoom : public AbstractRoom {
public:
    LivingRoom() = default;
    LivingRoom(const LivingRoom& other) : AbstractRoom(other) {}
    ~LivingRoom() override;

    ::RoomType roomType() const override { return ::RoomType::Living; }
    ::LivingLife* LivingLife() const { return livingLife.Get(); }
    Vesk::World* World() const;
    LivingRoomEnvironment* CurrentEnvironment() const;
    ::RoomResources* RoomResources() const;
    const std::vector<Engine::Ref<LivingRoomEnvironment>>& instantiatedEnvironments() const {
        return _instantiatedEnvironments;
    }

    std::vector<IRoomObject*> _stableRoomObjects() override;
    RoomCameraPivot* ActiveCameraPivot() override;
    void PreInit() override;
    void DoWorldChanged(Vesk::World* world) override;
    Vesk::ParameterPtr GetDataSpeedMultParameter() override;

    void ResetRoomEnvironment();

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();

    Engine::Ref<::LivingLife> livingLife;
    Engine::Ref<Vesk::World> world;
    Engine::Ref<LivingRoomEnvironment> currentEnvironment;
    std::vector<Engine::Ref<LivingRoomEnvironment>> _instantiatedEnvironments;
};
