#include "platform/tween/UiTweens.h"

#include "platform/tween/AlphaFade.h"

namespace Engine::Tween {

Tween Fade(UI::Graphic& graphic, float alpha, float duration) { return Detail::FadeColorAlpha(graphic, alpha, duration); }

Tween Fade(UI::CanvasGroup& group, float alpha, float duration) {
    return Detail::FadeAlpha(
        group, [](const UI::CanvasGroup& g) { return g.alpha(); },
        [](UI::CanvasGroup& g, float a) { g.SetAlpha(a); }, alpha, duration);
}

}  // namespace Engine::Tween
