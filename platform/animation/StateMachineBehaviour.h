#pragma once
// StateMachineBehaviour: an object attached to an animator state and told about that state.
//
// The animator makes one instance per attached state and per animator (a behaviour may keep
// per-animator data). Classes are registered in the reflection registry with a factory and the
// base StateMachineBehaviour, so that controllers can name them:
//
//     ENGINE_REFLECT(Tolvane::AnimationStateEnterTeller) {
//         reflect.Base<Engine::Animation::StateMachineBehaviour>();
//         reflect.Factory();
//     }
//
// Calls, each with the animator, the state's information and the layer index:
// - OnStateEnter when the state starts (a cut, or the beginning of a cross-fade into it);
// - OnStateUpdate once per animator update while the state is current or fading in, followed by
//   OnStateMove and OnStateIK (this engine computes no root motion or inverse kinematics: the
//   calls only keep their place in the order);
// - OnStateExit when the state ends (a cut, or the end of a cross-fade out of it).
// An exception thrown by a call is logged and ends only that call.
namespace Engine::Animation {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateMove(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateIK(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
};

}  // namespace Engine::Animation
