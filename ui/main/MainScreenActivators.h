#pragma once
// Activators that show an object only while a given room or tab is on screen.
// - RoomBasedActivator: while enabled it follows the room controller's room changes (left when
//   disabled); the state is (a current room exists and is of roomType) != invert; `target` (when
//   set) is activated to the state, then onChanged(state). No universe controller, visual world,
//   room controller or current room counts as no room.
// - TabBasedActivator: the same with the tab panel's SelectedTabPointer and its TabType; no
//   panel or no selected button counts as none.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/SceneObject.h"
#include "presentation/rooms/RoomType.h"
#include "ui/main/MainGameTabs.h"

class AbstractRoom;
class RoomController;

class RoomBasedActivator : public Engine::Behaviour {
public:
    RoomBasedActivator() = default;
    RoomBasedActivator(const RoomBasedActivator& other)
        : Behaviour(other), roomType(other.roomType), invert(other.invert), target(other.target), onChanged(other.onChanged) {}
    ~RoomBasedActivator() override;

    ::RoomType roomType = ::RoomType::None;
    bool invert = false;
    Engine::Ref<Engine::SceneObject> target;
    Engine::SceneEvent<bool> onChanged;

    void Recompute();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRoomChanged(AbstractRoom*) { Recompute(); }
    void Leave();
    Engine::Ref<RoomController> followed;
};

class TabBasedActivator : public Engine::Behaviour {
public:
    TabBasedActivator() = default;
    TabBasedActivator(const TabBasedActivator& other)
        : Behaviour(other), tabType(other.tabType), invert(other.invert), target(other.target), onChanged(other.onChanged) {}
    ~TabBasedActivator() override;

    MainGameTabs::TabType tabType = MainGameTabs::TabType::None;
    bool invert = false;
    Engine::Ref<Engine::SceneObject> target;
    Engine::SceneEvent<bool> onChanged;

    void Recompute();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Leave();
    Engine::Ref<MainGameTabs> followed;
};
