#include "ui/widgets/FPS.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"

ENGINE_REFLECT(FPS) { reflect.Base<Engine::Behaviour>(); }

void FPS::OnEnable() {
    // A count that went on while hidden would mix the time away into the first figure.
    elapsed = 0.0f;
    frames = 0;
    if (!text) text = Engine::Ref<Engine::UI::Text>(sceneObject()->GetComponent<Engine::UI::Text>());
}

void FPS::Update() {
    elapsed += Engine::Time::unscaledDeltaTime();
    ++frames;
    if (elapsed < UpdateInterval) return;
    rate = static_cast<float>(frames) / elapsed;
    elapsed = 0.0f;
    frames = 0;
    if (Engine::UI::Text* label = text.Get()) label->SetText(Engine::Format("{0:0} FPS", rate));
}
