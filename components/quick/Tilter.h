#pragma once
// Tolvane::Tilter: a swing of the rotation about `axis`, `range` degrees either way, its phase
// advancing `speed` degrees per second of its clock (one cycle: 360 / speed seconds).
//
// Each step sets the local Euler angles to rest + axis * range * sin(t * speed degrees) (times
// easeCurve(t * easeTimeMult) with `easing`, so the swing widens from zero), then advances the
// clock. Begin captures the rest angles and restarts the clock; Revert restores the rest angles.
#include "components/quick/QuickAnimBase.h"

namespace Tolvane {

class Tilter : public QuickAnimBase {
public:
    Engine::Vector3 axis = Engine::Vector3::forward();
    float range = 10.0f;
    float speed = 30.0f;
    bool easing = false;
    float easeTimeMult = 4.0f;
    Engine::Vector3 cachedEul;
    float t = 0.0f;

    void Begin() override;
    void Revert() override;

protected:
    void DoAnim() override;
};

}  // namespace Tolvane
