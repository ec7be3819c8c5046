/*
 * Builds a sprite's alpha tween from a getter and a setter that share a Ref and test it at each
 * call, so neither touches a renderer that is gone.
 */
#include "platform/tween/RenderTweens.h"

#include "platform/tween/Tweens.h"

namespace Engine::Tween {

Tween Fade(Render::SpriteRenderer& renderer, float alpha, float duration) {
    Ref<Render::SpriteRenderer> ref(&renderer);
    Tween tween = Tweens::To<float>(
        [ref] { return ref ? ref->color().a : 0.0f; },
        [ref](const float& a) {
            if (!ref) return;
            Color c = ref->color();
            c.a = a;
            ref->SetColor(c);
        },
        alpha, duration);
    tween.SetTarget(&renderer);
    return tween;
}

}  // namespace Engine::Tween
