#pragma once
// Tolvane::AbstractAnimationStateTeller<T> and its five tellers: state-machine behaviours that pass
// one notification of their state to the listener of kind T on the animator's own object.
//
// GetReceiver(animator): the listener remembered for that animator while it still exists, else a
// fresh look-up on the animator's object (not its children), remembered even when none is found;
// so a listener added or replaced later is found at the next notification. The table (one per
// listener kind, for the whole process) is keyed by the animator's instance id, which is never
// reused: an entry of a destroyed animator can never answer for a new one. Entries are not pruned.
#include <unordered_map>

#include "components/animation/AnimationStateListeners.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace Tolvane {

template <class T>
class AbstractAnimationStateTeller : public Engine::Animation::StateMachineBehaviour {
public:
    static inline std::unordered_map<Engine::InstanceId, Engine::Ref<T>> _dict;

    T* GetReceiver(Engine::Animation::Animator& animator) {
        const Engine::InstanceId key = animator.GetInstanceID();
        auto found = _dict.find(key);
        if (found != _dict.end() && found->second) return found->second.Get();
        T* listener = animator.GetComponent<T>();
        _dict[key] = Engine::Ref<T>(listener);
        return listener;
    }

    void Tell(Engine::Animation::Animator& animator, const Engine::Animation::AnimatorStateInfo& stateInfo,
              int layerIndex) {
        if (T* listener = GetReceiver(animator)) listener->Listen(&animator, stateInfo, layerIndex);
    }
};

// The notifications are defined in the .cpp, next to the registrations that controllers need.
class AnimationStateEnterTeller : public AbstractAnimationStateTeller<AnimationStateEnterListener> {
public:
    void OnStateEnter(Engine::Animation::Animator& a, const Engine::Animation::AnimatorStateInfo& s, int l) override;
};

class AnimationStateExitTeller : public AbstractAnimationStateTeller<AnimationStateExitListener> {
public:
    void OnStateExit(Engine::Animation::Animator& a, const Engine::Animation::AnimatorStateInfo& s, int l) override;
};

class AnimationStateIKTeller : public AbstractAnimationStateTeller<AnimationStateIKListener> {
public:
    void OnStateIK(Engine::Animation::Animator& a, const Engine::Animation::AnimatorStateInfo& s, int l) override;
};

class AnimationStateMoveTeller : public AbstractAnimationStateTeller<AnimationStateMoveListener> {
public:
    void OnStateMove(Engine::Animation::Animator& a, const Engine::Animation::AnimatorStateInfo& s, int l) override;
};

class AnimationStateUpdateTeller : public AbstractAnimationStateTeller<AnimationStateUpdateListener> {
public:
    void OnStateUpdate(Engine::Animation::Animator& a, const Engine::Animation::AnimatorStateInfo& s, int l) override;
};

// Defined next to the tellers' registrations: a call from the code that builds their controllers
// keeps those registrations in a static link, where an unused teller object would be optimised away.
void LinkAnimationStateTellers();

}  // namespace Tolvane
