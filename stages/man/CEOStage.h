#pragma once
// The CEO office: visitors walk in along the queue path, wait at its end while two are inside,
// walk to a free place, talk with the CEO in turns of 1.25 s (scaled), each turn with a bubble,
// and walk out along their place's path and the exit path; each departure sends a new visitor.
// The steps are chained by the movers' completions, so a walk paused by hiding simply goes on
// when shown. Four spawn requests at set-up yield three visitors (spawnLeft balances requests
// made while one walks the queue path).
//
// - CEOStageController: the talk-turn routine. On every enable it hands itself to the queue and,
//   when its last visitor's animator still has "talk" set, restarts the turns with him (the
//   templates keep their animators' state over hiding).
// - CEOEmployeeController: the queue, on the shared steps of VisitorQueue (which also restarts a
//   running conversation's timer on enable).
// - CEOEmployee / CEOMan: the animations; prop tweens last 0.25 s, unscaled.
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/VisitorQueue.h"
#include "stages/common/StageActor.h"

class CEOStageController;

class CEOEmployee : public StageActor {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<Engine::SceneObject> suitcase;
    Engine::Ref<Engine::SceneObject> suitcaseGround;
    Engine::Ref<Engine::SceneObject> ipad;
    Engine::Ref<Engine::Transform> ipadMove;
    Engine::Ref<Engine::Transform> ipadIdle;
    Engine::Ref<EmojiSpawner> emoji;
    Engine::Ref<SimplePath> Path;
    int Case = 0;

    void Init();
    void MoveAnim();
    void StandStillAnim();
    void TalkAnim(const Engine::Vector3& target);
    void StopTalkingAnim();

protected:
    void OnEnable() override;

private:
    void TweenTablet(const Engine::Transform* pose);
};

class CEOMan : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiSpawner> emoji;
    bool right = false;

    void Talk(bool talkRight);
    void StopTalking();

protected:
    void OnEnable() override;
};

// The queue's shared steps are VisitorQueue's; the office's own: the place's one path, walked
// backwards on the way out, and the walking speed written into every visitor.
class CEOEmployeeController : public VisitorQueue<CEOEmployeeController, CEOEmployee, CEOStageController> {
public:
    struct PathPos {
        Engine::Ref<SimplePath> path;
        bool right = false;
    };
    struct PathState {
        Engine::Ref<SimplePath> path;
        bool empty = true;
        bool right = false;
    };

    float speed = 0.0f;
    std::vector<PathPos> mainPath;
    std::vector<PathState> pathStates;

    void Init();
    void MoveOut(CEOEmployee* employee);
    bool GetPathDir(const SimplePath* path) const;

    // The office's own steps of the queue (VisitorQueue).
    bool AnyPlaceEmpty() const;
    void PrepareVisitor(CEOEmployee* employee);
    SimplePath* TakeFreePlace(CEOEmployee* employee);
    void Seated(CEOEmployee*) {}
    bool SideOf(const CEOEmployee* employee) const { return GetPathDir(employee->Path.Get()); }

private:
    void OnOut(CEOEmployee* employee);

    bool initialised = false;
};

class CEOStageController : public Engine::Behaviour {
public:
    Tolvane::RangeFloat talkTime;
    Engine::Ref<CEOEmployeeController> employeeController;
    Engine::Ref<CEOMan> man;
    Engine::RoutineHandle talkRoutine;
    float timeScale = 1.0f;
    Engine::Ref<CEOEmployee> employee;
    bool right = false;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void StopTalking(CEOEmployee* visitor);
    void Talk(CEOEmployee* visitor, bool talkRight);
    float TalkTime() const { return talkTime.Rnd(); }
    CEOMan* Man() const { return man.Get(); }

protected:
    void OnEnable() override;

private:
    static Engine::Routine TalkTurns(CEOStageController* self, Engine::Ref<CEOEmployee> visitor, bool talkRight);
};
