#pragma once
// TilterControl: lets a prop's Tilter swing now and then. At creation the tilter's rest rotation
// is kept; when enabled the tilter is reverted, the rest rotation put back and the loop started:
// wait a random waitTime (game time); forever: enable the tilter, wait a random waitTime, wait
// until the swing passes within 1 degree of rest, disable it, wait a random waitTime.
#include "components/quick/Tilter.h"
#include "foundation/math/RangeFloat.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/time/Routine.h"

class TilterControl : public Engine::Behaviour {
public:
    Engine::Ref<Tolvane::Tilter> tilter;
    Tolvane::RangeFloat waitTime{2.0f, 4.0f};
    Engine::Quaternion start = Engine::Quaternion::identity();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static Engine::Routine MainRoutine(Engine::Ref<TilterControl> self);
};
