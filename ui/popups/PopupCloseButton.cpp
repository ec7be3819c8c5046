#include "ui/popups/PopupCloseButton.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "ui/popups/Popup.h"

ENGINE_REFLECT(PopupCloseButton) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Close);
}

// Out of line, so that every program building a close button links this registration.
PopupCloseButton::PopupCloseButton() = default;
PopupCloseButton::PopupCloseButton(const PopupCloseButton& other) = default;

void PopupCloseButton::Close() {
    if (Popup* popup = sceneObject()->GetComponentInParent<Popup>(true)) popup->OnCloseButtonClicked();
}
