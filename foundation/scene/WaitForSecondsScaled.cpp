#include "foundation/scene/WaitForSecondsScaled.h"

#include "platform/time/Time.h"

namespace Tolvane {

// Adds the scaled frame time and answers from the time gathered before this question.
bool ScaledWait::Advance(float frameDelta) {
    const float before = waitedTime;
    waitedTime += frameDelta * (timeScaleGetter ? timeScaleGetter() : 1.0f);
    return before < duration;
}

bool WaitForSecondsScaled::keepWaiting() { return Advance(Engine::Time::deltaTime()); }

bool WaitForSecondsRealtimeScaled::keepWaiting() { return Advance(Engine::Time::unscaledDeltaTime()); }

}  // namespace Tolvane
