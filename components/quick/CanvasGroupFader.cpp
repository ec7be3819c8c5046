#include "components/quick/CanvasGroupFader.h"

#include "platform/runtime/Reflection.h"
#include "platform/tween/UiTweens.h"
#include "platform/tween/Tweens.h"

namespace Tolvane {

Engine::UI::CanvasGroup* CanvasGroupFader::TargetCanvasGroup() {
    if (!targetCanvasGroup) targetCanvasGroup = GetComponent<Engine::UI::CanvasGroup>();
    return targetCanvasGroup.Get();
}

void CanvasGroupFader::Begin() {
    Engine::UI::CanvasGroup* g = TargetCanvasGroup();
    if (!g) return;
    KillTweens();
    cachedAlpha = g->alpha();
    Engine::Tween::Tween tween = Engine::Tween::Fade(*g, toAlpha, time);
    tween.SetLoops(loops, Engine::Tween::LoopType::Restart);
    Configure(tween, delay, &onStart, &onComplete);
    TweensCreated();
}

void CanvasGroupFader::Revert() {
    KillTweens();
    if (Engine::UI::CanvasGroup* g = TargetCanvasGroup()) {
        g->SetAlpha(cachedAlpha);
    }
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::CanvasGroupFader) {
    using Tolvane::CanvasGroupFader;
    reflect.Base<Tolvane::QuickAnimBase>();
    reflect.Field("targetCanvasGroup", &CanvasGroupFader::targetCanvasGroup);
    reflect.Field("toAlpha", &CanvasGroupFader::toAlpha);
    reflect.Field("delay", &CanvasGroupFader::delay);
    reflect.Field("time", &CanvasGroupFader::time);
    reflect.Field("loops", &CanvasGroupFader::loops);
    reflect.Field("onStart", &CanvasGroupFader::onStart);
    reflect.Field("onComplete", &CanvasGroupFader::onComplete);
    reflect.Field("cachedAlpha", &CanvasGroupFader::cachedAlpha);
    reflect.Property("TargetCanvasGroup", &CanvasGroupFader::TargetCanvasGroup);
    reflect.Factory();
}
