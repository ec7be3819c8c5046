#pragma once
// Tolvane::AbstractAnimationStateListener and its five kinds: components on an animator's object
// that the state tellers (AnimationStateTellers.h) call, raising `onEvent` with the animator, the
// state's information and the layer index. The animator is only valid during the call.
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

namespace Tolvane {

using AnimationStateEvent = Engine::SceneEvent<Engine::Animation::Animator*, Engine::Animation::AnimatorStateInfo, int>;

class AbstractAnimationStateListener : public Engine::Behaviour {
public:
    ~AbstractAnimationStateListener() override;

    AnimationStateEvent onEvent;

    void Listen(Engine::Animation::Animator* animator, const Engine::Animation::AnimatorStateInfo& stateInfo,
                int layerIndex);

protected:
    AbstractAnimationStateListener() = default;
    AbstractAnimationStateListener(const AbstractAnimationStateListener&) = default;
};

class AnimationStateEnterListener : public AbstractAnimationStateListener {
public:
    ~AnimationStateEnterListener() override;
};
class AnimationStateExitListener : public AbstractAnimationStateListener {
public:
    ~AnimationStateExitListener() override;
};
class AnimationStateIKListener : public AbstractAnimationStateListener {
public:
    ~AnimationStateIKListener() override;
};
class AnimationStateMoveListener : public AbstractAnimationStateListener {
public:
    ~AnimationStateMoveListener() override;
};
class AnimationStateUpdateListener : public AbstractAnimationStateListener {
public:
    ~AnimationStateUpdateListener() override;
};

}  // namespace Tolvane
