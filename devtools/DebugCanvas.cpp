#include "devtools/DebugCanvas.h"

#include "devtools/QualityControl.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(DebugCanvas) {
    using C = DebugCanvas;
    reflect.Base<Engine::Behaviour>();
    reflect.Field("debugPanel", &C::debugPanel);
    reflect.Method("Show", &C::Show);
    reflect.Method("Hide", &C::Hide);
    reflect.Method("ToggleQuality", static_cast<void (C::*)()>(&C::ToggleQuality));
    reflect.Method("ToggleDebugPanel", &C::ToggleDebugPanel);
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
