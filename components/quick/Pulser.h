#pragma once
// Tolvane::Pulser: a pulse of the scale, out to rest + `scale` and back, every `time` seconds of
// its clock (divided by speedScale).
//
// Begin captures the rest scale and restarts the clock; each step writes
// Lerp(rest, rest + scale, easeCurve(PingPong(2t / time, 1)) clamped) and then advances the clock.
// Before Begin or after Revert (which restores the rest scale and forgets it) a step writes
// nothing. A `time` of 0 has no pulse: the step writes the rest scale and the clock stays.
#include <optional>

#include "components/quick/QuickAnimBase.h"

namespace Tolvane {

class Pulser : public QuickAnimBase {
public:
    Engine::Vector3 scale{0.15f, 0.15f, 0.15f};
    float time = 0.8f;
    std::optional<Engine::Vector3> cachedScale;
    float t = 0.0f;

    void Begin() override;
    void Revert() override;

protected:
    void DoAnim() override;
};

}  // namespace Tolvane
