#include "ui/popups/Popup.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Popup) { reflect.Base<Engine::Behaviour>(); }

void Popup::Show(bool animatedShow, const Engine::Any& withData) {
    animated = animatedShow;
    data = withData;
    shown = true;
    sceneObject()->SetActive(true);
    OnBeginShow(data, animated);
}

void Popup::Dismiss() {
    const bool wasShown = shown;
    if (wasShown) OnBeginDismiss(false, 0.0f);
    shown = false;
    sceneObject()->SetActive(false);
    if (wasShown) OnDismissed();
}

void Popup::Pause() {
    if (!shown) return;
    sceneObject()->SetActive(false);
    OnPaused();
}

void Popup::Resume() {
    if (!shown) return;
    if (sceneObject()->activeSelf()) {
        OnResumedActive();
        return;
    }
    sceneObject()->SetActive(true);
    OnResumed();
}
