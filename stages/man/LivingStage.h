#pragma once
// The man world's living room: the player's character lies on his spot with his phone, then
// strolls along a wander path or goes to the piano or the art corner, plays or paints for a
// while and comes back to lie down again. Three tap targets reach it: the lying character sits up
// with a bubble, the piano and the art corner send him there at once.
//
// - LivingStageController: the cycle by CurrCharState and CurrActivityState. Each phase is one
//   routine on the controller that waits for its condition (polled once per frame) and then takes
//   the next step; CurrStateTimeLeft (-1 until the first draw) is lowered each frame by the frame
//   time times TimeScale, clamped at 0, so a lying phase or an activity cut by a hide resumes with
//   what was left. Every show re-runs the current phase's wait from its start.
// - LivingCharacter: the animator's parameters and the walk handshake: a walk request is granted
//   once the animator's layer 0 has reached "walk" (JustWalked answers it once). SitUp pops its
//   bubble once "situp" reaches 35 % of its length. OnActivityEmojiReady is called by the piano
//   and art clips.
// Taps count only while he lies and his animator plays "slacking"; the animator keeps its state
// over a hide, so a re-shown lying character takes taps again at once.
#include <functional>

#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/input/InteractiveTapTarget.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"

class LivingItem;

enum class CharState { Slack = 0, Wander = 1, Piano = 2, Art = 3 };
enum class ActivityState { PreWalk = 0, WalkingTo = 1, Activity = 2, WalkingBack = 3 };

struct CommonActivityData {
    CharState charState = CharState::Piano;
    Tolvane::RangeFloat timeRange{8.0f, 14.0f};
    Engine::Ref<SimplePath> path;
    bool smoothPath = false;
    Engine::Ref<Engine::Transform> locator;
    // The furniture of the activity; the stage does not read it.
    Engine::Ref<LivingItem> item;
    Engine::Ref<EmojiSpawner> emoji;
};

class LivingCharacter : public Engine::Behaviour {
public:
    static constexpr const char* PARAM_SLACK = "slack";
    static constexpr const char* PARAM_SITUP = "situp";
    static constexpr const char* PARAM_WALK = "walk";
    static constexpr const char* PARAM_ART = "art";
    static constexpr const char* PARAM_PIANO = "piano";

    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<Engine::SceneObject> phone;
    bool situpEmojiQueued = false;
    bool walkRequested = false;
    bool justWalked = false;
    std::function<void()> lastActivityEmojiSpawnAction;

    Engine::Animation::Animator* animator();
    bool HasWalkedFromLastRequest() const { return hasWalkedFromLastRequest_; }
    void SetHasWalkedFromLastRequest(bool value) { hasWalkedFromLastRequest_ = value; }

    bool IsSlackingAnimating();
    void SetSlack();
    void ClearActivity();
    void ClearSlack();
    void ClearWalk();
    void SetActivity(CharState act, std::function<void()> emojiSpawnAction);
    void RequestWalk();
    bool JustWalked();
    void SitUp(std::function<void()> onEmojiReadyToSpawn);
    void OnActivityEmojiReady();
    void ShowPhone(bool show);

protected:
    void Update() override;

private:
    static Engine::Routine SitUpRoutine(Engine::Ref<LivingCharacter> self, std::function<void()> onReady);
    bool InState(const char* state);

    Engine::Ref<Engine::Animation::Animator> _animator;
    bool hasWalkedFromLastRequest_ = false;
};

class LivingStageController : public Engine::Behaviour {
public:
    Engine::Ref<LivingCharacter> livingCharacter;
    Engine::Ref<Engine::Transform> slackLocator;
    Tolvane::RangeFloat slackTimeRange{10.0f, 20.0f};
    Engine::Ref<EmojiSpawner> situpEmoji;
    Engine::Ref<SimplePath> wanderPath;
    CommonActivityData pianoActivityData;
    CommonActivityData artActivityData;
    float CurrStateTimeLeft = -1.0f;

    CharState CurrCharState() const { return currCharState_; }
    void SetCurrCharState(CharState s) { currCharState_ = s; }
    CharState NextActivityCharStage() const { return nextActivityCharStage_; }
    void SetNextActivityCharStage(CharState s) { nextActivityCharStage_ = s; }
    ActivityState CurrActivityState() const { return currActivityState_; }
    void SetCurrActivityState(ActivityState s) { currActivityState_ = s; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s; }

    void SetNewSlack();
    void BeginState();
    void BeginStateWander();
    void BeginStatePiano() { BeginStateCommonActivity(pianoActivityData); }
    void BeginStateArt() { BeginStateCommonActivity(artActivityData); }

    void OnLayDownTapped(InteractiveTapTarget* target);
    void OnPianoTapped(InteractiveTapTarget* target);
    void OnArtTapped(InteractiveTapTarget* target);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void BeginStateCommonActivity(CommonActivityData& data);
    CommonActivityData& DataOf(CharState state) { return state == CharState::Art ? artActivityData : pianoActivityData; }
    bool TapsOpen();
    void SetPhone(bool show);
    void Run(Engine::Routine routine);

    static Engine::Routine SlackRoutine(Engine::Ref<LivingStageController> self);
    static Engine::Routine WalkRequestRoutine(Engine::Ref<LivingStageController> self, bool wander);
    static Engine::Routine MoverIdleRoutine(Engine::Ref<LivingStageController> self);
    static Engine::Routine ActivityRoutine(Engine::Ref<LivingStageController> self);

    CharState currCharState_ = CharState::Slack;
    CharState nextActivityCharStage_ = CharState::Wander;
    ActivityState currActivityState_ = ActivityState::PreWalk;
    float timeScale_ = 1.0f;
    // The pop of the running activity, made once per activity run.
    std::function<void()> activityEmojiAction_;
};
