/*
 * Runs two waits in a coroutine and raises an event after each. OnEnable starts Run, which awaits
 * Yield for both the delay and the main time. The coroutines are static and take a reference by
 * value, so they can notice that the component has gone after a suspension.
 */
#include "components/quick/QuickTimer.h"

#include "foundation/scene/WaitForSecondsScaled.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane {

void QuickTimer::OnEnable() {
    if (!blocked) StartCoroutine(Run(Engine::Ref<QuickTimer>(this)));
}

Engine::Routine QuickTimer::GetYield(WaitType type, float f) { return Yield(Engine::Ref<QuickTimer>(this), type, f); }

Engine::Routine QuickTimer::Run(Engine::Ref<QuickTimer> self) {
    co_await Yield(self, self->delayType, self->delay.Rnd());
    if (!self) co_return;
    self->onStart.Invoke();
    // The onStart handlers may have destroyed the component, so it is tested again before its
    // fields are read.
    if (!self) co_return;
    co_await Yield(self, self->timerType, self->time.Rnd());
    if (!self) co_return;
    // Set before the event, so a handler that disables and enables the component does not start
    // another run.
    if (self->playOnce) self->blocked = true;
    self->onComplete.Invoke();
}

Engine::Routine QuickTimer::Yield(Engine::Ref<QuickTimer> self, WaitType type, float f) {
    // Falls back to 1 when the component is gone, so the wait can still ask for a scale.
    auto scale = [self] { return self ? self->timeScale_ : 1.0f; };
    switch (type) {
        case WaitType::EndOfFrame:
            co_await Engine::WaitForEndOfFrame{};
            break;
        case WaitType::FixedUpdate:
            co_await Engine::WaitForFixedUpdate{};
            break;
        case WaitType::NextFrame:
            co_await Engine::NextFrame{};
            break;
        case WaitType::NextFrames:
            // A fraction costs a whole frame: f of 2.5 waits for i = 0, 1 and 2, three frames.
            for (int i = 0; static_cast<float>(i) < f; ++i) co_await Engine::NextFrame{};
            break;
        case WaitType::Seconds:
            co_await WaitForSecondsScaled(f, scale);
            break;
        case WaitType::SecondsRealtime:
            co_await WaitForSecondsRealtimeScaled(f, scale);
            break;
    }
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::QuickTimer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(playOnce);
    ENGINE_FIELD(delayType);
    ENGINE_FIELD(delay);
    ENGINE_FIELD(timerType);
    ENGINE_FIELD(time);
    ENGINE_FIELD(onStart);
    ENGINE_FIELD(onComplete);
    ENGINE_FIELD(blocked);
    ENGINE_PROPERTY(timeScale, SetTimeScale);
    reflect.Factory();
}
