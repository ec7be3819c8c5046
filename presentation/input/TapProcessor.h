#pragma once
// TapProcessor: turns bursts of void taps into the universe's tap speed multiplier (1 to
// MaxTapSpeedMultiplier).
// - Every accepted void tap (not started over the interface) restarts the countdown of
//   noTapCountdownDuration seconds, gives one short vibration when the player allows it, and
//   raises OnTapped with the tap's screen position.
// - Each frame: while the countdown runs the interpolant rises by the frame's game time, else it
//   falls by it, held within the times of the curve's first two keys; the multiplier is
//   1 + (max - 1) * clamp01(curve(interpolant)), written only when it changes. A curve of fewer
//   than two keys cannot be followed: one error line, and the multiplier stays at 1.
// - TapSpeedMultiplier(): the universe's tap-speed parameter when there is one, else the own copy.
// Its handler joins InputController::OnTapVoid while it is enabled.
#include "economy/secured/SecuredDouble.h"
#include "platform/core/Behaviour.h"
#include "platform/input/Touch.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GlobalState.h"

class TapProcessor : public Engine::Behaviour {
public:
    ~TapProcessor() override;

    static inline Engine::Event<const Engine::Vector2&> OnTapped;
    // Joins the process-wide registry, whose clear forgets the event's handlers.
    static const Engine::StaticState staticState;

    Engine::AnimationCurve tapInterpolantCurve;
    float noTapCountdownDuration = 0.5f;
    Vesk::SecuredDouble MaxTapSpeedMultiplier{2.0};
    Vesk::SecuredDouble _tapSpeedMultiplier{1.0};
    float tapInterpolant = 0.0f;
    float minTapInterpolant = 0.0f;
    float maxTapInterpolant = 0.0f;
    float noTapCountdown = 0.0f;

    Vesk::SecuredDouble TapSpeedMultiplier() const;
    void SetTapSpeedMultiplier(Vesk::SecuredDouble value);

    void OnTap(const Engine::Input::Finger& finger);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool curveUsable = false;
};
