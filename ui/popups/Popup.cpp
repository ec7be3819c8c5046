#include "ui/popups/Popup.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Popup) { reflect.Base<Engine::Behaviour>(); }

void Popup::Show(bool animatedShow, const Engine::Any& withData) {
    animated = animatedShow;
    data = withData;
    shown = true;
    sceneObject()->SetActive(true);
}

void Popup::Dismiss() {
    shown = false;
    sceneObject()->SetActive(false);
}
