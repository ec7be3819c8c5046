#include "components/animation/AnimationStateRandomizer.h"

#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

void AnimationStateRandomizer::OnStateEnter(Engine::Animation::Animator& animator,
                                            const Engine::Animation::AnimatorStateInfo&, int) {
    animator.SetInteger(paramName, valueRange.Rnd());
}

// Controllers author the range as {"a": .., "b": ..}: the record needs its fields registered.
ENGINE_REFLECT(Tolvane::RangeInteger) {
    Engine::SerializeField(reflect, "a", &Tolvane::RangeInteger::a);
    Engine::SerializeField(reflect, "b", &Tolvane::RangeInteger::b);
    reflect.Factory();
}

ENGINE_REFLECT(AnimationStateRandomizer) {
    reflect.Base<Engine::Animation::StateMachineBehaviour>();
    Engine::SerializeField(reflect, "paramName", &AnimationStateRandomizer::paramName);
    Engine::SerializeField(reflect, "valueRange", &AnimationStateRandomizer::valueRange);
    reflect.Factory();
}
