/*
 * Writes the reduced amount back through the caller's setter, then reads it again to decide
 * whether the routine waits.
 */
#include "foundation/scene/WaitForCountdown.h"

#include "platform/time/Time.h"

namespace Tolvane {

bool WaitForCountdown::keepWaiting() {
    if (setter) {
        const float remaining = getter ? getter() : 0.0f;
        const float scale = timeScaleGetter ? timeScaleGetter() : 1.0f;
        setter(remaining - Engine::Time::deltaTime() * scale);
    }
    return getter && getter() > 0.0f;
}

}  // namespace Tolvane
