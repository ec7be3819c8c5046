#include "components/animation/AnimationStateTellers.h"

#include "platform/runtime/Reflection.h"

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
