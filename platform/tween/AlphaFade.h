#pragma once
// Engine-internal: the body of the Fade helpers. The tween holds a Ref, not the object, so a
// target destroyed mid-fade reads as alpha 0 and takes no more writes; the object is the tween's
// target, so killing by target stops the fade.
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

namespace Engine::Tween::Detail {

// alphaOf(const T&) -> float reads the alpha; setAlpha(T&, float) writes it.
template <class T, class AlphaOf, class SetAlpha>
Tween FadeAlpha(T& object, AlphaOf alphaOf, SetAlpha setAlpha, float alpha, float duration) {
    Ref<T> ref(&object);
    Tween tween = Tweens::To<float>(
        [ref, alphaOf] { return ref ? alphaOf(*ref) : 0.0f; },
        [ref, setAlpha](const float& a) {
            if (ref) setAlpha(*ref, a);
        },
        alpha, duration);
    tween.SetTarget(&object);
    return tween;
}

// The alpha of an object's color() / SetColor(); red, green and blue are read again at each
// step, so another tween may animate them meanwhile.
template <class T>
Tween FadeColorAlpha(T& object, float alpha, float duration) {
    return FadeAlpha(
        object, [](const T& o) { return o.color().a; },
        [](T& o, float a) {
            Color c = o.color();
            c.a = a;
            o.SetColor(c);
        },
        alpha, duration);
}

}  // namespace Engine::Tween::Detail
