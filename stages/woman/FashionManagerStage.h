#pragma once
// The fashion manager's office: at random moments the player's character switches between a
// speech to the whole team and a talk with one employee (never the one of the talk before); when
// an activity ends the employees show a talk-complete bubble.
//
// - FashionManagerStageController: the one current instance (a second one destroys itself when
//   created). Its switching timer is the shared frame-time accumulator of UpdateUtils (game time
//   of the frame, the same as unscaled while the engine's time scale is 1), stepped only while
//   she stands, with a fresh draw of talkInterval every frame. ChangeState stops every routine of
//   the stage, also when called from one of them (that routine ends at its next wait). With one
//   employee she talks with that one again.
// - On show: the talk starts again while IsTalking, the speech set-up while IsGivingSpeech.
// - FashionManagerWoman: a new walk first stops the one under way (a mover runs its moves side
//   by side), so only the last walk's arrival starts a talk.
// Callbacks of walks hold Refs and do nothing once their actor or stage is gone.
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/emoji/EmojiManager.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageActor.h"

class FashionManagerEmployee;

class FashionManagerWoman : public StageActor {
public:
    struct EmployeeProperty {
        Engine::Ref<FashionManagerEmployee> employee;
        Engine::Ref<SimplePath> path;
    };

    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiSpawner> emoji;
    Engine::Ref<EmojiAutoSpawner> autoSpawner;
    Engine::Ref<Engine::Transform> speechForward;
    std::vector<EmployeeProperty> employeeProperties;
    // Index into employeeProperties; -1 for none.
    int CurrentProperty = -1;
    bool IsTalking = false;
    bool IsTalkingWithEmployee = false;

    FashionManagerEmployee* CurrentEmployee() const;
    void MoveToEmployee(int property);
    void MoveBack();
    void StartSpeech();
    void StopSpeech(bool lastSpeech);
    void StartTalk();
    void StopTalk();
    void NullProperty() { CurrentProperty = -1; }

protected:
};

class FashionManagerEmployee : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiSpawner> emoji;
    bool EmployeeAgreed = false;

    void EmployeeIdea();
    void SetState(int state);
    void StartTalk();
    void StopTalk();
};

class FashionManagerStageController : public Engine::Behaviour {
public:
    Engine::Ref<FashionManagerWoman> woman;
    EmojiSelector talkComplete;
    Tolvane::RangeFloat talkInterval;
    float timeScale = 1.0f;
    bool IsTalking = false;
    bool IsGivingSpeech = false;
    int CurrentState = 0;

    static FashionManagerStageController* Instance() { return instance.Get(); }

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void ChangeState();
    void WomanMainRoutine(int state);
    static Engine::Routine SpeechRoutine(FashionManagerStageController* self);
    static Engine::Routine TalkRoutine(FashionManagerStageController* self);
    static Engine::Routine EmojiRoutine(FashionManagerStageController* self);
    void StartSpeech();
    void StartTalk();
    void StopTalk();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<FashionManagerStageController> instance;
};
