#include "ui/main/CommonUI.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(CommonUI) {
    reflect.Base<Engine::Behaviour>();
    reflect.Field("congratzFirework", &CommonUI::congratzFirework);
    reflect.Method("SpawnCongratzFireworks", &CommonUI::SpawnCongratzFireworks);
}

void CommonUI::SpawnCongratzFireworks() {
    Engine::SceneObject* fireworks = congratzFirework.Get();
    if (!fireworks) return;
    fireworks->SetActive(false);
    fireworks->SetActive(true);
}

void CommonUI::Start() {
    if (Engine::SceneObject* fireworks = congratzFirework.Get()) fireworks->SetActive(false);
}

void CommonUI::OnDisable() {
    if (Engine::SceneObject* fireworks = congratzFirework.Get()) fireworks->SetActive(false);
}
