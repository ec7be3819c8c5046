#include "foundation/WaitForSecondsScaled.h"

#include "platform/time/Time.h"

namespace Tolvane {

namespace {

// Adds the scaled frame time and answers from the time gathered before this question.
bool Advance(float& waitedTime, float duration, float frameDelta, const std::function<float()>& scale) {
    const float before = waitedTime;
    waitedTime += frameDelta * (scale ? scale() : 1.0f);
    return before < duration;
}

}  // namespace

bool WaitForSecondsScaled::keepWaiting() {
    return Advance(waitedTime, duration, Engine::Time::deltaTime(), timeScaleGetter);
}

bool WaitForSecondsRealtimeScaled::keepWaiting() {
    return Advance(waitedTime, duration, Engine::Time::unscaledDeltaTime(), timeScaleGetter);
}

}  // namespace Tolvane
