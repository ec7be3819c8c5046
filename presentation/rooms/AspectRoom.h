#pragma once
// AspectRoom: the room of one aspect of life (Health, Career or Social). Its type is its aspect's
// number; a world change binds it to the new world's aspect of that type, whose combined speed
// node drives the room's speed.
//
// Environments: the room shows one copy of the RoomResources template of its aspect's visual
// level (past the last template, the last one), rebuilt at every world change and every
// visual-level event. A missing template logs "No environment for {0} {1}" (type, level) and
// leaves the room without environment. PreInit switches the authored environments off at once
// and destroys them at the end of the frame, so the start-up searches skip them.
//
// Celebration (a level event that changes the level while the room is shown): the environment
// comes with its news objects on and the camera moves to it in 0.35 s; the flying cash is
// cleared and paused for 2 s (scaled); the fireworks restart; the interface is blocked and one
// second later the congratulation popup opens with 90 x the world's base no-video income and a
// snapshot of the room without the panel lift. Hidden (or destroyed) before that second is up,
// the room releases its block and the popup is dropped; hidden during the cash pause, it gets its
// flying cash back when it is shown again. A level event for a hidden room swaps the
// environment and logs "Room is not active". A refresh (the same level) celebrates nothing.
//
// Camera pivot: the shown generator visual's pivot, else the environment's, else the room's.
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/AspectType.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "presentation/rooms/AbstractRoom.h"

class AspectRoomEnvironment;
class RoomResources;
class SelectedGeneratorVisual;

class AspectRoom : public AbstractRoom {
public:
    AspectRoom() = default;
    AspectRoom(const AspectRoom& other) : AbstractRoom(other), aspectType(other.aspectType) {}
    ~AspectRoom() override;

    ::AspectType aspectType = ::AspectType::Health;

    ::RoomType roomType() const override { return static_cast<::RoomType>(static_cast<int>(aspectType)); }
    ::Aspect* Aspect() const { return aspect.Get(); }
    AspectRoomEnvironment* CurrentEnvironment() const;
    ::RoomResources* RoomResources() const;
    SelectedGeneratorVisual* selectedGeneratorVisual();

    std::vector<IRoomObject*> _stableRoomObjects() override;
    RoomCameraPivot* ActiveCameraPivot() override;
    void PreInit() override;
    void DoWorldChanged(Vesk::World* world) override;
    Vesk::ParameterPtr GetDataSpeedMultParameter() override;
    void OnActivated() override;

    void ResetRoomEnvironment(bool isNewUnlock);
    void OnAspectVisualLevelChanged();
    void ShowUpgradeCongratz(float delayTime);
    void ShowUpgradeCongratz() { ShowUpgradeCongratz(1.0f); }

    // What the celebration has pending (for the interface and tests).
    bool congratzPending() const { return _congratzPending; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Engine::Routine CashPause(Engine::Ref<AspectRoom> self);
    static Engine::Routine DelayedCongratz(Engine::Ref<AspectRoom> self, float delayTime);
    void OpenCongratz();
    void ReleaseBlock();
    void Unsubscribe();

    Engine::Ref<::Aspect> aspect;
    Engine::Ref<AspectRoomEnvironment> currentEnvironment;
    Engine::Ref<SelectedGeneratorVisual> _selectedGeneratorVisual;
    int _lastVisualLevel = 0;
    bool _congratzPending = false;
    bool _cashPaused = false;
    Engine::RoutineHandle cashPause;
};
