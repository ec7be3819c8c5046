#pragma once
// The designer studio: the player's character sketches (at the computer or on paper), walks to
// the cutting table and cuts, takes a new dress in her hands, carries it to the stand and
// presents it, then starts over. The hand-over of the dress and the end of the presentation come
// from her clips' events (HoldDress, DoneDisplay) and the exit of her cutting state.
//
// - DesignerStageController::RunState: the routine of her state, replacing the one kept before
//   (Display: the next work step, PC/Paper: to the cutting table, Cut: the dress, PreDisplay: the
//   presentation); called on every show.
// - The dress: a dress other than the one shown before (PickOther); with one dress she takes that
//   one again. A dress already in her hands stays there when the cutting step runs again after a
//   hide, so that the stand never holds two.
// - PreDisplayRoutine presents once she faces the stand within 5 degrees, measured on the ground
//   plane as her turn is (a stand higher or lower than her would else never come within 5).
// Callbacks of walks hold Refs and do nothing once their actor or stage is gone.
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiManager.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageActor.h"

class DesignerWoman;

// A station: where she stands and the point she turns to face.
struct Destination {
    Engine::Ref<Engine::Transform> destination;
    Engine::Ref<Engine::Transform> forward;
};

// A dress: its look on the stand and in her hands.
struct DesignerDress {
    Engine::Ref<Engine::SceneObject> display;
    Engine::Ref<Engine::SceneObject> hand;
    bool operator==(const DesignerDress& other) const { return display == other.display && hand == other.hand; }
};

class DesignerWoman : public StageActor {
public:
    enum class State { Cut = 0, PC = 1, Paper = 2, Display = 3, PreDisplay = 4 };

    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<Engine::SceneObject> scissors;
    Engine::Ref<Engine::SceneObject> pen;
    Engine::Ref<EmojiSpawner> emoji;
    EmojiSelector completeEmoji;
    EmojiSelector ideaEmoji;
    State CurrentState = State::Display;

    void Walk();
    void PC();
    void Paper();
    void Design(bool toPC);
    void Cut();
    void Display();
    void PreDisplay();

protected:
};

class DesignerStageController : public Engine::Behaviour {
public:
    Engine::Ref<DesignerWoman> woman;
    std::vector<DesignerDress> dresses;
    Tolvane::RangeFloat workInterval;
    float pcChance = 0.0f;
    Engine::Ref<Engine::SceneObject> tableScissors;
    Destination pc;
    Destination paper;
    Destination cut;
    Destination display;
    Engine::SceneEvent<> displayEvent;
    float timeScale = 1.0f;
    // Indices into `dresses`; -1 for none.
    int currentDress = -1;
    int oldDress = -1;
    bool FinishedDisplay = true;
    // The current dress is in her hands (taken at the cut, put on the stand at the presentation).
    bool dressInHands = false;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void RunState();
    static Engine::Routine WorkRoutine(DesignerStageController* self);
    static Engine::Routine CutRoutine(DesignerStageController* self);
    static Engine::Routine DisplayRoutine(DesignerStageController* self);
    static Engine::Routine PreDisplayRoutine(DesignerStageController* self);
    static Engine::Routine WaitRoutine(DesignerStageController* self);
    void DisplayDress(bool onStand);
    void OnHoldDress();
    void Displayed();
    void OnAnimStateExit(Engine::Animation::Animator* animator, Engine::Animation::AnimatorStateInfo info, int layer);

protected:
    void OnEnable() override;

private:
    void SetHoldLayer(float weight);
    Engine::RoutineHandle kept;
};

class DesignerAnimEvent : public Engine::Behaviour {
public:
    Engine::SceneEvent<> onHoldDress;
    Engine::SceneEvent<> onDoneDisplay;

    void HoldDress();
    void DoneDisplay();
};
