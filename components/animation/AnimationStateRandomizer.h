#pragma once
// AnimationStateRandomizer: a state-machine behaviour that, whenever its state is entered, sets
// the animator's integer parameter `paramName` to a uniform draw from `valueRange`, both ends
// included.
#include <string>

#include "foundation/math/RangeInteger.h"
#include "platform/animation/Animator.h"
#include "platform/animation/StateMachineBehaviour.h"

class AnimationStateRandomizer : public Engine::Animation::StateMachineBehaviour {
public:
    std::string paramName = "rnd";
    Tolvane::RangeInteger valueRange{0, 0};

    void OnStateEnter(Engine::Animation::Animator& animator, const Engine::Animation::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};
