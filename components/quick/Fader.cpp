#include "components/quick/Fader.h"

#include "platform/runtime/Reflection.h"
#include "platform/tween/UiTweens.h"
#include "platform/tween/Tweens.h"

namespace Tolvane {

Engine::UI::Graphic* Fader::TargetGraphic() {
    if (!targetGraphic) targetGraphic = GetComponent<Engine::UI::Graphic>();
    return targetGraphic.Get();
}

void Fader::Begin() {
    Engine::UI::Graphic* g = TargetGraphic();
    if (!g) return;
    KillTweens();
    cachedAlpha = g->color().a;
    Engine::Tween::Tween tween = Engine::Tween::Fade(*g, toAlpha, time);
    tween.SetLoops(loops, Engine::Tween::LoopType::Restart);
    Configure(tween, delay, &onStart, &onComplete);
    TweensCreated();
}

void Fader::Revert() {
    KillTweens();
    if (Engine::UI::Graphic* g = TargetGraphic()) {
        Engine::Color c = g->color();
        c.a = cachedAlpha;
        g->SetColor(c);
    }
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Fader) {
    using Tolvane::Fader;
    reflect.Base<Tolvane::QuickAnimBase>();
    reflect.Field("targetGraphic", &Fader::targetGraphic);
    reflect.Field("toAlpha", &Fader::toAlpha);
    reflect.Field("delay", &Fader::delay);
    reflect.Field("time", &Fader::time);
    reflect.Field("loops", &Fader::loops);
    reflect.Field("onStart", &Fader::onStart);
    reflect.Field("onComplete", &Fader::onComplete);
    reflect.Field("cachedAlpha", &Fader::cachedAlpha);
    reflect.Property("TargetGraphic", &Fader::TargetGraphic);
    reflect.Factory();
}
