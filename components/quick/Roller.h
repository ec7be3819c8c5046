#pragma once
// Tolvane::Roller: repeated rolls: the local Euler angles turn by `angle` over singleDuration
// (eased by `ease`), then rest for `interval`, loopCount times (negative: forever), each roll
// continuing from where the last one ended.
//
// Begin keeps the current angles (cachedEul), kills earlier rolls and, when the component is
// enabled, starts the looping sequence. Revert kills it and restores cachedEul.
#include "components/quick/QuickAnimBase.h"
#include "platform/tween/Ease.h"

namespace Tolvane {

class Roller : public QuickAnimBase {
public:
    Engine::Vector3 angle{0.0f, 0.0f, 360.0f};
    float singleDuration = 1.0f;
    float interval = 1.0f;
    int loopCount = -1;
    Engine::Tween::Ease ease = Engine::Tween::Ease::OutQuad;
    Engine::Vector3 cachedEul;

    void Begin() override;
    void Revert() override;

protected:
    void DoAnim() override {}
};

}  // namespace Tolvane
