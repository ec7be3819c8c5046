#pragma once
// Executor: the host of timed routines that must outlive single scene objects, with ready-made
// routines. Each operation starts a routine on this behaviour and returns its handle; passing the
// handle to StopCoroutine cancels it (a stopped routine runs none of its callbacks again).
//
// Starting runs the routine at once up to its first wait, so a call "at once" happens before the
// operation returns; later steps run in the frame loop's routine phase (end-of-frame steps in the
// end-of-frame phase). A scaled wait follows game time (the time scale), a real-time wait does
// not; no wait ends in the frame in which it began.
// - Delay(delay, callback, isRealtime): waits, then runs callback (never inside the call).
// - ScheduleRepeat(func(float), period, realtime): func(period) at once and after every wait of
//   period, without end; the argument is always the nominal period.
// - ScheduleRepeat(func, duration, period, realtime, onComplete): counts periods (a float sum, not
//   measured time): func at counted times 0, period, 2 x period, ... up to and including
//   duration, then onComplete one period after the last call (at once for a negative duration).
// - Run(func(float), duration, realtime, onComplete): func(elapsed / duration) once per frame
//   from 0 while elapsed (the sum of frame deltas, unscaled when realtime) does not exceed
//   duration, then onComplete at the next step; the progress is not clamped.
// - RunUpdate(func, delay): func at once, then after every scaled wait of delay, without end.
// - RunLateUpdate(func, delay): without end: a scaled wait of delay, the end of that frame, func.
// - ExecuteOnEndFrame(func): func once at the end of the current frame, after rendering.
// - WaitUntil(condition, callback): condition at once and then once per frame; the first time it
//   holds, callback runs and the routine ends.
// func and condition are required: an empty one throws at the step that would call it, which ends
// that routine (logged by the engine); callback and onComplete are optional. An exception from a
// callback ends only its routine.
//
// Instance(): the first Executor that was created (its Awake claims the slot when it is free);
// later ones stay unregistered. The slot is cleared when the registered one is destroyed, so
// that nothing starts routines on a dead host and a new one can take over. A registered executor
// on a root object keeps that object across scene loads: services started in the first scene go
// on using it after the game scene has replaced that scene.
// Main thread only.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

class Executor : public Engine::Behaviour {
public:
    static Executor* Instance();

    Engine::RoutineHandle Delay(float delay, std::function<void()> callback, bool isRealtime = false);
    Engine::RoutineHandle ScheduleRepeat(std::function<void(float)> func, float period, bool realtime);
    Engine::RoutineHandle ScheduleRepeat(std::function<void()> func, float duration, float period, bool realtime,
                                         std::function<void()> onComplete = {});
    Engine::RoutineHandle Run(std::function<void(float)> func, float duration, bool realtime,
                              std::function<void()> onComplete = {});
    Engine::RoutineHandle RunUpdate(std::function<void()> func, float delay);
    Engine::RoutineHandle RunLateUpdate(std::function<void()> func, float delay);
    Engine::RoutineHandle ExecuteOnEndFrame(std::function<void()> func);
    Engine::RoutineHandle WaitUntil(std::function<bool()> condition, std::function<void()> callback = {});

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<Executor> instance_;
};
