#pragma once
// AbstractRoom: the base of the visual world's rooms (the three aspect rooms and the living
// room). The room controller shows one room at a time; the room carries its camera rig, its
// camera pivots, its stage scenes and its room objects below its own object.
//
// Speed: SpeedMultParameter ("CombinedSpeed", a bridge of default 1) mirrors the economy's speed
// node of the current world for this room (GetDataSpeedMultParameter). On every change the room
// derives AnimSpeed (= the speed) and FlyingCashFreq (2 while the speed is above 1, else 1), each
// written only when its value changes, so their Changed events mean a real change.
//
// PreInit (the concrete rooms call it first): the room's object is switched off; the root camera
// pivot is its first RoomCameraPivot whose parent is the room's own transform; the room camera is
// copied as the inert pose template "<camera name>_originClone" (the authored pose), and the
// camera is sent there at once; the room follows SpeedMultParameter; flying cash may spawn.
// A room without a room camera logs "No room camera in {0}" and skips the copy and the pose; the
// rest of PreInit runs.
//
// OnWorldChanged(world), in this order: PreWorldChanged on the static room objects,
// DoWorldChanged (the concrete room rebinds), SpeedMultParameter's source = the new world's node,
// the speed recomputed, PostWorldChanged on the static room objects.
//
// Activate() / Deactivate() (virtual): when the state changes, isActiveRoom follows and
// OnActivated (object on, then OnRoomActivated on the stable room objects) or OnDeactivated
// (object off first, then OnRoomDeactivated) runs.
//
// Camera poses: TryActivateRCTemplate(rct, instant) moves the room camera to a template it is not
// already at, passing OnCameraModifying and OnCameraModified as the move's start and end steps;
// PostCameraSwitching(t, instant) picks the first template at or below t (the room when none),
// other than the authored one, else the authored one.
//
// Searches below the room (camera, root pivot, static objects) work while the room is off and
// skip objects that are themselves switched off. Main thread only.
#include <memory>
#include <vector>

#include "economy/parameters/BridgeParameter.h"
#include "economy/parameters/IParameter.h"
#include "economy/parameters/ParameterSelector.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"
#include "presentation/rooms/RoomType.h"
#include "presentation/world/IRoomObject.h"

namespace Vesk {
class World;
}
namespace Engine {
class Transform;
}
class RoomController;
class RoomCamera;
class RoomCameraPivot;
class RoomCameraTemplate;

class AbstractRoom : public Engine::Behaviour {
public:
    ~AbstractRoom() override;

    Vesk::ParameterSelector flyingCashIncomeParamSelect;
    Vesk::ParameterPtr FlyingCashIncomeParameter() const { return flyingCashIncomeParamSelect.Parameter(); }

    bool isActiveRoom() const { return activeRoom; }
    bool shouldSpawnFlyingCash() const { return spawnFlyingCash; }
    void SetShouldSpawnFlyingCash(bool value) { spawnFlyingCash = value; }

    const std::shared_ptr<Vesk::BridgeParameter>& SpeedMultParameter() const { return speedMultParameter; }
    const Vesk::ParameterPtr& AnimSpeedParameter() const { return animSpeedParameter; }
    const Vesk::ParameterPtr& FlyingCashFreqParameter() const { return flyingCashFreqParameter; }

    Engine::Event<> OnCameraModifying;
    Engine::Event<> OnCameraModified;

    virtual ::RoomType roomType() const = 0;
    virtual RoomController* Controller();
    virtual std::vector<IRoomObject*> _stableRoomObjects();
    virtual RoomCameraPivot* ActiveCameraPivot();
    virtual void PreInit();
    virtual void DoWorldChanged(Vesk::World* world) { (void)world; }
    virtual void Activate();
    virtual void Deactivate();
    virtual void OnActivated();
    virtual void OnDeactivated();
    // The current world's speed node of this room; none leaves the bridge at its default of 1.
    virtual Vesk::ParameterPtr GetDataSpeedMultParameter() { return nullptr; }

    void OnWorldChanged(Vesk::World* world);
    void PreCameraSwitching() {}
    void PostCameraSwitching(Engine::Transform* transformToCheckForTemplate, bool instant);
    void TryActivateRCTemplate(RoomCameraTemplate* rct, bool instant);
    void ResetSpeedMultParameter();
    void OnSpeedMultParamChanged();

    RoomCamera* roomCamera();
    std::vector<IStaticRoomObject*> staticRoomObjects();
    std::vector<IRoomObject*> StableRoomObjects();
    RoomCameraPivot* rootCameraPivot() const;
    RoomCameraTemplate* originalRCTemplate() const;
    RoomCameraTemplate* activatedRCTemplate() const;

protected:
    AbstractRoom();
    AbstractRoom(const AbstractRoom& other);

    void OnDestroy() override;

private:
    void OnSpeedSourceChanged(Vesk::IParameter& node);

    bool activeRoom = false;
    bool spawnFlyingCash = false;
    std::shared_ptr<Vesk::BridgeParameter> speedMultParameter;
    Vesk::ParameterPtr animSpeedParameter;
    Vesk::ParameterPtr flyingCashFreqParameter;
    Engine::Ref<RoomController> _controller;
    Engine::Ref<RoomCamera> _roomCamera;
    Engine::Ref<RoomCameraTemplate> _originalRCTemplate;
    Engine::Ref<RoomCameraTemplate> _activatedRCTemplate;
    std::vector<Engine::Ref<Engine::Component>> _staticRoomObjects;
    bool staticObjectsFound = false;
    Engine::Ref<RoomCameraPivot> _rootCameraPivot;
};
