/*
 * Switches a target object on or off by the current room or the selected tab. Both activators run
 * the same cycle: enabling subscribes to the change event and recomputes at once, each event
 * recomputes again, and disabling or destruction unsubscribes. Recompute looks the state up afresh
 * through the current universe controller, while `followed` remembers the object subscribed to, so
 * the handler is removed from that same object even if the controller has changed since.
 */
#include "ui/main/MainScreenActivators.h"

#include "economy/world/UniverseController.h"
#include "platform/runtime/Reflection.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "ui/main/MainGameTabPointer.h"
#include "ui/main/UIViewsController.h"

ENGINE_REFLECT(RoomBasedActivator) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(invert);
    ENGINE_FIELD(target);
    ENGINE_METHOD(Recompute);
}
ENGINE_REFLECT(TabBasedActivator) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(invert);
    ENGINE_FIELD(target);
    ENGINE_METHOD(Recompute);
}

namespace {
RoomController* Rooms() {
    UniverseController* controller = UniverseController::Current();
    VisualWorld* visual = controller ? controller->visualWorld() : nullptr;
    return visual ? visual->rooms() : nullptr;
}

MainGameTabs* Panel() {
    UniverseController* controller = UniverseController::Current();
    UIViewsController* views = controller ? controller->uiViewsController() : nullptr;
    return views ? views->mainGameTabs() : nullptr;
}

// The object is switched before listeners are told, and they are told on each call, also when the
// state is unchanged or no target is set.
void Apply(const Engine::Ref<Engine::SceneObject>& target, Engine::SceneEvent<bool>& onChanged, bool state) {
    if (Engine::SceneObject* object = target.Get()) object->SetActive(state);
    onChanged.Invoke(state);
}
}  // namespace

RoomBasedActivator::~RoomBasedActivator() { Leave(); }

void RoomBasedActivator::Leave() {
    if (RoomController* rooms = followed.Get()) rooms->onRoomChanged.Remove<&RoomBasedActivator::OnRoomChanged>(this);
    followed = {};
}

void RoomBasedActivator::OnEnable() {
    // Dropping an earlier subscription first keeps a repeated enable from leaving two handlers
    // behind.
    Leave();
    if (RoomController* rooms = Rooms()) {
        rooms->onRoomChanged.Add<&RoomBasedActivator::OnRoomChanged>(this);
        followed = Engine::Ref<RoomController>(rooms);
    }
    Recompute();
}

void RoomBasedActivator::OnDisable() { Leave(); }

void RoomBasedActivator::Recompute() {
    RoomController* rooms = Rooms();
    AbstractRoom* room = rooms ? rooms->CurrentRoom() : nullptr;
    // With no room the bracket is false, so invert = true gives true and the target is shown.
    const bool state = (room && room->roomType() == roomType) != invert;
    Apply(target, onChanged, state);
}

TabBasedActivator::~TabBasedActivator() { Leave(); }

void TabBasedActivator::Leave() {
    if (MainGameTabs* panel = followed.Get()) panel->SelectedTabPointer.OnValueChanged.Remove<&TabBasedActivator::Recompute>(this);
    followed = {};
}

void TabBasedActivator::OnEnable() {
    Leave();
    if (MainGameTabs* panel = Panel()) {
        panel->SelectedTabPointer.OnValueChanged.Add<&TabBasedActivator::Recompute>(this);
        followed = Engine::Ref<MainGameTabs>(panel);
    }
    // Runs even when no panel was found, so the target still gets its "no tab" state.
    Recompute();
}

void TabBasedActivator::OnDisable() { Leave(); }

void TabBasedActivator::Recompute() {
    MainGameTabs* panel = Panel();
    MainGameTabPointer* pointer = panel ? panel->SelectedPointer() : nullptr;
    const bool state = (pointer && pointer->TabType == tabType) != invert;
    Apply(target, onChanged, state);
}
