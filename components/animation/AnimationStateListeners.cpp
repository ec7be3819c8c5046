/*
 * Implements the receiving end of animation state notifications: Listen raises the component's
 * event with the arguments it was given. The five kinds add no behaviour; their distinct types are
 * what lets a teller look up the one meant for its notification.
 */
#include "components/animation/AnimationStateListeners.h"

#include "platform/runtime/Reflection.h"

namespace Tolvane {

AbstractAnimationStateListener::~AbstractAnimationStateListener() = default;
AnimationStateEnterListener::~AnimationStateEnterListener() = default;
AnimationStateExitListener::~AnimationStateExitListener() = default;
AnimationStateIKListener::~AnimationStateIKListener() = default;
AnimationStateMoveListener::~AnimationStateMoveListener() = default;
AnimationStateUpdateListener::~AnimationStateUpdateListener() = default;

// The animator and state information are passed straight through and nothing is kept after the
// call.
void AbstractAnimationStateListener::Listen(Engine::Animation::Animator* animator,
                                            const Engine::Animation::AnimatorStateInfo& stateInfo, int layerIndex) {
    onEvent.Invoke(animator, stateInfo, layerIndex);
}

}  // namespace Tolvane

// No factory here: the constructors are protected, so only the derived kinds can be created.
ENGINE_REFLECT(Tolvane::AbstractAnimationStateListener) {
    using Tolvane::AbstractAnimationStateListener;
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(onEvent);
    Engine::SceneMethod<&AbstractAnimationStateListener::Listen>(reflect, "Listen");
}

// Each kind names the abstract listener as its base, which is where onEvent and Listen are
// registered.
#define TOLVANE_LISTENER(T)                                \
    ENGINE_REFLECT(Tolvane::T) {                           \
        reflect.Base<Tolvane::AbstractAnimationStateListener>(); \
        reflect.Factory();                                 \
    }
TOLVANE_LISTENER(AnimationStateEnterListener)
TOLVANE_LISTENER(AnimationStateExitListener)
TOLVANE_LISTENER(AnimationStateIKListener)
TOLVANE_LISTENER(AnimationStateMoveListener)
TOLVANE_LISTENER(AnimationStateUpdateListener)
#undef TOLVANE_LISTENER
