/*
 * Sends a press up to the enclosing SkinColorPopup, which calls SetSelected back on its buttons,
 * so the tick follows the popup's selection and not the press itself.
 */
#include "ui/popups/SkinColorPopupButton.h"

#include "platform/runtime/Reflection.h"
#include "ui/popups/SkinColorPopup.h"

ENGINE_REFLECT(SkinColorPopupButton) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnPressed);
}

void SkinColorPopupButton::OnPressed() {
    if (SkinColorPopup* popup = sceneObject()->GetComponentInParent<SkinColorPopup>(true)) popup->OnSkinButtonPressed(this);
}

void SkinColorPopupButton::SetSelected(bool on) {
    if (Engine::SceneObject* shown = tick.Get()) shown->SetActive(on);
}
