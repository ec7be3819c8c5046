#include "components/quick/SpriteFader.h"

#include "platform/runtime/Reflection.h"
#include "platform/tween/RenderTweens.h"
#include "platform/tween/Tweens.h"

namespace Tolvane {

Engine::Render::SpriteRenderer* SpriteFader::TargetSprite() {
    if (!targetSprite) targetSprite = GetComponent<Engine::Render::SpriteRenderer>();
    return targetSprite.Get();
}

void SpriteFader::Begin() {
    Engine::Render::SpriteRenderer* g = TargetSprite();
    if (!g) return;
    KillTweens();
    cachedAlpha = g->color().a;
    Engine::Tween::Tween tween = Engine::Tween::Fade(*g, toAlpha, time);
    tween.SetLoops(loops, Engine::Tween::LoopType::Restart);
    Configure(tween, delay, &onStart, &onComplete);
    TweensCreated();
}

void SpriteFader::Revert() {
    KillTweens();
    if (Engine::Render::SpriteRenderer* g = TargetSprite()) {
        Engine::Color c = g->color();
        c.a = cachedAlpha;
        g->SetColor(c);
    }
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::SpriteFader) {
    using Tolvane::SpriteFader;
    reflect.Base<Tolvane::QuickAnimBase>();
    reflect.Field("targetSprite", &SpriteFader::targetSprite);
    reflect.Field("toAlpha", &SpriteFader::toAlpha);
    reflect.Field("delay", &SpriteFader::delay);
    reflect.Field("time", &SpriteFader::time);
    reflect.Field("loops", &SpriteFader::loops);
    reflect.Field("onStart", &SpriteFader::onStart);
    reflect.Field("onComplete", &SpriteFader::onComplete);
    reflect.Field("cachedAlpha", &SpriteFader::cachedAlpha);
    reflect.Property("TargetSprite", &SpriteFader::TargetSprite);
    reflect.Factory();
}
