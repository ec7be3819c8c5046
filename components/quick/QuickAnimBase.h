#pragma once
// Tolvane::QuickAnimBase: the base of the small components that animate their object (or
// `target`) without an authored animation, at a speed the room speed-up can change.
//
// Lifecycle: enabling runs Begin (capture the rest value, restart the clock or the tweens) and
// then UpdateTweensTimeScale; each frame (each physics step with fixedUpdate) runs DoAnim;
// disabling runs Revert (stop the tweens, put the rest value back).
// - TurnOn(): enables a disabled component (its enable step then runs once, at once on an active
//   object, else when the object becomes active); nothing when enabled.
// - TurnOff(revert): on an enabled component, Revert first when asked, then disable (which
//   reverts through the disable step anyway); nothing when disabled.
// - SetSpeed(f): speedScale = f, then UpdateTweensTimeScale. The self-clocked members read
//   speedScale at every step.
// - UpdateTweensTimeScale: when speedScale differs from cachedCurrentSpeedScale and some tween is
//   registered under tweenID (paused ones too), every such tween gets speedScale as its time
//   scale; then cachedCurrentSpeedScale = speedScale. Tweens that Begin creates start at time
//   scale 1, so a member's Begin calls TweensCreated() after creating them: the enable step then
//   always brings fresh tweens to speedScale, also after earlier speed changes.
// - deltaTime: the step time of the chosen clock (fixed or frame, scaled or unscaled).
// - tweenID: the component itself.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/AnimationCurve.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenId.h"

namespace Tolvane {

class QuickAnimBase : public Engine::Behaviour {
public:
    ~QuickAnimBase() override;

    Engine::Ref<Engine::Transform> target;
    bool realtime = false;
    bool fixedUpdate = false;
    float speedScale = 1.0f;
    Engine::AnimationCurve easeCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float cachedCurrentSpeedScale = 1.0f;

    Engine::Transform* trans() const;

    virtual Engine::Tween::TweenId tweenID() const;
    virtual void Begin() = 0;
    virtual void Revert() = 0;
    virtual void SetSpeed(float f);

    void TurnOn();
    void TurnOff(bool revert);
    void UpdateTweensTimeScale();

protected:
    QuickAnimBase();
    QuickAnimBase(const QuickAnimBase& other);

    float deltaTime() const;
    virtual void DoAnim() = 0;
    // Tweens that Begin just made run at time scale 1.
    void TweensCreated() { cachedCurrentSpeedScale = 1.0f; }
    // Kills every tween registered under tweenID without completing it.
    void KillTweens() const;
    // The settings every tween member gives its tween: id tweenID, the delay, easeCurve, unscaled
    // time with realtime, and onStart / onComplete (members of this component) raised when the
    // tween starts after its delay and when it completes.
    Engine::Tween::Tween& Configure(Engine::Tween::Tween& tween, float delay, Engine::SceneEvent<>* onStart,
                                    Engine::SceneEvent<>* onComplete);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    bool FixedUpdateIdle() const override { return !fixedUpdate; }
};

}  // namespace Tolvane
