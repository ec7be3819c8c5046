/*
 * A toggle's state changes along two paths. Its setters and clicks go through Set, which applies
 * the group's rule, stores the value, tells the group, updates the graphic and raises the event.
 * The group writes the other members' state directly, so that rule does not stop one toggle from
 * replacing another. Membership follows activity: enabling registers a toggle and disabling
 * removes it.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

namespace Engine::UI {

Toggle::Toggle() = default;
// IEventSystemHandler is a virtual base, so this class has to copy it itself. The copy refers to
// the same group and graphic, but enters the group's list only once it is enabled or SetGroup is
// called on it.
Toggle::Toggle(const Toggle& other)
    : IEventSystemHandler(other),
      Selectable(other),
      onValueChanged(other.onValueChanged),
      isOn_(other.isOn_),
      group_(other.group_),
      graphic_(other.graphic_) {}
Toggle::~Toggle() = default;

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last one on stays on unless the group allows none.
        if (!value && !g->allowSwitchOff()) {
            bool otherOn = false;
            for (Toggle* t : g->ActiveToggles()) otherOn = otherOn || t != this;
            if (!otherOn) return;
        }
    }
    // Stored before the group is told, so handlers of the toggles being turned off already see
    // this one on. With A on and B clicked, A raises false first, then B raises true.
    isOn_ = value;
    if (g && value && g->isActiveAndEnabled() && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) g->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

ToggleGroup::ToggleGroup() = default;
// The member list is not copied: the new group starts empty and toggles register themselves.
ToggleGroup::ToggleGroup(const ToggleGroup& other) : Behaviour(other), allowSwitchOff_(other.allowSwitchOff_) {}
ToggleGroup::~ToggleGroup() = default;

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    const Ref<Toggle> ref(toggle);
    // A repeated registration is ignored, so SetGroup and OnEnable may both ask for it.
    if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) toggles_.push_back(ref);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    const Ref<Toggle> ref(toggle);
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), ref), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Iterates over a copy, because a handler may register or unregister toggles and so invalidate
    // iterators into toggles_.
    const std::vector<Ref<Toggle>> snapshot = toggles_;
    for (const Ref<Toggle>& ref : snapshot) {
        Toggle* t = ref.Get();
        if (!t || t == toggle || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> result;
    for (const Ref<Toggle>& ref : toggles_) {
        if (Toggle* t = ref.Get(); t && t->isOn()) result.push_back(t);
    }
    return result;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Switching off is allowed during the loop; otherwise Set would refuse to turn off the last
    // toggle still on.
    const bool old = allowSwitchOff_;
    allowSwitchOff_ = true;
    for (Toggle* t : ActiveToggles()) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff_ = old;
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Toggle) {
    reflect.Base<Engine::UI::Selectable>();
    ENGINE_PROPERTY(isOn, SetIsOn);
}

ENGINE_REFLECT(Engine::UI::ToggleGroup) {
    reflect.Base<Engine::Behaviour>();
}
