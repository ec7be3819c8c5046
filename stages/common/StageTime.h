#pragma once
// StageTime: the timing forms of the stage scenes, built on the foundation's waits.
//
// - Scaled(duration, owner): a scaled wait whose scale is the owner's `timeScale`, read at each
//   poll through a Ref (an owner that is gone reads 1). A change of the scale alters only the
//   rest of the wait; the accumulated time belongs to the wait object, so a routine dropped by
//   hiding loses it.
// - Countdown(owner, field): a countdown wait over the owner's float field (lowered by the game
//   delta times the owner's `timeScale` at each poll, waiting while it is above 0). The remainder
//   lives in the field, so a routine started again after a hide waits only for what was left.
//   Once the owner is gone the field is neither read nor written and the wait ends.
// - DrawIfUnset(field, draw): a field still at kUnsetCountdown gets a fresh draw; true when it did.
// - ScaledDuration(base, scale): the duration of a tween the stage starts itself, fixed when it
//   starts; nothing guards the scale (no stage clamps it).
#include <utility>

#include "foundation/scene/WaitForCountdown.h"
#include "foundation/scene/WaitForSecondsScaled.h"
#include "platform/core/Ref.h"

namespace StageTime {

inline constexpr float kUnsetCountdown = -99999.0f;

template <class Owner>
Tolvane::ScaledWait::ScaleGetter ScaleOf(Owner* owner) {
    Engine::Ref<Owner> ref(owner);
    return [ref]() -> float {
        Owner* live = ref.Get();
        return live ? static_cast<float>(live->timeScale) : 1.0f;
    };
}

template <class Owner>
Tolvane::WaitForSecondsScaled Scaled(float duration, Owner* owner) {
    return Tolvane::WaitForSecondsScaled(duration, ScaleOf(owner));
}

template <class Owner>
Tolvane::WaitForCountdown Countdown(Owner* owner, float Owner::*field) {
    Engine::Ref<Owner> ref(owner);
    return Tolvane::WaitForCountdown(
        [ref, field]() -> float {
            Owner* live = ref.Get();
            return live ? live->*field : 0.0f;
        },
        [ref, field](float value) {
            if (Owner* live = ref.Get()) live->*field = value;
        },
        ScaleOf(owner));
}

template <class Draw>
bool DrawIfUnset(float& field, Draw&& draw) {
    if (field != kUnsetCountdown) return false;
    field = draw();
    return true;
}

inline float ScaledDuration(float base, float scale) { return base / scale; }

}  // namespace StageTime
