/*
 * Ties a tab button to the object it stands for in the current world and mirrors that object's
 * state. OnWorldChanged leaves the old target, picks the new one by TabType, subscribes to it and
 * refreshes icons, selection state and dot. Later changes arrive through the two target callbacks,
 * and selection arrives through SetSelected. The target is held as a plain engine object and cast
 * to ITabPointerTarget on use.
 */
#include "ui/main/MainGameTabPointer.h"

#include "economy/items/Aspect.h"
#include "economy/items/AspectType.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/LivingLife.h"
#include "economy/world/World.h"
#include "platform/runtime/Reflection.h"
#include "ui/main/MainScreenSounds.h"

ENGINE_REFLECT(MainGameTabPointer) {
    reflect.Base<TabPointer>();
    ENGINE_METHOD(RequestSelect);
    ENGINE_METHOD(OnWorldChanged);
}

namespace {
// Adding and removing both build the callback here, so that the two bindings match.
ITabPointerTarget::Callback StateHandler(MainGameTabPointer* self) {
    return ITabPointerTarget::Callback::Bind<&MainGameTabPointer::UpdateState>(self);
}
ITabPointerTarget::Callback NotiHandler(MainGameTabPointer* self) {
    return ITabPointerTarget::Callback::Bind<&MainGameTabPointer::UpdateNoti>(self);
}
}  // namespace

// The target is left out: a copy starts without one and without listeners until its own
// OnWorldChanged.
MainGameTabPointer::MainGameTabPointer(const MainGameTabPointer& other)
    : TabPointer(other),
      offState(other.offState),
      onState(other.onState),
      lockedState(other.lockedState),
      iconOn(other.iconOn),
      iconOff(other.iconOff),
      noti(other.noti),
      TabType(other.TabType) {}

MainGameTabPointer::~MainGameTabPointer() { LeaveTarget(); }

void MainGameTabPointer::OnDestroy() { LeaveTarget(); }

ITabPointerTarget* MainGameTabPointer::Target() const { return dynamic_cast<ITabPointerTarget*>(target.Get()); }

// A button without a target counts as unlocked.
bool MainGameTabPointer::IsUnlocked() const {
    ITabPointerTarget* t = Target();
    return !t || t->IsTargetUnlocked();
}

void MainGameTabPointer::RequestSelect() {
    TabPointer::RequestSelect();
    MainScreenSounds::Button();
}

void MainGameTabPointer::SetSelected(bool selected) {
    TabPointer::SetSelected(selected);
    UpdateState();
}

void MainGameTabPointer::LeaveTarget() {
    if (ITabPointerTarget* old = Target()) {
        old->RemoveTargetChangeListener(StateHandler(this));
        old->RemoveTargetNotifyListener(NotiHandler(this));
    }
    target = {};
}

void MainGameTabPointer::OnWorldChanged(Vesk::World* world) {
    // A button without a type returns before LeaveTarget, so its state is left untouched.
    if (TabType == MainGameTabs::TabType::None) return;
    LeaveTarget();
    Engine::Object* next = nullptr;
    if (world) {
        if (TabType == MainGameTabs::TabType::Living) next = world->LivingLife();
        else if (TabType == MainGameTabs::TabType::Upgrade) next = world->BoosterManager();
        else next = world->GetAspect(static_cast<AspectType>(TabType));
    }
    // With a null world the target becomes empty; the refresh below still runs and hides the dot.
    target = Engine::Ref<Engine::Object>(next);
    if (ITabPointerTarget* t = Target()) {
        t->RemoveTargetChangeListener(StateHandler(this));
        t->AddTargetChangeListener(StateHandler(this));
        t->RemoveTargetNotifyListener(NotiHandler(this));
        t->AddTargetNotifyListener(NotiHandler(this));
    }
    InitVisual();
    UpdateState();
    UpdateNoti();
}

void MainGameTabPointer::InitVisual() {
    ITabPointerTarget* t = Target();
    if (!t) return;
    // Content without pictures keeps the template's icons.
    if (Engine::UI::Image* on = iconOn.Get(); on && !t->IconOn().empty()) on->SetSprite(t->IconOn().name);
    if (Engine::UI::Image* off = iconOff.Get(); off && !t->IconOff().empty()) off->SetSprite(t->IconOff().name);
}

void MainGameTabPointer::UpdateState() {
    // The locked picture is switched off whatever the target says; isSelected alone chooses
    // between the other two.
    if (Engine::SceneObject* locked = lockedState.Get()) locked->SetActive(false);
    if (Engine::SceneObject* off = offState.Get()) off->SetActive(!isSelected);
    if (Engine::SceneObject* on = onState.Get()) on->SetActive(isSelected);
    UpdateNoti();
}

void MainGameTabPointer::UpdateNoti() {
    ITabPointerTarget* t = Target();
    if (Engine::SceneObject* dot = noti.Get()) dot->SetActive(t && t->ShouldTargetBeNotified());
}
