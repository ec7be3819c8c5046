/*
 * Gives every state callback an empty body, so a derived behaviour overrides just the ones it
 * needs.
 */
#include "platform/animation/StateMachineBehaviour.h"

#include "platform/runtime/Reflection.h"

namespace Engine::Animation {

void StateMachineBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateMove(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateIK(Animator&, const AnimatorStateInfo&, int) {}

}  // namespace Engine::Animation

// Registered without a factory: it serves as the base that concrete behaviours name.
ENGINE_REFLECT(Engine::Animation::StateMachineBehaviour) {}
