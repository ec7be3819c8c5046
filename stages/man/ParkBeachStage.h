#pragma once
// The park and the beach of the man world. Neither has a time scale of its own: their waits are
// plain, and the room's speed reaches them only through the animators and the movers' tweens.
//
// - ParkStageController: on every show one jogger routine per lane (a lane's jogger is replaced
//   the frame after its run ends; a lane never has two), the whistle routine (the trigger
//   "huytsao" every 7 to 11 whole seconds), the idle bubbles and the dog's normal circuit. The
//   whistle clip calls OnAnimEvent("huytsao"): an effect, a bubble and the dog's happy circuit.
//   Hiding destroys the effects.
// - ParkDog: the endless normal circuit from the nearest point; the happy circuit, 3 or 4 passes
//   with a bubble, then the normal one again.
// - BeachGirlfriend: one tween sequence per cycle with her as its id (clap, walk along the path,
//   dance, walk back), its time scale taken from her tween speed-up when it is built. Hiding does
//   not stop it (the move appended to it belongs to it); a show re-applies the phase's animation
//   and builds a new sequence only when none runs, resuming a clap for what was left (at least
//   0.1 s).
// - BeachGuest: every state its animator enters gets a fresh "dance" blend.
// - BeachMan: a bubble after every drawn interval.
#include <map>
#include <string>
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiManager.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"

class ParkDog : public Engine::Behaviour {
public:
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<SimplePath> normalPath;
    Engine::Ref<SimplePath> happyPath;
    Engine::Ref<EmojiSpawner> emoji;

    void StartDog() { RunNormal(); }
    void RunNormal();
    void RunHappy();
    void OnFinishBeingHappy() { RunNormal(); }
};

class ParkStageController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> whistleFXPrefab;
    Engine::Ref<Engine::Animation::Animator> mainCharAnimator;
    EmojiSelector whistleEmoji;
    EmojiSelector normalEmoji;
    Tolvane::RangeFloat normalInterval{5.0f, 9.0f};
    Engine::Ref<EmojiSpawner> emoji;
    std::vector<Engine::Ref<SimplePath>> runPaths;
    std::vector<Engine::Ref<SimplePathMover>> runnerPrefabs;
    Engine::Ref<ParkDog> dog;
    std::map<Engine::InstanceId, Engine::Ref<SimplePathMover>> currentRunners;
    std::vector<Engine::Ref<Engine::SceneObject>> whistleFXs;

    void RequestWhistle();
    void OnAnimEvent(const std::string& name);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Engine::Routine LaneRoutine(Engine::Ref<ParkStageController> self, Engine::Ref<SimplePath> lane);
    static Engine::Routine WhistleRoutine(Engine::Ref<ParkStageController> self);
    static Engine::Routine IdleBubbleRoutine(Engine::Ref<ParkStageController> self);
    void TendLane(SimplePath* lane);
};

class BeachGirlfriend : public Engine::Behaviour {
public:
    enum class State { None = 0, Clapping = 1, Walking = 2, Dancing = 3 };

    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<SimplePath> path;
    Engine::Ref<Engine::Transform> lookTarget;
    Engine::Ref<EmojiSpawner> emoji;
    Tolvane::RangeFloat clapTimeRange{4.0f, 9.0f};
    Tolvane::RangeFloat danceTimeRange{4.0f, 9.0f};
    State CurrentState = State::None;
    float immobileStateEndTime = 0.0f;

    void BeginFromCurrentState();
    void AnimateClap();
    void AnimateWalk();
    void AnimateDance();
    void ResetAllTriggers();
    void Look(bool immediate);
    void PlaceAtBegining();

protected:
    void Awake() override;
    void OnEnable() override;
};

class BeachGuest : public Engine::Behaviour {
public:
    void OnAnimEnter(Engine::Animation::Animator* animator, Engine::Animation::AnimatorStateInfo stateInfo, int layer);

protected:
    void Awake() override;
};

class BeachMan : public Engine::Behaviour {
public:
    Engine::Ref<EmojiSpawner> emoji;
    Tolvane::RangeFloat emojiInterval{4.0f, 8.0f};

protected:
    void OnEnable() override;

private:
    static Engine::Routine Loop(Engine::Ref<BeachMan> self);
};
