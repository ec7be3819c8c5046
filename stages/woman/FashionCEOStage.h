#pragma once
// The fashion CEO's private show. A parade fills every runway slot with a model drawn from the
// templates and sends an assistant in; once all have arrived and the assistant has talked
// (plain game time through the shared frame-time accumulator), the CEO puts her note down and
// rates the collection (a percent chance, the boosted one while the stage runs faster than 1,
// good when it beats a draw of 0..100); her rating clip's RateEvent pops her verdict, the
// models react (on a good one exactly one jumps), and after 2 scaled seconds everybody walks out
// while the next parade walks in. The spawn and move-out routines run through trackers, so a
// hide during either starts it again from its beginning on show.
#include <vector>

#include "foundation/scene/Brisquel.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageActor.h"

class FashionCEOStageController;

struct InOutPaths {
    Engine::Ref<SimplePath> inPath;
    Engine::Ref<SimplePath> outPath;
};

class FashionCEOWoman : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiSpawner> emoji;
    Engine::Ref<Engine::SceneObject> note;
    Engine::Ref<Engine::SceneObject> tableNote;
    Engine::Ref<FashionCEOStageController> StageController;
    float normalGoodChance = 50.0f;
    float boostedGoodChance = 90.0f;
    bool good = false;
    bool Rated = false;

    void RateEvent();
    void ShowNote(bool show);
};

class FashionCEOModel : public StageActor {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<FashionCEOStageController> StageController;
    bool IsMovingIn = false;
    bool IsPosing = false;
    InOutPaths paths;

    void MoveIn(SimplePath* path);
    void MoveOut(SimplePath* path);
    void React(bool happy, bool jump);
    void StopReact();

protected:
    void OnEnable() override;

private:
    void StartPose();
    static Engine::Routine PoseRoutine(FashionCEOModel* self);
};

class FashionCEOEmployee : public StageActor {
public:
    Brisquel::RandomFloat talkTime{2.0f, 4.0f};
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiAutoSpawner> autoSpawner;
    bool IsTalking = false;
    Engine::Ref<FashionCEOStageController> StageController;

    void MoveIn();
    void MoveOut();
    void StartTalk();
    void StopTalk();

protected:
    void Update() override;
};

class FashionCEOStageController : public Engine::Behaviour {
public:
    Engine::Ref<FashionCEOWoman> woman;
    std::vector<Engine::Ref<FashionCEOModel>> models;
    std::vector<InOutPaths> modelPaths;
    std::vector<Engine::Ref<FashionCEOEmployee>> employees;
    InOutPaths employeePath;
    std::vector<Engine::Ref<FashionCEOModel>> CurrentModels;
    Engine::Ref<FashionCEOEmployee> CurrentEmployee;
    float timeScale = 1.0f;
    Brisquel::RoutineTracker spawn;
    Brisquel::RoutineTracker moveOut;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void SpawnModel();

protected:
    void Start() override;
    void OnEnable() override;

private:
    void BeginSpawnRoutine();
    void BeginMoveOutRoutine();
    static Engine::Routine SpawnRoutine(FashionCEOStageController* self);
    static Engine::Routine RateRoutine(FashionCEOStageController* self);
    static Engine::Routine MoveOutRoutine(FashionCEOStageController* self);
};
