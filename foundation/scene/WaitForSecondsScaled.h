#pragma once
// Tolvane::WaitForSecondsScaled and WaitForSecondsRealtimeScaled: waits of timed routines whose
// seconds run faster or slower with a caller-supplied time scale (a room's speed-up reaching the
// waits of its stage scenes).
//
// Each keepWaiting() question, asked by the routine host once per frame from the frame after the
// yield on:
//   1. note w = waitedTime;
//   2. waitedTime += frame delta * timeScaleGetter() (1 without a getter);
//   3. keep waiting while w < duration.
// So the wait ends at the first question at which the time gathered by the earlier questions has
// reached the duration; a duration of 0 or less ends at the first question. The scale is read at
// every question, so a change of speed applies at once to a running wait; a scale of 0 holds it
// where it stands. The scaled form adds the frame's game time (Engine::Time::deltaTime, so the
// engine's time scale applies too); the real-time form adds the frame's unscaled time.
// A wait object serves one wait: waitedTime is never reset, so yielding it again ends at once.
// Nothing is allocated per question.
#include <utility>

#include "platform/runtime/InlineFunction.h"
#include "platform/time/Routine.h"

namespace Tolvane {

// What the two waits share: the duration, the scale getter and the time gathered so far.
class ScaledWait : public Engine::CustomYieldInstruction {
public:
    using ScaleGetter = Engine::InlineFunction<float()>;

    explicit ScaledWait(float t, ScaleGetter timeScale = {}) : duration(t), timeScaleGetter(std::move(timeScale)) {}

    float duration;
    ScaleGetter timeScaleGetter;
    float waitedTime = 0.0f;

protected:
    // Steps 1 to 3 above with this frame's delta.
    bool Advance(float frameDelta);
};

class WaitForSecondsScaled : public ScaledWait {
public:
    using ScaledWait::ScaledWait;

    bool keepWaiting() override;
};

class WaitForSecondsRealtimeScaled : public ScaledWait {
public:
    using ScaledWait::ScaledWait;

    bool keepWaiting() override;
};

}  // namespace Tolvane
