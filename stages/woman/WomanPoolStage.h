#pragma once
// The pool: on land the woman alternates between chilling on her chair and talking, a waiter
// brings her a glass now and then and a guitar player plays and pauses. The room's speed switches
// her swimming by its exact value: 2 sends her into the water (walk to the edge, jump, surface,
// laps, the camera gliding to the pool and her friend clapping at the edge), 1 brings her out
// (to the ladder, climb, back to her chair with her friend). Other values change nothing.
//
// The stage controller hands itself to its actors when enabled and runs before them (its
// execution order is lower), since they read its time scale from their own enable handlers.
#include <cstdint>

#include "foundation/scene/Brisquel.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Event.h"
#include "platform/time/Routine.h"
#include "platform/tween/Tween.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"

class WomanPoolStageController;

class WomanPoolFriend : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<SimplePath> poolPath;
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<Engine::Transform> clapEmojiPoint;
    Engine::Ref<Engine::Transform> talkEmojiPoint;
    Engine::Ref<EmojiAutoSpawner> autoSpawner;

    void CheerFriend();
    void StopCheer();

private:
    void SetBool(const char* name, bool value);
    void MoveSpawnerUnder(Engine::Transform* point);
};

class WomanPoolCameraController : public Engine::Behaviour {
public:
    Engine::Ref<SimplePath> cameraPath;
    Engine::Ref<SimplePathMover> mover;
    Engine::Tween::Tween current;

    void ChangeCamera(bool flip);
};

class WomanPoolMainCharacter : public Engine::Behaviour {
public:
    enum class State : std::int32_t { Chill = 0, Swim = 1, Talk = 2 };

    float walkSpeed = 2.0f;
    float swimSpeed = 1.5f;
    Engine::Ref<SimplePath> poolPath;
    Engine::Ref<SimplePath> swimPath;
    Engine::Ref<Engine::Transform> climbUpPoint;
    Engine::Ref<Engine::Transform> climbOutPoint;
    Engine::Ref<Engine::Transform> chairPoint;
    Engine::Ref<Engine::Transform> jumpPoint;
    Engine::Ref<Engine::Transform> submergePoint;
    Engine::Ref<Engine::Transform> emergePoint;
    Brisquel::RandomFloat actionTime{4.0f, 7.0f};
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiAutoSpawner> autoSpawner;
    Engine::Ref<Engine::SceneObject> drink;
    Engine::Ref<WomanPoolFriend> friend_;
    Engine::Ref<Engine::Render::ParticleSystem> particles;
    Engine::Ref<Engine::Render::ParticleSystem> leftParticles;
    Engine::Ref<Engine::Render::ParticleSystem> rightParticles;
    Engine::Ref<Engine::Render::ParticleSystem> splashParticles;

    State CurrentState = State::Talk;
    bool IsSwimming = false;
    bool IsInPool = false;
    bool ShouldGetOut = false;
    Engine::Ref<WomanPoolStageController> StageController;
    Engine::Event<> onStateCompleted;
    Engine::Event<> onSwim;
    Brisquel::RoutineTracker action;
    Brisquel::RoutineTracker emerge;

    void Swim(float speedMult);
    void SetState(State state);
    void Chill();
    void Talk();

    // Clip events.
    void Submerge();
    void ClimbOut();
    void Splash();
    void Splash_Left();
    void Splash_Right();

protected:
    void OnEnable() override;

private:
    void GoSwim();
    void StopSwimming();
    void WalkAnimation();
    void StartActionTimer();
    void StartEmerge();
    void SwimLaps();
    void PutAt(const Engine::Transform* point);
    void SetBool(const char* name, bool value);
    static Engine::Routine ActionRoutine(WomanPoolMainCharacter* self);
    static Engine::Routine EmergeRoutine(WomanPoolMainCharacter* self);
    static Engine::Routine DelayedSwimCheck(WomanPoolMainCharacter* self);
};

class WomanPoolWaiter : public Engine::Behaviour {
public:
    Brisquel::RandomFloat workInterval{6.0f, 10.0f};
    Brisquel::RandomFloat drinkActiveTime{4.0f, 6.0f};
    Engine::Ref<SimplePath> path;
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<WomanPoolMainCharacter> woman;
    Engine::Ref<Engine::SceneObject> drinkObj;
    Engine::Ref<WomanPoolStageController> StageController;
    Brisquel::RoutineTracker work;
    Brisquel::RoutineTracker drink;
    bool IsWorking = false;

    void ServeDrink(bool serve);
    void ForceStopWorking();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Work();
    void Idle();
    void Arrived();
    void SetWalk(bool walking);
    static Engine::Routine WorkLoop(WomanPoolWaiter* self);
    static Engine::Routine Errand(WomanPoolWaiter* self);
    static Engine::Routine DrinkTimer(WomanPoolWaiter* self);
};

class WomanPoolGuitarMan : public Engine::Behaviour {
public:
    enum class State : std::int32_t { Playing = 0, Idle = 1 };

    Brisquel::RandomFloat playInterval{5.0f, 9.0f};
    Engine::Ref<Engine::SceneObject> guitare;
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<WomanPoolStageController> StageController;
    State currentState = State::Idle;

    void StopPlayGuitar();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Switch();
    void Show(bool playing);
    static Engine::Routine PlayLoop(WomanPoolGuitarMan* self);
};

class WomanPoolStageController : public Engine::Behaviour {
public:
    Engine::Ref<WomanPoolMainCharacter> woman;
    Engine::Ref<WomanPoolWaiter> waitress;
    Engine::Ref<WomanPoolGuitarMan> guitarMan;
    Engine::Ref<WomanPoolCameraController> cameraController;
    bool Started = false;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }
    void SwitchWomanState();

protected:
    void OnEnable() override;
    void Start() override;
};
