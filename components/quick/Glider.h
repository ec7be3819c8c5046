#pragma once
// Tolvane::Glider: a glide of the local position into place or away from it.
//
// Begin: P = the current local position (kept as cachedPos), Q = P + offset when `relative`, else
// `offset`. With `from` the object jumps to Q and glides back to P; otherwise it glides from P to
// Q. One tween of `time` seconds after `delay`, eased by easeCurve. Revert kills the glide and puts
// the object back at cachedPos (which stays).
#include <optional>

#include "components/quick/QuickAnimBase.h"

namespace Tolvane {

class Glider : public QuickAnimBase {
public:
    Engine::Vector3 offset = Engine::Vector3::zero();
    bool from = false;
    bool relative = true;
    float time = 0.35f;
    float delay = 0.0f;
    Engine::SceneEvent<> onStart;
    Engine::SceneEvent<> onComplete;
    std::optional<Engine::Vector3> cachedPos;

    void Begin() override;
    void Revert() override;

protected:
    void DoAnim() override {}
};

}  // namespace Tolvane
