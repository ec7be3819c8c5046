/*
 * Writes animator parameters and layer weights, either at once or through tweens. Both tween
 * makers work alike: the start value goes straight to the animator, then a getter and a setter
 * that share a Ref carry it to the end value. The returned tween is the caller's to chain or stop.
 */
#include "stages/common/AnimatorSteps.h"

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace AnimatorSteps {

using Engine::Animation::Animator;

void SetOnlyTrigger(Animator* animator, std::initializer_list<std::string_view> reset, std::string_view set) {
    if (!animator) return;
    // The resets come first, so a name that is in both `reset` and `set` still ends up set.
    for (std::string_view name : reset) animator->ResetTrigger(name);
    animator->SetTrigger(set);
}

Engine::Tween::Tween TweenFloat(Animator* animator, const std::string& name, float from, float to, float duration) {
    Engine::Ref<Animator> ref(animator);
    // Written before the tween exists, because the getter reads the animator's present value and
    // not `from`. Without an animator a tween is still returned: its getter gives 0 and its setter
    // writes nothing.
    if (animator) animator->SetFloat(name, from);
    return Engine::Tween::Tweens::To<float>(
               [ref, name]() -> float {
                   Animator* live = ref.Get();
                   return live ? live->GetFloat(name) : 0.0f;
               },
               [ref, name](const float& value) {
                   if (Animator* live = ref.Get()) live->SetFloat(name, value);
               },
               to, duration)
        .SetEase(Engine::Tween::Ease::Linear)
        .SetTarget(animator);
}

Engine::Tween::Tween TweenLayerWeight(Animator* animator, int layer, float from, float to, float duration) {
    Engine::Ref<Animator> ref(animator);
    if (animator) animator->SetLayerWeight(layer, from);
    return Engine::Tween::Tweens::To<float>(
               [ref, layer]() -> float {
                   Animator* live = ref.Get();
                   return live ? live->GetLayerWeight(layer) : 0.0f;
               },
               [ref, layer](const float& value) {
                   if (Animator* live = ref.Get()) live->SetLayerWeight(layer, value);
               },
               to, duration)
        .SetEase(Engine::Tween::Ease::Linear)
        .SetTarget(animator);
}

}  // namespace AnimatorSteps
