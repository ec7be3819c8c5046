/*
 * Writes a random integer into an animator parameter on state entry, and registers the behaviour
 * and its range type so that both can be filled from data.
 */
#include "components/animation/AnimationStateRandomizer.h"

#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

void AnimationStateRandomizer::OnStateEnter(Engine::Animation::Animator& animator,
                                            const Engine::Animation::AnimatorStateInfo&, int) {
    // A range of {0, 2} gives 0, 1 or 2; the default {0, 0} always writes 0.
    animator.SetInteger(paramName, valueRange.Rnd());
}

// Controllers author the range as {"a": .., "b": ..}: the record needs its fields registered.
ENGINE_REFLECT(Tolvane::RangeInteger) {
    ENGINE_SERIALIZE_FIELD(a);
    ENGINE_SERIALIZE_FIELD(b);
    reflect.Factory();
}

ENGINE_REFLECT(AnimationStateRandomizer) {
    reflect.Base<Engine::Animation::StateMachineBehaviour>();
    ENGINE_SERIALIZE_FIELD(paramName);
    ENGINE_SERIALIZE_FIELD(valueRange);
    reflect.Factory();
}
