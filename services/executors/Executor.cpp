/*
 * Runs the caller's functions later or repeatedly by wrapping each request in a coroutine. The
 * public operations only move their arguments into one of the local routines and start it on this
 * component; the waiting, counting and calling happen inside the routine. The routines share no
 * state with one another, while the class keeps one registered instance, claimed in Awake and
 * released in OnDestroy.
 */
#include "services/executors/Executor.h"

#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace {

// Each routine keeps its arguments in its own frame (parameters by value) and waits on the
// engine's waits, so a stopped routine simply never resumes.

Engine::Routine DelayRoutine(bool isRealtime, float delay, std::function<void()> callback) {
    if (isRealtime) {
        co_await Engine::WaitForSecondsRealtime(delay);
    } else {
        co_await Engine::WaitForSeconds(delay);
    }
    // An empty callback is accepted, which makes the routine a plain wait.
    if (callback) callback();
}

Engine::Routine RepeatRoutine(std::function<void(float)> func, float period, bool realtime) {
    for (;;) {
        func(period);
        if (realtime) {
            co_await Engine::WaitForSecondsRealtime(period);
        } else {
            co_await Engine::WaitForSeconds(period);
        }
    }
}

Engine::Routine RepeatForRoutine(std::function<void()> func, bool realtime, float period, float duration,
                                 std::function<void()> onComplete) {
    float elapsed = 0.0f;
    for (;;) {
        // The strict comparison still allows the call at exactly duration: with period 0.5 and
        // duration 1, func runs at counts 0, 0.5 and 1, then the count 1.5 ends the loop.
        if (elapsed > duration) {
            if (onComplete) onComplete();
            co_return;
        }
        func();
        if (realtime) {
            co_await Engine::WaitForSecondsRealtime(period);
        } else {
            co_await Engine::WaitForSeconds(period);
        }
        // Slow frames stretch the real run but do not change the number of calls. The period must
        // be positive for the count ever to pass duration.
        elapsed += period;
    }
}

Engine::Routine RunRoutine(std::function<void(float)> func, float duration, bool realtime,
                           std::function<void()> onComplete) {
    float elapsed = 0.0f;
    for (;;) {
        // Tested before the call, so func may never receive exactly 1: with duration 4 and frames
        // of 1.5 seconds it gets 0, 0.375 and 0.75, then 4.5 ends the loop. Work that needs the
        // final state belongs in onComplete.
        if (elapsed > duration) {
            if (onComplete) onComplete();
            co_return;
        }
        func(elapsed / duration);
        // Adds this frame's delta before yielding, so the next step's progress already includes
        // it.
        elapsed += realtime ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
        co_await Engine::NextFrame{};
    }
}

Engine::Routine RunUpdateRoutine(std::function<void()> func, float delay) {
    for (;;) {
        func();
        co_await Engine::WaitForSeconds(delay);
    }
}

Engine::Routine RunLateUpdateRoutine(float delay, std::function<void()> func) {
    for (;;) {
        // Waiting comes first, so func does not run until a delay has passed, unlike
        // RunUpdateRoutine, which calls before it waits.
        co_await Engine::WaitForSeconds(delay);
        co_await Engine::WaitForEndOfFrame{};
        func();
    }
}

Engine::Routine EndFrameRoutine(std::function<void()> func) {
    co_await Engine::WaitForEndOfFrame{};
    func();
}

Engine::Routine WaitUntilRoutine(std::function<bool()> condition, std::function<void()> callback) {
    for (;;) {
        // Tested before any wait, so a condition that already holds runs callback inside the
        // WaitUntil call, before the caller has the handle.
        if (condition()) {
            if (callback) callback();
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

}  // namespace

Executor* Executor::Instance() { return instance_.Get(); }

void Executor::Awake() {
    // A living registered instance keeps the slot; this component can still host routines started
    // on it directly.
    if (instance_.Get()) return;
    instance_ = this;
    if (transform()->parent() == nullptr) Engine::Object::DontDestroyOnLoad(sceneObject());
}

void Executor::OnDestroy() {
    // The comparison keeps the destruction of an unregistered executor from clearing the slot of
    // the registered one.
    if (instance_.Get() == this) instance_ = nullptr;
}

Engine::RoutineHandle Executor::Delay(float delay, std::function<void()> callback, bool isRealtime) {
    return StartCoroutine(DelayRoutine(isRealtime, delay, std::move(callback)));
}

Engine::RoutineHandle Executor::ScheduleRepeat(std::function<void(float)> func, float period, bool realtime) {
    return StartCoroutine(RepeatRoutine(std::move(func), period, realtime));
}

Engine::RoutineHandle Executor::ScheduleRepeat(std::function<void()> func, float duration, float period,
                                               bool realtime, std::function<void()> onComplete) {
    // The routine takes period before duration, the reverse of this operation's own order; both
    // are floats, so a swap would compile unnoticed.
    return StartCoroutine(RepeatForRoutine(std::move(func), realtime, period, duration, std::move(onComplete)));
}

Engine::RoutineHandle Executor::Run(std::function<void(float)> func, float duration, bool realtime,
                                    std::function<void()> onComplete) {
    return StartCoroutine(RunRoutine(std::move(func), duration, realtime, std::move(onComplete)));
}

Engine::RoutineHandle Executor::RunUpdate(std::function<void()> func, float delay) {
    return StartCoroutine(RunUpdateRoutine(std::move(func), delay));
}

Engine::RoutineHandle Executor::RunLateUpdate(std::function<void()> func, float delay) {
    return StartCoroutine(RunLateUpdateRoutine(delay, std::move(func)));
}

Engine::RoutineHandle Executor::ExecuteOnEndFrame(std::function<void()> func) {
    return StartCoroutine(EndFrameRoutine(std::move(func)));
}

Engine::RoutineHandle Executor::WaitUntil(std::function<bool()> condition, std::function<void()> callback) {
    return StartCoroutine(WaitUntilRoutine(std::move(condition), std::move(callback)));
}
