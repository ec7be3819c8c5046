/*
 * Registers the reflected types of the animation module under the single name "engine.animation".
 * The list between the markers goes with the includes between the markers above: a type added to
 * one needs its header in the other. Parts come before the types that hold them, such as events
 * and curve bindings before the clip.
 */
#include "platform/animation/AnimationRegistration.h"

// reflected headers: begin
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AvatarMask.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/animation/StateMachineBehaviour.h"
// reflected headers: end
#include "platform/runtime/Registration.h"

namespace Engine::Animation {

void RegisterAnimationModule() {
    Engine::Registration registration("engine.animation");
    // reflected types: begin
    ENGINE_REGISTER(registration, Engine::Animation::AnimationEvent);
    ENGINE_REGISTER(registration, Engine::Animation::AnimationCurveBinding);
    ENGINE_REGISTER(registration, Engine::Animation::AnimationClip);
    ENGINE_REGISTER(registration, Engine::Animation::Animator);
    ENGINE_REGISTER(registration, Engine::Animation::AvatarMask);
    ENGINE_REGISTER(registration, Engine::Animation::AnimatorControllerParameter);
    ENGINE_REGISTER(registration, Engine::Animation::AnimatorCondition);
    ENGINE_REGISTER(registration, Engine::Animation::AnimatorStateTransition);
    ENGINE_REGISTER(registration, Engine::Animation::AnimatorState);
    ENGINE_REGISTER(registration, Engine::Animation::AnimatorControllerLayer);
    ENGINE_REGISTER(registration, Engine::Animation::RuntimeAnimatorController);
    ENGINE_REGISTER(registration, Engine::Animation::AnimationClipOverride);
    ENGINE_REGISTER(registration, Engine::Animation::AnimatorOverrideController);
    // This is the base class of state behaviours; Animator::Build asks reflection for objects of
    // this base by the class name stored in a state.
    ENGINE_REGISTER(registration, Engine::Animation::StateMachineBehaviour);
    // reflected types: end
}

}  // namespace Engine::Animation
