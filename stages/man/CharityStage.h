#pragma once
// Charity: the player's character stands at a spot or walks and talks along a loop, with bubbles,
// on kept countdowns (-99999 until drawn); a money man fetches a suitcase, walks to his throwing
// spot, throws it (the throw clip's ThrowEvent), and walks back for the next; the suitcase flies
// an arc in fixed steps, turns in the air, lands and opens, and goes back to the pool after
// suitcaseLifespan.
//
// The flight lowers the up speed by a fixed 1.0 per physics step (1.25 while the forward speed is
// below 0), not by gravity x step; the forward motion stops at 0; a step that starts at or below
// groundHeight ends the flight without moving. Every throw starts from the configured upSpeed and
// speed, so a suitcase taken again from the pool flies the same arc.
//
// The money man's chain is carried by his runs, the clip event and the state-exit callback; the
// routines a hide drops are taken up on show: when he was waiting for his next throw he waits
// afresh, and a thrown suitcase that has not opened opens once it has landed.
#include "foundation/math/RangeFloat.h"
#include "foundation/scene/SingletonMono.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageTime.h"

class CharityThrowingObject : public Engine::Behaviour {
public:
    using ThrowEvent = Engine::SceneEvent<CharityThrowingObject*>;

    CharityThrowingObject() = default;
    CharityThrowingObject(const CharityThrowingObject& other);

    Engine::Vector3 throwDir{0.0f, 0.0f, 1.0f};
    float gravity = 9.8f;
    float upSpeed = 10.0f;
    float forwardResistance = 1.0f;
    float speed = 4.0f;
    float groundHeight = 0.0f;
    ThrowEvent onThrowEvent;
    bool IsThrown = false;
    float currentUpSpeed = 0.0f;
    float currentForwardSpeed = 0.0f;

    void Throw();

protected:
    void Start() override;
    void FixedUpdate() override;
};

class CharitySuitcase : public Engine::Behaviour {
public:
    Engine::Vector3 targetRotation{0.0f, 0.0f, 720.0f};
    float rotateTime = 1.5f;
    Engine::Ref<CharityThrowingObject> throwingObject;

    void OnThrowEvent(CharityThrowingObject* thrown);

protected:
    void OnEnable() override;
};

class CharityMoneyMan : public Tolvane::SingletonMono<CharityMoneyMan> {
public:
    float speed = 5.0f;
    Tolvane::RangeFloat throwInterval{2.0f, 4.0f};
    Engine::Ref<CharityThrowingObject> suitcase;
    float suitcaseLifespan = 4.0f;
    Engine::Ref<Engine::Transform> hand;
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<SimplePath> path;
    Engine::Ref<Engine::Animation::Animator> animator;
    float timeScale = 1.0f;
    Engine::Ref<CharityThrowingObject> currentSuitcase;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void ThrowEvent();
    void OnAnimatorExit(Engine::Animation::Animator* stateAnimator, Engine::Animation::AnimatorStateInfo stateInfo,
                        int layer);
    void ThrowMoney();
    void GetMoney();
    bool WaitingToThrow() const { return waitingToThrow_; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    void StartThrowRoutine();
    void StartSuitcaseRoutine();
    static Engine::Routine ThrowRoutine(Engine::Ref<CharityMoneyMan> self);
    static Engine::Routine SuitcaseRoutine(Engine::Ref<CharityMoneyMan> self);

    bool started_ = false;
    bool waitingToThrow_ = false;
    bool suitcaseOpenPending_ = false;
};

class CharityAnimEvent : public Engine::Behaviour {
public:
    void ThrowEvent();
};

class CharityMainController : public Engine::Behaviour {
public:
    enum class State { Idle = 0, WalkTalk = 1 };

    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<SimplePath> walkPath;
    Engine::Ref<Engine::Transform> idleLocator;
    Engine::Ref<EmojiSpawner> emojiSpawner;
    Tolvane::RangeFloat idleTimeRange{7.0f, 12.0f};
    Tolvane::RangeFloat idleSwitchTimeRange{3.0f, 5.0f};
    Tolvane::RangeFloat walkTalkTimeRange{7.0f, 16.0f};
    Tolvane::RangeFloat emojiInterval{4.0f, 8.0f};
    State CurrentState = State::Idle;
    float timeScale = 1.0f;
    float currentStateTimeLeft = StageTime::kUnsetCountdown;
    float idleSwitchDelay = StageTime::kUnsetCountdown;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void AnimateIdle();
    void AnimateWalkTalk(bool first);
    void ResetStateTriggers();

protected:
    void OnEnable() override;
    void Start() override;

private:
    static Engine::Routine MainRoutine(Engine::Ref<CharityMainController> self);
    static Engine::Routine BubbleRoutine(Engine::Ref<CharityMainController> self);
    void Tick();
};
