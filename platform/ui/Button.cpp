/*
 * Raises onClick for a left click or a direct call of Press; the active and interactable test sits
 * in Press, so both routes pass it.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

namespace Engine::UI {

Button::Button() = default;
// IEventSystemHandler is a virtual base, so this constructor has to initialise it itself.
Button::Button(const Button& other) : IEventSystemHandler(other), Selectable(other), onClick(other.onClick) {}
Button::~Button() = default;

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Button) {
    reflect.Base<Engine::UI::Selectable>();
    ENGINE_METHOD(Press);
}
