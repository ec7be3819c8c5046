/*
 * Drives the quick animations from enable to disable and links their tweens to the component.
 * Members either move themselves in DoAnim using deltaTime, or build tweens in Begin and pass on
 * the shared settings through Configure. The id from tweenID ties the tween side together:
 * KillTweens and UpdateTweensTimeScale find only tweens that carry it.
 */
#include "components/quick/QuickAnimBase.h"

#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace Tolvane {

QuickAnimBase::QuickAnimBase() = default;
QuickAnimBase::QuickAnimBase(const QuickAnimBase& other) = default;
QuickAnimBase::~QuickAnimBase() = default;

// Looked up on every call, so keep target unchanged between Begin and Revert: the saved value
// belongs to the transform Begin read.
Engine::Transform* QuickAnimBase::trans() const { return target ? target.Get() : transform(); }

Engine::Tween::TweenId QuickAnimBase::tweenID() const { return Engine::Tween::TweenId(this); }

float QuickAnimBase::deltaTime() const {
    if (fixedUpdate) {
        const float step = Engine::Time::fixedDeltaTime();
        if (!realtime) return step;
        // A fixed step lasts fixedDeltaTime of game time, i.e. that divided by the time scale in
        // real time.
        const float scale = Engine::Time::timeScale();
        // A 0.02 step at time scale 0.5 counts as 0.04 real seconds. At scale 0 the plain step
        // avoids a division by zero.
        return scale > 0.0f ? step / scale : step;
    }
    return realtime ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
}

void QuickAnimBase::SetSpeed(float f) {
    speedScale = f;
    UpdateTweensTimeScale();
}

void QuickAnimBase::TurnOn() {
    if (!enabled()) SetEnabled(true);
}

void QuickAnimBase::TurnOff(bool revert) {
    if (!enabled()) return;
    // Must leave the component in a state where a second Revert is harmless, because OnDisable
    // calls it again.
    if (revert) Revert();
    SetEnabled(false);
}

void QuickAnimBase::UpdateTweensTimeScale() {
    using Engine::Tween::Tweens;
    if (speedScale != cachedCurrentSpeedScale) {
        const Engine::Tween::TweenId id = tweenID();
        if (Tweens::IsTweening(id)) {
            for (Engine::Tween::Tween& tween : Tweens::TweensById(id)) tween.SetTimeScale(speedScale);
        }
    }
    cachedCurrentSpeedScale = speedScale;
}

void QuickAnimBase::KillTweens() const { Engine::Tween::Tweens::Kill(tweenID()); }

Engine::Tween::Tween& QuickAnimBase::Configure(Engine::Tween::Tween& tween, float delay, Engine::SceneEvent<>* onStart,
                                               Engine::SceneEvent<>* onComplete) {
    tween.SetId(tweenID()).SetDelay(delay).SetEase(easeCurve).SetUpdate(realtime);
    // The events belong to this component: they are reached only while it lives.
    const Engine::Ref<QuickAnimBase> self(this);
    if (onStart) tween.OnStart([self, onStart] {
        if (self) onStart->Invoke();
    });
    if (onComplete) tween.OnComplete([self, onComplete] {
        if (self) onComplete->Invoke();
    });
    return tween;
}

void QuickAnimBase::OnEnable() {
    Begin();
    // Has to follow Begin. With speedScale 2, TweensCreated has reset the cached value to 1, and
    // the difference makes the new tweens receive 2.
    UpdateTweensTimeScale();
}

void QuickAnimBase::OnDisable() { Revert(); }

void QuickAnimBase::Update() {
    // Update and FixedUpdate test the flag in opposite ways, so a step is never run by both.
    if (!fixedUpdate) DoAnim();
}

void QuickAnimBase::FixedUpdate() {
    if (fixedUpdate) DoAnim();
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::QuickAnimBase) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(target);
    ENGINE_FIELD(realtime);
    ENGINE_FIELD(fixedUpdate);
    ENGINE_FIELD(speedScale);
    ENGINE_FIELD(easeCurve);
    ENGINE_FIELD(cachedCurrentSpeedScale);
    ENGINE_PROPERTY(trans);
    ENGINE_METHOD(Begin);
    ENGINE_METHOD(Revert);
    ENGINE_METHOD(SetSpeed);
    ENGINE_METHOD(TurnOn);
    ENGINE_METHOD(TurnOff);
    ENGINE_METHOD(UpdateTweensTimeScale);
}
