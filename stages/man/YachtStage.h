#pragma once
// The yacht: a waitress walks in along a path, waits, walks out and stays away, by state, on her
// own time scale; the man's talk clip pops his bubbles; and four boost reactions, each subscribed
// by itself to the nearest speed-up listener above it when created, show the boat speeding up:
// - YatchAnimatorWave: layer 1 of its animator leans in (weight towards 1 at 1.75 per second of
//   plain time) above 1.5, back to 0 otherwise;
// - YatchOffset: its target moves to the boosted locator above 1.5, else to the normal one, by two
//   plain tweens of `time` seconds with the component as their id;
// - YatchParticleEmit / YatchToggle: emission / active flag exactly when (s >= 1.5) == onBoosted.
// Exactly 1.5 therefore switches the effects and toggles but not the lean or the offset. The
// reactions leave the listener when destroyed: an environment dies with its room's level change
// while the listener above it may live on.
#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"

class YatchWaitress : public Engine::Behaviour {
public:
    enum class State { None = 0, GoingIn = 1, Waiting = 2, GoingOut = 3, WaitingOut = 4 };

    Engine::Ref<SimplePath> path;
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<Engine::Animation::Animator> animator;
    Tolvane::RangeFloat waitTime{4.0f, 7.0f};
    Tolvane::RangeFloat waitOutTime{3.0f, 6.0f};
    State state = State::None;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void BeginByState();
    void AnimateWalk();
    void AnimateIdle();

protected:
    void OnEnable() override { BeginByState(); }
};

// The common part of the reactions: the subscription to the listener above.
class YatchSpeedReaction : public Engine::Behaviour {
public:
    virtual void OnSpeedChange(float speed) = 0;
    ~YatchSpeedReaction() override;

protected:
    void Subscribe();
    void Unsubscribe();
    void OnDestroy() override { Unsubscribe(); }

private:
    Engine::Ref<RoomSpeedUpListener> listener_;
};

class YatchAnimatorWave : public YatchSpeedReaction {
public:
    float targetLayerWeight = 0.0f;

    Engine::Animation::Animator* animator();
    void OnSpeedChange(float speed) override { targetLayerWeight = speed > 1.5f ? 1.0f : 0.0f; }

protected:
    void Awake() override { Subscribe(); }
    void Update() override;

private:
    Engine::Ref<Engine::Animation::Animator> animator_;
    bool looked_ = false;
};

class YatchOffset : public YatchSpeedReaction {
public:
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::Transform> normalLocator;
    Engine::Ref<Engine::Transform> boostedLocator;
    float time = 0.25f;
    Engine::Ref<Engine::Transform> targetedLocator;

    void OnSpeedChange(float speed) override;
    void MoveTo(Engine::Transform* locator, bool instant);

protected:
    void Awake() override;
};

class YatchParticleEmit : public YatchSpeedReaction {
public:
    Engine::Ref<Engine::Render::ParticleSystem> target;
    bool onBoosted = false;

    void OnSpeedChange(float speed) override { Emit((speed >= 1.5f) == onBoosted); }
    void Emit(bool on);

protected:
    void Awake() override;
};

class YatchToggle : public YatchSpeedReaction {
public:
    Engine::Ref<Engine::SceneObject> target;
    bool onBoosted = false;

    void OnSpeedChange(float speed) override;

protected:
    void Awake() override;
};

class YatchAnimationEvent : public Engine::Behaviour {
public:
    Engine::Ref<EmojiSpawner> emoji;

    void ManTalk();
};
