/*
 * Drives animators from scene components, mostly by writing named parameters. The setter and the
 * random offset share one caching lookup for their animator, the time matcher works on references
 * assigned from outside, and the state keeper sets a flag once in Awake.
 */
#include "presentation/stage/AnimatorComponents.h"

#include "foundation/scene/ObjectExtensions.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Random.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(AnimatorMaintainState) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(AnimatorParamSetter) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(paramName);
    ENGINE_METHOD(SetBool);
    ENGINE_METHOD(SetInt);
    ENGINE_METHOD(SetFloat);
}
ENGINE_REFLECT(AnimatorTimeMatcher) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(RandomAnimationOffset) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(paramName);
}

using Engine::Animation::Animator;

void AnimatorMaintainState::Awake() {
    if (Animator* a = sceneObject()->GetComponent<Animator>()) a->SetKeepAnimatorStateOnDisable(true);
}

Animator* AnimatorParamSetter::animator() { return Tolvane::ObjectExtensions::AutoGetAndCache(this, _animator); }

void AnimatorParamSetter::SetBool(bool b) {
    if (Animator* a = animator()) a->SetBool(paramName, b);
}

void AnimatorParamSetter::SetInt(int i) {
    if (Animator* a = animator()) a->SetInteger(paramName, i);
}

void AnimatorParamSetter::SetFloat(float f) {
    if (Animator* a = animator()) a->SetFloat(paramName, f);
}

void AnimatorTimeMatcher::Update() {
    if (!baseAnimator || targetAnimators.empty()) return;
    // Read once before the loop, so that all targets get the same value. A quarter into the third
    // cycle this is 2.25, not 0.25.
    const float t = baseAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    for (TargetAnimator& target : targetAnimators) {
        // An entry without an animator is skipped and the rest still follow.
        if (target.animator) target.animator->SetFloat(target.floatName, t);
    }
}

Animator* RandomAnimationOffset::animator() { return Tolvane::ObjectExtensions::AutoGetAndCache(this, _animator); }

void RandomAnimationOffset::Awake() {
    if (Animator* a = animator()) a->SetFloat(paramName, Engine::Random::value());
}
