#pragma once
// AnimatorSteps: the animator moves the stages repeat.
// - SetOnlyTrigger(animator, reset, set): resets every trigger of `reset`, then sets `set`, so
//   that a trigger left over from an earlier step cannot fire after the new one.
// - TweenFloat / TweenLayerWeight: writes `from` at once, then tweens to `to` over `duration`
//   (linear, game time). The tween holds the animator through a Ref and has it as its target, so
//   it dies without touching an animator that is gone. The caller scales the duration if the
//   step is a scaled one (StageTime::ScaledDuration); plain durations stay as given.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/tween/Tween.h"

namespace AnimatorSteps {

void SetOnlyTrigger(Engine::Animation::Animator* animator, std::initializer_list<std::string_view> reset,
                    std::string_view set);

Engine::Tween::Tween TweenFloat(Engine::Animation::Animator* animator, const std::string& name, float from, float to,
                                float duration);

Engine::Tween::Tween TweenLayerWeight(Engine::Animation::Animator* animator, int layer, float from, float to,
                                      float duration);

}  // namespace AnimatorSteps
