/*
 * Gives each teller the one state callback it overrides and registers the five types for creation.
 * Each callback goes to the shared Tell, which finds the listener on the animator's object and
 * calls it, or does nothing when there is none.
 */
#include "components/animation/AnimationStateTellers.h"

#include "platform/runtime/Reflection.h"

namespace Tolvane {

using Engine::Animation::Animator;
using Engine::Animation::AnimatorStateInfo;

void AnimationStateEnterTeller::OnStateEnter(Animator& a, const AnimatorStateInfo& s, int l) { Tell(a, s, l); }
void AnimationStateExitTeller::OnStateExit(Animator& a, const AnimatorStateInfo& s, int l) { Tell(a, s, l); }
void AnimationStateIKTeller::OnStateIK(Animator& a, const AnimatorStateInfo& s, int l) { Tell(a, s, l); }
void AnimationStateMoveTeller::OnStateMove(Animator& a, const AnimatorStateInfo& s, int l) { Tell(a, s, l); }
void AnimationStateUpdateTeller::OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int l) { Tell(a, s, l); }

// Empty on purpose: being called is enough to make the linker take in this object file with its
// registrations.
void LinkAnimationStateTellers() {}

}  // namespace Tolvane

// The base named here is StateMachineBehaviour, as the class template between it and the tellers
// has no registration of its own.
#define TOLVANE_TELLER(T)                                           \
    ENGINE_REFLECT(Tolvane::T) {                                    \
        reflect.Base<Engine::Animation::StateMachineBehaviour>();   \
        reflect.Factory();                                          \
    }
TOLVANE_TELLER(AnimationStateEnterTeller)
TOLVANE_TELLER(AnimationStateExitTeller)
TOLVANE_TELLER(AnimationStateIKTeller)
TOLVANE_TELLER(AnimationStateMoveTeller)
TOLVANE_TELLER(AnimationStateUpdateTeller)
#undef TOLVANE_TELLER
