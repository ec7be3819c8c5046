/*
 * Builds alpha tweens for UI widgets: the getter and setter hold a Ref to the widget instead of
 * its address, so a tween that outlives the widget reads 0 and writes nothing. The widget becomes
 * the tween's target, which lets the by-target calls in Tweens find it.
 */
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

Tween Fade(UI::CanvasGroup& group, float alpha, float duration) {
    Ref<UI::CanvasGroup> ref(&group);
    Tween tween = Tweens::To<float>([ref] { return ref ? ref->alpha() : 0.0f; },
                                    [ref](const float& a) {
                                        if (ref) ref->SetAlpha(a);
                                    },
                                    alpha, duration);
    tween.SetTarget(&group);
    return tween;
}

}  // namespace Engine::Tween
