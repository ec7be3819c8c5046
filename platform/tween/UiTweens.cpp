#include "platform/tween/UiTweens.h"

#include "platform/tween/Tweens.h"

namespace Engine::Tween {

Tween Fade(UI::Graphic& graphic, float alpha, float duration) {
    Ref<UI::Graphic> ref(&graphic);
    Tween tween = Tweens::To<float>(
        [ref] { return ref ? ref->color().a : 0.0f; },
        [ref](const float& a) {
            if (!ref) return;
            Color c = ref->color();
            c.a = a;
            ref->SetColor(c);
        },
        alpha, duration);
    tween.SetTarget(&graphic);
    return tween;
}

}  // namespace Engine::Tween
