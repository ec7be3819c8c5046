/*
 * Keeps the remaining time in _timeLeft and lets one coroutine count it down through callbacks, so
 * the value outlives the coroutine and a later one can pick it up.
 */
#include "presentation/stage/SimpleTimer.h"

#include "foundation/scene/WaitForCountdown.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(SimpleTimer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(TimeScale, SetTimeScale);
    ENGINE_PROPERTY(TimeLeft);
    ENGINE_METHOD(Begin);
    ENGINE_METHOD(BeginWith);
}

void SimpleTimer::_Begin(float t) {
    StopAllCoroutines();
    _countdown = {};
    _timeLeft = t;
    onBegin.Invoke();
    Continue();
}

void SimpleTimer::Continue() {
    // An inactive timer keeps its TimeLeft; enabling it continues from there.
    if (!sceneObject()->activeInHierarchy()) return;
    _countdown = StartCoroutine(Countdown(Engine::Ref<SimpleTimer>(this)));
}

// Static and holding a Ref, so a timer destroyed mid-wait reads as 0 and its onComplete is
// skipped.
Engine::Routine SimpleTimer::Countdown(Engine::Ref<SimpleTimer> self) {
    Tolvane::WaitForCountdown wait(
        [self] { return self ? self->_timeLeft : 0.0f; },
        [self](float v) {
            if (self) self->_timeLeft = v;
        },
        [self] { return self ? self->_timeScale : 0.0f; });
    co_await wait;
    if (self) self->onComplete.Invoke();
}

void SimpleTimer::OnEnable() {
    // With 1.2 s left the count resumes at 1.2; at 0 nothing restarts, so enabling does not repeat
    // onComplete.
    if (_timeLeft > 0.0f && !_countdown.IsRunning()) Continue();
}
