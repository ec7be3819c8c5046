/*
 * Fades the alpha of whichever target FadeTarget supplies and can put the old alpha back. Begin
 * stops the previous fade, saves the alpha it finds and passes a new tween through Configure;
 * Revert writes the saved value. The overloads below hide whether alpha is a plain value or part
 * of a colour.
 */
#include "components/quick/AlphaFader.h"

#include "platform/tween/RenderTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/tween/Tweens.h"

namespace Tolvane {

namespace {

// The non-template overloads win over the templates for a canvas group, so color() is never asked
// of it.
float AlphaOf(const Engine::UI::CanvasGroup& group) { return group.alpha(); }
void SetAlphaOf(Engine::UI::CanvasGroup& group, float alpha) { group.SetAlpha(alpha); }

template <class Coloured>
float AlphaOf(const Coloured& target) {
    return target.color().a;
}
template <class Coloured>
void SetAlphaOf(Coloured& target, float alpha) {
    Engine::Color c = target.color();
    c.a = alpha;
    target.SetColor(c);
}

}  // namespace

template <class Target>
void AlphaFader<Target>::Begin() {
    Target* g = FadeTarget();
    if (!g) return;
    KillTweens();
    // Read before the tween exists: a fade from 0.8 to 0 must save 0.8 for Revert.
    cachedAlpha = AlphaOf(*g);
    Engine::Tween::Tween tween = Engine::Tween::Fade(*g, toAlpha, time);
    tween.SetLoops(loops, Engine::Tween::LoopType::Restart);
    Configure(tween, delay, &onStart, &onComplete);
    TweensCreated();
}

template <class Target>
void AlphaFader<Target>::Revert() {
    KillTweens();
    if (Target* g = FadeTarget()) SetAlphaOf(*g, cachedAlpha);
}

template class AlphaFader<Engine::UI::Graphic>;
template class AlphaFader<Engine::Render::SpriteRenderer>;
template class AlphaFader<Engine::UI::CanvasGroup>;

}  // namespace Tolvane
