/*
 * Keeps a single developer canvas alive across scenes and switches it and its quality panel on and
 * off.
 */
#include "devtools/DebugCanvas.h"

#include "devtools/QualityControl.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(DebugCanvas) {
    using C = DebugCanvas;
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(debugPanel);
    ENGINE_METHOD(Show);
    ENGINE_METHOD(Hide);
    // The cast picks the overload without arguments, so binding by name is unambiguous.
    reflect.Method("ToggleQuality", static_cast<void (C::*)()>(&C::ToggleQuality));
    ENGINE_METHOD(ToggleDebugPanel);
}

void DebugCanvas::Awake() {
    if (instance && instance.Get() != this) {
        Destroy(sceneObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(sceneObject());
}

void DebugCanvas::OnDestroy() {
    // A duplicate destroyed in Awake also comes through here; the check stops it from clearing the
    // surviving instance.
    if (instance.Get() == this) instance = Engine::Ref<DebugCanvas>();
}

void DebugCanvas::Show() { sceneObject()->SetActive(true); }
void DebugCanvas::Hide() { sceneObject()->SetActive(false); }

void DebugCanvas::ToggleQuality() {
    if (QualityControl* panel = GetComponentInChildren<QualityControl>(true)) {
        Engine::SceneObject* object = panel->sceneObject();
        object->SetActive(!object->activeSelf());
    }
}

void DebugCanvas::ToggleQuality(const std::string&) { ToggleQuality(); }
