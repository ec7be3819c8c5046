/*
 * Drives one character through lying, strolling and two activities as a chain of short routines.
 * BeginState reads the stored states and starts a routine; that routine waits for its condition,
 * writes the next state and starts its successor through one of the BeginState methods. Progress
 * is kept in the fields, not in the routines, which lets OnEnable pick up the current phase. New
 * states must therefore be written before the next routine is begun. The character class turns
 * these steps into animator parameters and reports when the walk animation has been reached.
 */
#include "stages/man/LivingStage.h"

#include <algorithm>
#include <utility>

#include "platform/animation/ClipEvents.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;

ENGINE_REFLECT(LivingCharacter) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnActivityEmojiReady);
    ENGINE_METHOD(ShowPhone);
}
ENGINE_REFLECT(LivingStageController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(TimeScale, SetTimeScale);
    ENGINE_METHOD(OnLayDownTapped);
    ENGINE_METHOD(OnPianoTapped);
    ENGINE_METHOD(OnArtTapped);
}

// The piano and art clips call the pop by its name.
static const bool kClipEventsRegistered = [] {
    Engine::Animation::ClipEvents::Register<LivingCharacter>("OnActivityEmojiReady", &LivingCharacter::OnActivityEmojiReady);
    return true;
}();

// LivingCharacter

Engine::Animation::Animator* LivingCharacter::animator() {
    if (!_animator) _animator = Ref<Engine::Animation::Animator>(GetComponentInChildren<Engine::Animation::Animator>());
    return _animator.Get();
}

bool LivingCharacter::InState(const char* state) {
    Engine::Animation::Animator* a = animator();
    return a && a->GetCurrentAnimatorStateInfo(0).IsName(state);
}

bool LivingCharacter::IsSlackingAnimating() { return InState("slacking"); }

void LivingCharacter::SetSlack() {
    if (Engine::Animation::Animator* a = animator()) {
        a->SetTrigger(PARAM_SLACK);
        a->SetBool(PARAM_WALK, false);
    }
    ClearActivity();
}

void LivingCharacter::ClearActivity() {
    if (Engine::Animation::Animator* a = animator()) {
        a->ResetTrigger(PARAM_PIANO);
        a->ResetTrigger(PARAM_ART);
    }
}

void LivingCharacter::ClearSlack() {
    if (Engine::Animation::Animator* a = animator()) a->ResetTrigger(PARAM_SLACK);
}

void LivingCharacter::ClearWalk() {
    if (Engine::Animation::Animator* a = animator()) a->SetBool(PARAM_WALK, false);
}

// Only Art and Piano set a trigger; other values just clear the competing slack and walk requests.
// The action is stored even without an animator and runs later, when the clip event reaches
// OnActivityEmojiReady.
void LivingCharacter::SetActivity(CharState act, std::function<void()> emojiSpawnAction) {
    if (Engine::Animation::Animator* a = animator()) {
        if (act == CharState::Art) a->SetTrigger(PARAM_ART);
        if (act == CharState::Piano) a->SetTrigger(PARAM_PIANO);
        a->ResetTrigger(PARAM_SLACK);
        a->SetBool(PARAM_WALK, false);
    }
    lastActivityEmojiSpawnAction = std::move(emojiSpawnAction);
}

void LivingCharacter::RequestWalk() {
    hasWalkedFromLastRequest_ = false;
    walkRequested = true;
    // The walk back from an activity can also leave this flag set, as MoverIdleRoutine does not
    // read it. Clearing it here keeps that old answer from granting the new request before the
    // animator walks.
    justWalked = false;
    if (Engine::Animation::Animator* a = animator()) {
        a->SetBool(PARAM_WALK, true);
        a->ResetTrigger(PARAM_SLACK);
    }
    ClearActivity();
}

// Reading consumes the answer: after true, further calls return false until Update grants another
// request. A second reader would take the answer away from WalkRequestRoutine.
bool LivingCharacter::JustWalked() {
    const bool walked = justWalked;
    justWalked = false;
    return walked;
}

// Two taps before the animator leaves "slacking" start two routines that share situpEmojiQueued.
// The first to continue clears it and the other then ends without its callback, so one bubble
// appears.
void LivingCharacter::SitUp(std::function<void()> onEmojiReadyToSpawn) {
    if (!IsSlackingAnimating()) return;
    situpEmojiQueued = true;
    if (Engine::Animation::Animator* a = animator()) a->SetTrigger(PARAM_SITUP);
    StartCoroutine(SitUpRoutine(Ref<LivingCharacter>(this), std::move(onEmojiReadyToSpawn)));
}

Engine::Routine LivingCharacter::SitUpRoutine(Ref<LivingCharacter> self, std::function<void()> onReady) {
    // A character that is gone or a cleared flag ends the wait, while a missing animator keeps it
    // going. For a two-second state played at normal speed, 0.35 is reached after 0.7 seconds.
    Engine::WaitUntil reached([self] {
        LivingCharacter* live = self.Get();
        if (!live || !live->situpEmojiQueued) return true;
        Engine::Animation::Animator* a = live->animator();
        if (!a) return false;
        const Engine::Animation::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        return info.IsName("situp") && info.normalizedTime >= 0.35f;
    });
    co_await reached;
    LivingCharacter* live = self.Get();
    if (!live || !live->situpEmojiQueued) co_return;
    live->situpEmojiQueued = false;
    if (onReady) onReady();
}

void LivingCharacter::OnActivityEmojiReady() {
    if (lastActivityEmojiSpawnAction) lastActivityEmojiSpawnAction();
}

void LivingCharacter::ShowPhone(bool show) {
    if (Engine::SceneObject* p = phone.Get()) p->SetActive(show);
}

// Grants a walk request once the animator is really in "walk". The parameter is then dropped at
// once, so it serves as a one-time request and not as a sign that the character is still moving.
void LivingCharacter::Update() {
    if (!walkRequested || !InState("walk")) return;
    hasWalkedFromLastRequest_ = true;
    justWalked = true;
    walkRequested = false;
    ClearWalk();
}

// LivingStageController

void LivingStageController::OnEnable() {
    // The starting value of -1 marks that no time was drawn yet. Update stops at 0, so a later
    // show keeps the remaining time and the current state instead of drawing anew.
    if (CurrStateTimeLeft < 0.0f) SetNewSlack();
    BeginState();
}

void LivingStageController::Update() {
    // With 10 seconds left, a frame of 0.02 seconds and a time scale of 2, 9.96 remain. During
    // walks the value is already 0, as the phase before ran it out.
    if (CurrStateTimeLeft > 0.0f)
        CurrStateTimeLeft = std::max(0.0f, CurrStateTimeLeft - Engine::Time::deltaTime() * timeScale_);
}

// State and time are set before the references are checked, so the lying phase runs its length
// even without a character, mover or locator; what depends on them is left out.
void LivingStageController::SetNewSlack() {
    currCharState_ = CharState::Slack;
    CurrStateTimeLeft = slackTimeRange.Rnd();
    LivingCharacter* character = livingCharacter.Get();
    if (!character) return;
    character->SetSlack();
    SimplePathMover* mover = character->mover.Get();
    Engine::Transform* locator = slackLocator.Get();
    if (!mover || !locator) return;
    StageWalk::SnapTo(mover->transform(), locator);
    mover->SetTargetForward(locator->TransformDirection(Vector3::forward()));
}

void LivingStageController::SetPhone(bool show) {
    if (LivingCharacter* character = livingCharacter.Get()) character->ShowPhone(show);
}

void LivingStageController::Run(Engine::Routine routine) { StartCoroutine(std::move(routine)); }

// Used where the character state may have changed, which is why the phone is set here. Phase
// changes within a stroll or an activity call the narrower methods directly, as the phone stays
// hidden throughout.
void LivingStageController::BeginState() {
    SetPhone(currCharState_ == CharState::Slack);
    switch (currCharState_) {
        case CharState::Slack: Run(SlackRoutine(Ref<LivingStageController>(this))); break;
        case CharState::Wander: BeginStateWander(); break;
        case CharState::Piano: BeginStatePiano(); break;
        case CharState::Art: BeginStateArt(); break;
    }
}

void LivingStageController::BeginStateWander() {
    Ref<LivingStageController> self(this);
    switch (currActivityState_) {
        case ActivityState::PreWalk: Run(WalkRequestRoutine(self, true)); break;
        case ActivityState::WalkingTo:
        case ActivityState::WalkingBack:
        // A stroll has no activity phase: one that ends up here walks back.
        case ActivityState::Activity: Run(MoverIdleRoutine(self)); break;
    }
}

void LivingStageController::BeginStateCommonActivity(CommonActivityData&) {
    Ref<LivingStageController> self(this);
    switch (currActivityState_) {
        case ActivityState::PreWalk: Run(WalkRequestRoutine(self, false)); break;
        case ActivityState::WalkingTo:
        case ActivityState::WalkingBack: Run(MoverIdleRoutine(self)); break;
        case ActivityState::Activity: Run(ActivityRoutine(self)); break;
    }
}

Engine::Routine LivingStageController::SlackRoutine(Ref<LivingStageController> self) {
    Engine::WaitUntil over([self] { return !self || self->CurrStateTimeLeft <= 0.0f; });
    co_await over;
    LivingStageController* stage = self.Get();
    if (!stage) co_return;
    // A tap on the piano makes this Piano, while Slack and Wander both lead to a stroll. The wish
    // is then reset to Wander, so one tap counts for one trip.
    const CharState next = stage->nextActivityCharStage_;
    stage->currCharState_ = next == CharState::Piano || next == CharState::Art ? next : CharState::Wander;
    stage->nextActivityCharStage_ = CharState::Wander;
    stage->currActivityState_ = ActivityState::PreWalk;
    // The request comes before BeginState because WalkRequestRoutine polls JustWalked, and
    // RequestWalk is what clears an old answer and arms the new one.
    if (LivingCharacter* character = stage->livingCharacter.Get()) character->RequestWalk();
    stage->BeginState();
}

// PreWalk of a stroll or an activity: once the animator walks, the walk towards it starts.
Engine::Routine LivingStageController::WalkRequestRoutine(Ref<LivingStageController> self, bool wander) {
    Engine::WaitUntil walking([self] {
        LivingStageController* live = self.Get();
        LivingCharacter* character = live ? live->livingCharacter.Get() : nullptr;
        return !live || !character || character->JustWalked();
    });
    co_await walking;
    LivingStageController* stage = self.Get();
    LivingCharacter* character = stage ? stage->livingCharacter.Get() : nullptr;
    SimplePathMover* mover = character ? character->mover.Get() : nullptr;
    if (!stage || !mover) co_return;
    stage->currActivityState_ = ActivityState::WalkingTo;
    if (wander) {
        SimplePath* path = stage->wanderPath.Get();
        if (path) {
            Vector3 start;
            Vector3 forward;
            path->GetPathStart(true, start, forward);
            Ref<SimplePathMover> moverRef(mover);
            Ref<SimplePath> pathRef(path);
            // The stroll has two legs: straight to the path's start, then along it from the
            // callback. References are captured, not pointers, because mover or path may be gone
            // by the time the first leg ends.
            StageWalk::StraightTo(mover, start, StageWalk::Walk().Owner(stage).Done([moverRef, pathRef] {
                SimplePathMover::MoveParams params;
                params.pathLerpDirection = true;
                params.pathSmoothPosition = true;
                if (moverRef && pathRef) moverRef->MoveAlong(pathRef.Get(), params);
            }));
        }
        // Must follow the start of the walk: MoverIdleRoutine takes a mover that stands still as
        // arrived. Without a wander path he therefore turns back at once.
        stage->BeginStateWander();
    } else {
        CommonActivityData& data = stage->DataOf(stage->currCharState_);
        if (SimplePath* path = data.path.Get()) {
            StageWalk::WalkFromNearest(mover, path,
                                       StageWalk::Walk().Owner(stage).Lerp(data.smoothPath).Flipped(false));
        }
        stage->BeginStateCommonActivity(data);
    }
}

// WalkingTo and WalkingBack: the next step once the mover has arrived.
Engine::Routine LivingStageController::MoverIdleRoutine(Ref<LivingStageController> self) {
    // A missing controller, character or mover counts as arrived, so the wait cannot hang on it.
    Engine::WaitUntil arrived([self] {
        LivingStageController* live = self.Get();
        LivingCharacter* character = live ? live->livingCharacter.Get() : nullptr;
        SimplePathMover* mover = character ? character->mover.Get() : nullptr;
        return !mover || !mover->isMoving();
    });
    co_await arrived;
    LivingStageController* stage = self.Get();
    if (!stage) co_return;
    LivingCharacter* character = stage->livingCharacter.Get();
    SimplePathMover* mover = character ? character->mover.Get() : nullptr;
    if (stage->currActivityState_ == ActivityState::WalkingBack) {
        stage->SetNewSlack();
        stage->BeginState();
        co_return;
    }
    if (stage->currCharState_ == CharState::Wander) {
        stage->currActivityState_ = ActivityState::WalkingBack;
        Engine::Transform* locator = stage->slackLocator.Get();
        if (mover && locator) {
            Ref<SimplePathMover> moverRef(mover);
            Ref<Engine::Transform> locatorRef(locator);
            StageWalk::StraightTo(mover, locator->position(), StageWalk::Walk().Owner(stage).Done([moverRef, locatorRef] {
                if (moverRef && locatorRef) moverRef->SetTargetForward(locatorRef->TransformDirection(Vector3::forward()));
            }));
        }
        stage->BeginStateWander();
        co_return;
    }
    CommonActivityData& data = stage->DataOf(stage->currCharState_);
    stage->currActivityState_ = ActivityState::Activity;
    if (mover) {
        if (Engine::Transform* locator = data.locator.Get()) {
            StageWalk::SnapTo(mover->transform(), locator);
            mover->SetTargetForward(locator->TransformDirection(Vector3::forward()));
        }
    }
    Ref<EmojiSpawner> emoji = data.emoji;
    stage->activityEmojiAction_ = [emoji] {
        if (EmojiSpawner* spawner = emoji.Get()) spawner->Spawn(true);
    };
    if (character) character->SetActivity(data.charState, stage->activityEmojiAction_);
    // The time left is still 0 from the lying phase, so it must be drawn before ActivityRoutine
    // starts or the activity would end at once. A draw of 10 at time scale 2 lasts 5 seconds.
    stage->CurrStateTimeLeft = data.timeRange.Rnd();
    stage->BeginStateCommonActivity(data);
}

Engine::Routine LivingStageController::ActivityRoutine(Ref<LivingStageController> self) {
    Engine::WaitUntil over([self] { return !self || self->CurrStateTimeLeft <= 0.0f; });
    co_await over;
    LivingStageController* stage = self.Get();
    if (!stage) co_return;
    CommonActivityData& data = stage->DataOf(stage->currCharState_);
    stage->currActivityState_ = ActivityState::WalkingBack;
    LivingCharacter* character = stage->livingCharacter.Get();
    SimplePathMover* mover = character ? character->mover.Get() : nullptr;
    SimplePath* path = data.path.Get();
    if (mover && path) {
        Vector3 end;
        Vector3 direction;
        path->GetPathEnd(true, end, direction);
        // The activity took place at the locator, so he is put on the path's end before walking it
        // in reverse.
        mover->transform()->SetPosition(end);
        const Vector3 back = direction * -1.0f;
        // An end direction of (0, 0, 1) gives a facing of (0, 0, -1). A zero direction defines no
        // rotation, so the present one is kept.
        if (back.sqrMagnitude() > 0.0f) {
            mover->transform()->SetRotation(Engine::Quaternion::LookRotation(back));
            mover->SetTargetForward(back);
        }
        SimplePathMover::MoveParams params;
        params.flip = true;
        params.pathLerpDirection = data.smoothPath;
        params.pathSmoothPosition = data.smoothPath;
        mover->MoveAlong(path, params);
    }
    if (character) character->RequestWalk();
    stage->BeginStateCommonActivity(data);
}

// Taps

bool LivingStageController::TapsOpen() {
    LivingCharacter* character = livingCharacter.Get();
    // The animator can lag behind the state, and sitting up leaves "slacking" while the state
    // remains Slack, so both are tested.
    return currCharState_ == CharState::Slack && character && character->IsSlackingAnimating();
}

void LivingStageController::OnLayDownTapped(InteractiveTapTarget*) {
    if (!TapsOpen()) return;
    Ref<EmojiSpawner> emoji = situpEmoji;
    livingCharacter->SitUp([emoji] {
        if (EmojiSpawner* spawner = emoji.Get()) spawner->Spawn(true);
    });
}

void LivingStageController::OnPianoTapped(InteractiveTapTarget*) {
    if (!TapsOpen()) return;
    // Ends SlackRoutine's wait at its next poll, after which the wish is read. A tap on the art
    // corner before that still replaces it, since the state is Slack until then.
    CurrStateTimeLeft = 0.0f;
    nextActivityCharStage_ = CharState::Piano;
}

void LivingStageController::OnArtTapped(InteractiveTapTarget*) {
    if (!TapsOpen()) return;
    CurrStateTimeLeft = 0.0f;
    nextActivityCharStage_ = CharState::Art;
}
