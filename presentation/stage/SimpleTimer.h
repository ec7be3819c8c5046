#pragma once
// SimpleTimer: a countdown of a random length with scene-wired begin and complete events, whose
// speed the room's speed-up event can drive through TimeScale.
//
// - Begin(): a length drawn from rndTime; BeginWith(t): the given length. Beginning abandons a
//   running countdown (no completion for it), sets TimeLeft, fires onBegin and counts down.
// - Counting: each frame TimeLeft falls by the frame time x TimeScale (a change applies from the
//   next frame); once it is no longer above 0, onComplete fires. TimeScale 0 holds it.
// - Enabled with TimeLeft above 0 and no countdown of this timer running (a deactivation ended
//   it; a component-only disable keeps it alive), the countdown continues where it stopped, so a
//   timer never counts twice or completes twice.
#include "foundation/math/RangeFloat.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/time/Routine.h"

class SimpleTimer : public Engine::Behaviour {
public:
    SimpleTimer() = default;
    // A copy has the settings and wiring, not the countdown.
    SimpleTimer(const SimpleTimer& other)
        : Engine::Behaviour(other),
          rndTime(other.rndTime),
          onBegin(other.onBegin),
          onComplete(other.onComplete),
          _timeScale(other._timeScale) {}

    Tolvane::RangeFloat rndTime{2.0f, 3.0f};
    Engine::SceneEvent<> onBegin;
    Engine::SceneEvent<> onComplete;

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float value) { _timeScale = value; }
    float TimeLeft() const { return _timeLeft; }

    void Begin() { _Begin(rndTime.Rnd()); }
    void BeginWith(float time) { _Begin(time); }

protected:
    void OnEnable() override;

private:
    void _Begin(float t);
    void Continue();
    static Engine::Routine Countdown(Engine::Ref<SimpleTimer> self);

    float _timeScale = 1.0f;
    float _timeLeft = 0.0f;
    Engine::RoutineHandle _countdown;
};
