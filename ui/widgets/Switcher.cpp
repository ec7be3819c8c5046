#include "ui/widgets/Switcher.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Switcher) {
    reflect.Base<Engine::Behaviour>();
    reflect.Field("bindOnEnable", &Switcher::bindOnEnable);
    reflect.Method("Switch", &Switcher::Switch);
}

void Switcher::Binder::Apply() const {
    if (Engine::SceneObject* object = target.Get()) object->SetActive(active);
    if (Engine::UI::Graphic* g = graphic.Get(); g && color) g->SetColor(*color);
}

void Switcher::Switch(bool state) {
    for (const Binder& binder : state ? onBinders : offBinders) binder.Apply();
}

void Switcher::OnEnable() {
    if (bindOnEnable) Switch(State());
}
