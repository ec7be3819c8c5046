/*
 * Turns pointer events and the interactable settings into one visual state and tints the target
 * graphic to match. The pointer hooks and setters change a flag or setting and then call
 * RefreshState, which derives the state afresh through currentSelectionState and hands it to
 * DoStateTransition when it differs from the one last applied. Clearing appliedOnce_ forces the
 * next refresh to apply the look even if the state is the same. Update repeats the refresh because
 * canvas groups can change the answer of IsInteractable without any call here.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

Selectable::Selectable() = default;
// IEventSystemHandler is a virtual base, so the most derived class has to pass it the source
// itself. The pointer flags and the applied state are left out: a copy starts with no pointer on
// it and no look applied.
Selectable::Selectable(const Selectable& other)
    : IEventSystemHandler(other),
      Behaviour(other),
      interactable_(other.interactable_),
      transition_(other.transition_),
      colors_(other.colors_),
      targetGraphic_(other.targetGraphic_) {}
Selectable::~Selectable() = default;

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Drops a press in progress, so that switching back on with the button still held does not
    // show Pressed. pointerInside_ stays, as the pointer may well still be over the control.
    if (!value) pointerDown_ = false;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    const SceneObject* object = sceneObject();
    return !object || CanvasGroup::EffectOn(*object).interactable;
}

void Selectable::SetTransition(Transition t) {
    transition_ = t;
    RefreshState();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    appliedOnce_ = false;
    RefreshState();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    appliedOnce_ = false;
    RefreshState();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order decides: Disabled hides the pointer flags, and a press counts only while the
    // pointer is inside.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    const SelectionState state = currentSelectionState();
    if (appliedOnce_ && state == applied_) return;
    applied_ = state;
    appliedOnce_ = true;
    DoStateTransition(state);
}

void Selectable::DoStateTransition(SelectionState state) {
    Graphic* target = targetGraphic_.Get();
    if (!target || transition_ != Transition::ColorTint) return;
    Color c = colors_.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors_.normalColor; break;
        case SelectionState::Highlighted: c = colors_.highlightedColor; break;
        case SelectionState::Pressed: c = colors_.pressedColor; break;
        case SelectionState::Selected: c = colors_.selectedColor; break;
        case SelectionState::Disabled: c = colors_.disabledColor; break;
    }
    const float m = colors_.colorMultiplier;
    // The multiplier scales alpha as well: a disabled alpha of 0.502 with a multiplier of 0.5
    // gives 0.251.
    target->SetTintColor(Color(c.r * m, c.g * m, c.b * m, c.a * m));
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    Detail::EnsureUISteps();
    appliedOnce_ = false;
    RefreshState();
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    // Takes the tint off whatever the transition is; clearing appliedOnce_ below makes OnEnable
    // put the state's colour back.
    if (Graphic* target = targetGraphic_.Get()) target->SetTintColor(Color::white());
    appliedOnce_ = false;
}

void Selectable::Update() {
    // Canvas groups change without telling their controls. The state only colours what is drawn:
    // frames nobody sees leave it to the first frame drawn again, whose update comes before its
    // layout and drawing.
    if (!FrameLoop::drawn()) return;
    RefreshState();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    pointerDown_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Interactability is not asked here: a group may have been switched off during the press, and
    // the flag must still be cleared.
    if (eventData.button != PointerButton::Left) return;
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Recorded even while not interactable, so the control turns Highlighted as soon as it is
    // allowed to interact.
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    // pointerDown_ is kept, so dragging back in with the button held shows Pressed again.
    pointerInside_ = false;
    RefreshState();
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Selectable) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(interactable, SetInteractable);
}
