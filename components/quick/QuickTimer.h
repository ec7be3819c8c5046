#pragma once
// Tolvane::QuickTimer: raises onStart after a wait and onComplete after a second one.
//
// Each enable starts a run unless `blocked`: wait for delayType with a value drawn from `delay`,
// raise onStart, wait for timerType with a value drawn from `time`, set `blocked` when playOnce,
// raise onComplete. The component never stops a run: it ends with its last wait or when the
// object's routines stop (deactivation, destruction), so enabling again while a run waits starts
// a second one.
// Waits (GetYield, a nested routine):
// - EndOfFrame: the end of the current frame; FixedUpdate: the next physics step; NextFrame: one
//   frame; NextFrames: ceil(f) frames (none for f <= 0);
// - Seconds / SecondsRealtime: f seconds of game / unscaled time times timeScale, read again in
//   every frame (a scale of 0 holds the wait).
#include "foundation/math/RangeFloat.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/time/Routine.h"

namespace Tolvane {

class QuickTimer : public Engine::Behaviour {
public:
    enum class WaitType { EndOfFrame = 0, FixedUpdate = 1, NextFrame = 2, NextFrames = 3, Seconds = 4, SecondsRealtime = 5 };

    bool playOnce = false;
    WaitType delayType = WaitType::Seconds;
    RangeFloat delay{0.0f, 0.0f};
    WaitType timerType = WaitType::Seconds;
    RangeFloat time{1.0f, 1.0f};
    Engine::SceneEvent<> onStart;
    Engine::SceneEvent<> onComplete;
    bool blocked = false;

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }

    Engine::Routine GetYield(WaitType type, float f);

protected:
    void OnEnable() override;

private:
    static Engine::Routine Run(Engine::Ref<QuickTimer> self);
    static Engine::Routine Yield(Engine::Ref<QuickTimer> self, WaitType type, float f);

    float timeScale_ = 1.0f;
};

ENGINE_DESCRIBE_ENUM(QuickTimer::WaitType, EndOfFrame, FixedUpdate, NextFrame, NextFrames, Seconds,
                     SecondsRealtime);

}  // namespace Tolvane
