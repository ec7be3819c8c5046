#pragma once
// The office: the boss at his desk; employees sit in desk groups; one at a time walks to the boss,
// the two exchange bubbles for a plain draw of talkTime, and he walks back. Groups take turns and
// the employees of a group take turns (A1, B1, A2, B2, A1, ...). The boss has ideas while he is
// free (isFree is set at the start of a conversation and cleared at its end, as written, so after
// the first visit ideas come only during conversations); wall screens wipe to a new picture.
//
// - OfficeStageController (scene singleton): the visit cycle, resumed on every enable by its
//   flags: after the talk the walk back is awaited (the paused walk resumes with the mover), after
//   arriving the conversation starts over, with a group on its way the arrival is awaited, else
//   the next visit starts with a scaled pause of talkIntervals. The first enable comes before
//   Begin; no wait ends in its first frame, so the first visitor is the first group's first.
// - OfficeMainManController: the idea loop (restarted on show): wait until free, a scaled draw of
//   ideaInterval, then "ideaTrigger", "ideaBlend" = round-half-even(timeScale + r - 1) for r in
//   {0, 1}, a learning bubble positive when that is above 0; one frame later the trigger is reset.
// - OfficeScreen: a scaled draw of screenChangeTime, then the fill amount goes 1 -> 0 and, with a
//   new random picture, 0 -> 1, each over 0.5 s / timeScale fixed at the tween's start.
#include <string>
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "foundation/scene/SingletonMono.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/RingQueue.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "presentation/emoji/EmojiManager.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageActor.h"

class OfficeEmployeeController;
class OfficeMainManController;
class OfficeStageController;

class OfficeEmployee : public StageActor {
public:
    Engine::Ref<SimplePath> sidePath;
    Engine::Ref<SimplePath> mainPath;
    Engine::Ref<EmojiSpawner> emoji;
    Engine::Ref<Engine::Transform> screen;
    Engine::Ref<Engine::SceneObject> tablet;
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<OfficeEmployeeController> controller;
    bool IsWalking = false;
    bool IsTalking = false;
    bool HasCompletedWalking = false;
    bool HasCompletedRoutine = false;

    void MoveAnimation();
    void WorkAnimation();
    void StartTalking();
    void StopTalking();
    void MoveToBoss();
    void MoveBack();
    void Begin() { WorkAnimation(); }
    void Reload();

protected:
};

class OfficeEmployeeController : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<OfficeEmployee>> employees;
    Engine::RingQueue<Engine::Ref<OfficeEmployee>> employeeQueue;
    Engine::Ref<OfficeEmployee> currentEmployee;
    Engine::Ref<OfficeStageController> stageController;
    bool IsMoveToBoss = false;

    void Begin(OfficeStageController* stage);
    // The walk to the boss and its wait; startWalk false only waits for a walk already under way.
    Engine::Routine MoveToBoss(bool startWalk);
    Engine::Routine MoveBack(bool startWalk);
    void Reload();
};

class OfficeMainManController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    EmojiSelector learningEmoji;
    Engine::Ref<EmojiSpawner> emoji;
    Tolvane::RangeFloat ideaInterval;
    bool isFree = true;
    bool Talkable = true;
    Engine::Ref<OfficeStageController> StageController;

    void StartTalking();
    void StopTalking();
    // "ideaBlend" for a stage time scale and a draw r of 0 or 1.
    static float IdeaBlend(float timeScale, int r);

protected:
    void OnEnable() override;

private:
    static Engine::Routine IdeaLoop(OfficeMainManController* self);
    float StageTimeScale() const;
};

class OfficeStageController : public Tolvane::SingletonMono<OfficeStageController> {
public:
    std::vector<Engine::Ref<OfficeEmployeeController>> employeeControllers;
    Engine::Ref<OfficeMainManController> man;
    Tolvane::RangeFloat talkIntervals;
    Tolvane::RangeFloat talkTime;
    Engine::RingQueue<Engine::Ref<OfficeEmployeeController>> controllerQueue;
    Engine::Ref<OfficeEmployeeController> currentController;
    bool HasMovedIn = false;
    bool HasTalked = false;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void ResetState() {
        HasMovedIn = false;
        HasTalked = false;
    }
    void Reload();

protected:
    void OnEnable() override;
    void Start() override;

private:
    // The steps of the visit cycle: the pause before the next visit (TalkToBossRoutine), the move
    // in, the conversation and the move out, run in turn by one routine.
    enum class Step { Next, MoveIn, Talk, MoveOut };
    static Engine::Routine Cycle(OfficeStageController* self, Step step, bool startWalk);
    static Engine::Routine TalkRoutine(OfficeStageController* self);

    Engine::RoutineHandle cycle;
    Engine::RoutineHandle bubbles;
    bool begun = false;
};

class OfficeScreen : public Engine::Behaviour {
public:
    std::vector<std::string> sprites;
    Engine::Ref<Engine::UI::Image> image;
    Tolvane::RangeFloat screenChangeTime;
    std::string currentSprite;

protected:
    void OnEnable() override;

private:
    static Engine::Routine ChangeLoop(OfficeScreen* self);
};
