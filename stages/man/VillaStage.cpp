/*
 * Plays out the idle life of a villa scene: a character leaves his resting spot for activities and
 * returns, a cleaner drives a closed loop of points, and a dog runs laps and rides the cleaner.
 * Waits run as coroutines and movement runs on path movers; the completion callback of a move sets
 * the next state and starts what follows. The character's departures are gated by canSwitchState_,
 * which stays false from leaving until he is back in Chill. The dog keeps its own state, which its
 * timers and walk callbacks both read and write. Coroutines resolve their owner again after a
 * wait, because it may have been destroyed meanwhile.
 */
#include "stages/man/VillaStage.h"

#include <string>
#include <utility>

#include "economy/items/LivingEnv.h"
#include "economy/items/LivingLife.h"
#include "economy/items/LivingItem.h"
#include "platform/core/SceneEvent.h"
#include "platform/math/Random.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;

ENGINE_REFLECT(LivingVillaCharacter) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(LivingVillaStageController) {
    reflect.Base<Engine::Behaviour>();
    // The quoted name is what gets registered, apart from the C++ accessor names, so renaming the
    // accessors must leave it as it is.
    reflect.Property("timeScale", &LivingVillaStageController::TimeScale, &LivingVillaStageController::SetTimeScale);
    ENGINE_PROPERTY(CanSwitchState, SetCanSwitchState);
    ENGINE_METHOD(CirclingAction);
    ENGINE_METHOD(BookAction);
    ENGINE_METHOD(ArtAction);
    ENGINE_METHOD(SeaAction);
    Engine::SceneMethod<&LivingVillaStageController::ChillAction>(reflect, "ChillAction");
}
ENGINE_REFLECT(LivingVillaDoge) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &LivingVillaDoge::TimeScale, &LivingVillaDoge::SetTimeScale);
    ENGINE_METHOD(ForceTrySit);
}
ENGINE_REFLECT(RoombaPathMover) { reflect.Base<Engine::Behaviour>(); }

namespace {

// Used for log text. With no default case a compiler can warn when a new state is missing here; a
// value outside the enum gives "?".
const char* StateName(LivingVillaCharacter::State state) {
    switch (state) {
        case LivingVillaCharacter::State::Chill: return "Chill";
        case LivingVillaCharacter::State::Book: return "Book";
        case LivingVillaCharacter::State::Art: return "Art";
        case LivingVillaCharacter::State::Circling: return "Circling";
        case LivingVillaCharacter::State::Sea: return "Sea";
    }
    return "?";
}

// A move callback that runs only while its owner lives.
template <class Owner, class F>
std::function<void()> While(Owner* owner, F f) {
    // The closure holds a Ref instead of the raw pointer and resolves it at call time. The
    // function is moved in, so whatever it captured by value lives as long as the callback does.
    Ref<Owner> ref(owner);
    return [ref, f = std::move(f)]() {
        if (Owner* live = ref.Get()) f(*live);
    };
}

}  // namespace

// LivingVillaCharacter

void LivingVillaCharacter::Reset() {
    mover = Ref<SimplePathMover>(GetComponentInChildren<SimplePathMover>(true));
    animator = Ref<Engine::Animation::Animator>(GetComponentInChildren<Engine::Animation::Animator>(true));
}

void LivingVillaCharacter::ShowBook(bool show) {
    // A request for the state the book already has is dropped, so the repeated hides from
    // ClearAll, Walk and SetState do not touch the object again.
    if (Engine::SceneObject* b = book.Get(); b && b->activeSelf() != show) b->SetActive(show);
}

// Resets the triggers as well as the flags, so a request not yet consumed cannot start the book or
// art pose after the state has changed. The "chill" flag is left alone here: SetState sets it in
// every case but Circling, which keeps its value.
void LivingVillaCharacter::ClearAll() {
    ShowBook(false);
    if (Engine::Animation::Animator* a = animator.Get()) {
        a->SetBool("walk", false);
        a->SetBool("sea", false);
        a->ResetTrigger("book");
        a->ResetTrigger("art");
    }
}

// ClearAll has to run before the switch, or it would wipe the flags the new state has just set.
// CurrentState is written even without an animator, so the controller's decisions do not depend on
// one.
void LivingVillaCharacter::SetState(State state) {
    ClearAll();
    Engine::Animation::Animator* a = animator.Get();
    CurrentState = state;
    switch (state) {
        case State::Chill:
            if (a) {
                a->SetBool("walk", false);
                a->SetBool("chill", true);
            }
            break;
        case State::Book:
            if (a) {
                a->SetTrigger("book");
                a->SetBool("chill", false);
            }
            ShowBook(true);
            break;
        case State::Art:
            if (a) {
                a->SetTrigger("art");
                a->SetBool("chill", false);
            }
            break;
        case State::Circling:
            if (a) a->SetBool("walk", true);
            ShowBook(false);
            break;
        case State::Sea:
            if (a) {
                a->SetBool("sea", true);
                a->SetBool("chill", false);
            }
            break;
    }
}

// Changes the pose but not CurrentState: on the way to his book the character still counts as
// being in Chill. CurrentState alone therefore cannot tell that he is under way; canSwitchState_
// does.
void LivingVillaCharacter::Walk() {
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool("walk", true);
    ShowBook(false);
}

// LivingVillaStageController

void LivingVillaStageController::OnEnable() {
    Ref<LivingVillaStageController> self(this);
    StartCoroutine(MainRoutine(self));
    // The look timer is what clears the "sea" flag, so a stage shown again in Sea needs a new one,
    // with a fresh seaTime draw.
    if (character && character->CurrentState == State::Sea) StartCoroutine(LookSeaRoutine(self));
}

// Returns a pointer into the properties vector, valid only until that vector is resized or
// replaced. With duplicate entries for a state the first one wins; with none the result is null
// after a log entry, and callers have to check it.
CharacterProperties* LivingVillaStageController::GetPropertiesFromState(State state) {
    for (CharacterProperties& entry : properties) {
        if (entry.state == state) return &entry;
    }
    Engine::Log::Error(std::string("No properties for the villa state ") + StateName(state), this);
    return nullptr;
}

SimplePathMover* LivingVillaStageController::Mover() {
    LivingVillaCharacter* c = character.Get();
    return c ? c->mover.Get() : nullptr;
}

// An entry without an item counts as owned. With an item, level 0 refuses and level 1 or more
// passes.
bool LivingVillaStageController::Owned(const CharacterProperties& entry) const {
    if (!entry.item) return true;
    return entry.item->CurrentLevel() >= 1;
}

Engine::Routine LivingVillaStageController::MainRoutine(Ref<LivingVillaStageController> self) {
    for (;;) {
        LivingVillaStageController* stage = self.Get();
        if (!stage) co_return;
        Tolvane::WaitForSecondsScaled slack = StageTime::Scaled(stage->slackTime.Rnd(), stage);
        co_await slack;
        // The pointer taken before the wait may be stale by now, so it is resolved again. A
        // missing character ends this loop until the next enable starts a new one.
        stage = self.Get();
        if (!stage || !stage->character) co_return;
        // A wake-up outside Chill, or while switching is barred, is lost and not queued: the next
        // try comes after another full slackTime draw, 6 to 12 by default. The same holds when the
        // drawn activity turns out not to be owned.
        if (stage->character->CurrentState != State::Chill) continue;
        const int draw = Engine::Random::Range(0, 4);
        if (!stage->canSwitchState_) continue;
        switch (draw) {
            case 0: stage->SwitchStateCircling(); break;
            case 1: stage->SwitchStateAction(State::Book); break;
            case 2: stage->SwitchStateAction(State::Art); break;
            default: stage->SwitchStateSea(); break;
        }
    }
}

// Waits before it spawns, so the first bubble comes one emojiInterval draw after the start. The
// loop does not look at the character's state; InterruptState or StartEmoji has to stop it when
// the state changes.
Engine::Routine LivingVillaStageController::EmojiRoutine(Ref<LivingVillaStageController> self, Ref<EmojiSpawner> emoji) {
    for (;;) {
        LivingVillaStageController* stage = self.Get();
        if (!stage) co_return;
        Tolvane::WaitForSecondsScaled pause = StageTime::Scaled(stage->emojiInterval.Rnd(), stage);
        co_await pause;
        if (!self || !emoji) co_return;
        emoji->Spawn(true);
    }
}

Engine::Routine LivingVillaStageController::LookSeaRoutine(Ref<LivingVillaStageController> self) {
    LivingVillaStageController* stage = self.Get();
    if (!stage) co_return;
    Tolvane::WaitForSecondsScaled look = StageTime::Scaled(stage->seaTime.Rnd(), stage);
    co_await look;
    stage = self.Get();
    LivingVillaCharacter* c = stage ? stage->character.Get() : nullptr;
    // Only the animator flag is cleared; CurrentState stays Sea. The walk back begins later, when
    // ChillAction is called.
    if (Engine::Animation::Animator* a = c ? c->animator.Get() : nullptr) a->SetBool("sea", false);
}

void LivingVillaStageController::StartEmoji(const CharacterProperties& entry) {
    // Stopping the old loop first keeps at most one bubble loop per stage. The handle is emptied
    // before the early return below, so an entry without a spawner leaves no handle to a stopped
    // routine.
    if (currentEmojiRoutine) StopCoroutine(currentEmojiRoutine);
    currentEmojiRoutine = {};
    if (!entry.emoji) {
        Engine::Log::Error(std::string("No bubbles for the villa state ") + StateName(entry.state), this);
        return;
    }
    currentEmojiRoutine = StartCoroutine(EmojiRoutine(Ref<LivingVillaStageController>(this), entry.emoji));
}

void LivingVillaStageController::FaceLocator(const CharacterProperties& entry) {
    SimplePathMover* m = Mover();
    if (!m || !entry.locator) return;
    // The direction is target minus own position: a mover at (1, 0, 0) and a locator at (1, 0, 3)
    // give (0, 0, 3), which is passed on without normalising.
    m->SetTargetForward(entry.locator->position() - m->transform()->position());
}

// Expects the state being left, since the bubbles to remove belong to its entry. Call it before
// SetState overwrites CurrentState. Even when no entry is found, the bubble loop is stopped.
void LivingVillaStageController::InterruptState(State state) {
    CharacterProperties* entry = GetPropertiesFromState(state);
    if (entry && entry->emoji) entry->emoji->Despawn();
    if (currentEmojiRoutine) StopCoroutine(currentEmojiRoutine);
    currentEmojiRoutine = {};
}

// This and the next three entry points drop a request when the character is missing, already in
// that state, or barred from switching. Nothing is queued, so a request made during another
// activity has no later effect.
void LivingVillaStageController::CirclingAction() {
    if (character && character->CurrentState != State::Circling && canSwitchState_) SwitchStateCircling();
}

void LivingVillaStageController::BookAction() {
    if (character && character->CurrentState != State::Book && canSwitchState_) SwitchStateAction(State::Book);
}

void LivingVillaStageController::ArtAction() {
    if (character && character->CurrentState != State::Art && canSwitchState_) SwitchStateAction(State::Art);
}

void LivingVillaStageController::SeaAction() {
    if (character && character->CurrentState != State::Sea && canSwitchState_) SwitchStateSea();
}

// Does not ask canSwitchState_: that flag is false during Book, Art and Sea, so asking would block
// the very return that sets it again. The animator arguments are unused.
void LivingVillaStageController::ChillAction(Engine::Animation::Animator*, Engine::Animation::AnimatorStateInfo, int) {
    if (character && character->CurrentState != State::Chill) SwitchStateChill();
}

void LivingVillaStageController::SwitchStateAction(State state) {
    CharacterProperties* entry = GetPropertiesFromState(state);
    LivingVillaCharacter* c = character.Get();
    SimplePathMover* m = Mover();
    // The checks come before InterruptState, so a refused switch leaves the bubbles, the pose and
    // canSwitchState_ as they were.
    if (!entry || !c || !m || !entry->path) return;
    if (!Owned(*entry)) return;
    InterruptState(c->CurrentState);
    canSwitchState_ = false;
    c->Walk();
    // The callback runs when the walk is over, by which time the vector behind entry may have
    // changed, so it carries a copy.
    const CharacterProperties target = *entry;
    StageWalk::WalkFromNearest(m, entry->path.Get(),
                               StageWalk::Walk{}.Lerp(true).Owner(this).Done(While(this, [target](LivingVillaStageController& stage) {
                                   if (stage.character) stage.character->SetState(target.state);
                                   stage.StartEmoji(target);
                                   stage.FaceLocator(target);
                               })));
}

// Unlike SwitchStateAction, this asks for no ownership, and arrival also starts the timer that
// ends the look.
void LivingVillaStageController::SwitchStateSea() {
    CharacterProperties* entry = GetPropertiesFromState(State::Sea);
    LivingVillaCharacter* c = character.Get();
    SimplePathMover* m = Mover();
    if (!entry || !c || !m || !entry->path) return;
    InterruptState(c->CurrentState);
    canSwitchState_ = false;
    c->Walk();
    const CharacterProperties target = *entry;
    StageWalk::Run(m, entry->path.Get(),
                   StageWalk::Walk{}.Lerp(false).Owner(this).Done(While(this, [target](LivingVillaStageController& stage) {
                       if (stage.character) stage.character->SetState(State::Sea);
                       stage.StartEmoji(target);
                       // The walk can complete while the stage is disabled. The look timer is then
                       // left to OnEnable, which starts it because CurrentState is already Sea.
                       if (stage.isActiveAndEnabled())
                           stage.StartCoroutine(LookSeaRoutine(Ref<LivingVillaStageController>(&stage)));
                   })));
}

void LivingVillaStageController::SwitchStateCircling() {
    CharacterProperties* entry = GetPropertiesFromState(State::Circling);
    LivingVillaCharacter* c = character.Get();
    SimplePathMover* m = Mover();
    if (!entry || !c || !m || !entry->path) return;
    if (!Owned(*entry)) return;
    // Has to come before the move: onStart sets CurrentState to Circling, and the old state's
    // bubbles could no longer be found through it.
    InterruptState(c->CurrentState);
    SimplePathMover::MoveParams params;
    params.pathLerpDirection = true;
    // Circling is the walk itself, so the state is set at the start of the move and not on arrival
    // as for Book, Art and Sea. SetState also raises the "walk" flag, which is why Walk is not
    // called here.
    params.onStart = While(this, [](LivingVillaStageController& stage) {
        if (stage.character) stage.character->SetState(State::Circling);
        stage.canSwitchState_ = false;
    });
    // The end of the path leads straight into Chill, without a walk back.
    params.onComplete = While(this, [](LivingVillaStageController& stage) { stage.SetToChill(); });
    m->MoveAlong(entry->path.Get(), params);
}

// Without a Chill entry the character still rests, only with no bubbles and no turn to the
// locator. Switching is allowed again either way, or the main loop could never send him off.
void LivingVillaStageController::SetToChill() {
    CharacterProperties* chill = GetPropertiesFromState(State::Chill);
    LivingVillaCharacter* c = character.Get();
    if (!c) return;
    InterruptState(c->CurrentState);
    c->SetState(State::Chill);
    if (chill) {
        StartEmoji(*chill);
        FaceLocator(*chill);
    }
    canSwitchState_ = true;
}

void LivingVillaStageController::SwitchStateChill() {
    LivingVillaCharacter* c = character.Get();
    SimplePathMover* m = Mover();
    if (!c) return;
    // The entry is that of the state being left, because its path is walked back flipped.
    // CurrentState keeps the old value until he arrives.
    CharacterProperties* entry = GetPropertiesFromState(c->CurrentState);
    if (!entry || !m || !entry->path) return;
    InterruptState(c->CurrentState);
    c->Walk();
    StageWalk::Run(m, entry->path.Get(),
                   StageWalk::Walk{}.Flipped().Lerp(true).Owner(this).Done(While(this, [](LivingVillaStageController& stage) {
                       if (stage.character) stage.character->SetState(State::Chill);
                       if (CharacterProperties* chill = stage.GetPropertiesFromState(State::Chill)) {
                           stage.FaceLocator(*chill);
                           stage.StartEmoji(*chill);
                       }
                       // Set on arrival and not at the start of the return; otherwise a request
                       // could send him off again halfway back.
                       stage.canSwitchState_ = true;
                   })));
}

// RoombaPathMover

void RoombaPathMover::Start() {
    // Move turns the cleaner with its own tween before each leg, so the mover's rotation is
    // switched off.
    if (SimplePathMover* m = mover.Get()) m->SetSelfRotate(false);
    Move();
}

// One leg is a turn followed by a drive, and the drive's completion calls Move again, so the loop
// needs no per-frame code. The path is read anew for each leg.
void RoombaPathMover::Move() {
    SimplePath* p = path.Get();
    SimplePathMover* m = mover.Get();
    if (!p || !m) return;
    const std::vector<Vector3>& points = p->path.points;
    // One point would be a move of length 0 that ends at once, again and again.
    if (points.size() < 2) return;
    // The index is a public field and the path may have become shorter since the last leg, so a
    // value out of range starts again at point 0.
    if (currentPointIndex < 0 || currentPointIndex >= static_cast<int>(points.size())) currentPointIndex = 0;
    // The path is closed by wrapping: with four points, index 3 leads to 0.
    int next = currentPointIndex + 1;
    if (next >= static_cast<int>(points.size())) next = 0;
    const Vector3 from = points[static_cast<std::size_t>(currentPointIndex)];
    const Vector3 to = points[static_cast<std::size_t>(next)];
    // Each turn takes the same time whatever its angle: a turnSpeed of 180 gives 0.5. A speed of 0
    // or less gives 0 and avoids the division.
    const float turn = m->turnSpeed > 0.0f ? 90.0f / m->turnSpeed : 0.0f;
    Ref<RoombaPathMover> self(this);
    Engine::Tween::LookAt(*transform(), to, turn).OnComplete([self, from, to, next] {
        RoombaPathMover* roomba = self.Get();
        SimplePathMover* live = roomba ? roomba->mover.Get() : nullptr;
        if (!live) return;
        SimplePathMover::MoveParams params;
        params.onComplete = [self, next] {
            if (RoombaPathMover* r = self.Get()) {
                // The index advances only once the drive has completed, so until then it names the
                // point the leg started from.
                r->currentPointIndex = next;
                r->Move();
            }
        };
        live->MoveBetween(from, to, params);
    });
}

// LivingVillaDoge

Engine::Transform* LivingVillaDoge::Roomba() const {
    const RoombaPathMover* r = roomba.Get();
    return r ? r->transform() : nullptr;
}

void LivingVillaDoge::Reset() {
    mover = Ref<SimplePathMover>(GetComponentInChildren<SimplePathMover>(true));
    animator = Ref<Engine::Animation::Animator>(GetComponentInChildren<Engine::Animation::Animator>(true));
}

// Starts the timer that belongs to the state: Sit gets a new ride wait, SitCooldown and Default a
// new cooldown. Run is already ready and needs none.
void LivingVillaDoge::OnEnable() {
    switch (currentState) {
        case State::Sit: StartRide(); break;
        case State::SitCooldown:
        case State::Default: SitCooldown(); break;
        case State::Run: break;
    }
}

// The chain of walks begins here; after that, the end of one walk starts the next. OnEnable deals
// with timers only.
void LivingVillaDoge::Start() {
    SitCooldown();
    NormalPathing();
}

// Sets Default, not State::SitCooldown, which GetOff uses for the walk back. While the dog is
// disabled no timer starts, but OnEnable finds Default and calls this again.
void LivingVillaDoge::SitCooldown() {
    if (cooldown_) StopCoroutine(cooldown_);
    cooldown_ = {};
    currentState = State::Default;
    if (isActiveAndEnabled()) cooldown_ = StartCoroutine(CooldownRoutine(Ref<LivingVillaDoge>(this)));
}

Engine::Routine LivingVillaDoge::CooldownRoutine(Ref<LivingVillaDoge> self) {
    LivingVillaDoge* dog = self.Get();
    if (!dog) co_return;
    Tolvane::WaitForSecondsScaled wait = StageTime::Scaled(dog->sitInterval.Rnd(), dog);
    co_await wait;
    // Run only marks the dog as ready. NormalPathing reads it at the end of a lap, so a lap under
    // way is finished first.
    if (LivingVillaDoge* live = self.Get()) live->currentState = State::Run;
}

void LivingVillaDoge::NormalPathing() {
    SimplePathMover* m = mover.Get();
    SimplePath* lap = normalPath.Get();
    if (!m || !lap) return;
    StageWalk::WalkFromNearest(m, lap, StageWalk::Walk{}.Lerp(false).Owner(this).Done(While(this, [](LivingVillaDoge& dog) {
                                   const LivingItem* item = dog.roombaItem.Get();
                                   // Checked once per lap. A missing item means no ride here,
                                   // whereas the controller's Owned accepts an entry without one.
                                   if (item && item->CurrentLevel() >= 1 && dog.currentState == State::Run) {
                                       dog.SitPathing();
                                   } else {
                                       dog.NormalPathing();
                                   }
                               })));
}

void LivingVillaDoge::SitPathing() {
    SimplePathMover* m = mover.Get();
    SimplePath* p = sitPath.Get();
    if (!m || !p) return;
    SimplePathMover::MoveParams params;
    // Reached when the dog walks the whole path without getting close enough; it then cools down
    // and goes back to its laps.
    params.onComplete = While(this, [](LivingVillaDoge& dog) { dog.BackToLap(); });
    Engine::Tween::Tween walk = m->MoveAlong(p, params);
    // The distance is measured during the walk because the cleaner moves too. The comparison is
    // strict: at the default sitDistance of 1, a gap of 0.99 starts the jump and a gap of exactly
    // 1 does not.
    walk.OnUpdate(While(this, [](LivingVillaDoge& dog) {
        // After the jump the state is Sit, so a further update of this walk cannot start a second
        // one.
        if (dog.currentState == State::Sit) return;
        const SimplePathMover* live = dog.mover.Get();
        const Engine::Transform* cleaner = dog.Roomba();
        if (!live || !cleaner) return;
        if (Vector3::Distance(live->transform()->position(), cleaner->position()) < dog.sitDistance) dog.SitOnRoomba();
    }));
}

void LivingVillaDoge::BackToLap() {
    SitCooldown();
    NormalPathing();
}

void LivingVillaDoge::SitOnRoomba() {
    SimplePathMover* m = mover.Get();
    Engine::Transform* seat = sitPosition.Get();
    const Engine::Transform* cleaner = Roomba();
    // Checked before anything changes, so a missing part cannot leave the dog half seated.
    if (!m || !seat || !cleaner) return;
    // A cooldown still running would make the dog "ready" during the ride; a hide then would
    // find Run and never end the ride.
    if (cooldown_) StopCoroutine(cooldown_);
    cooldown_ = {};
    currentState = State::Sit;
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool("sit", true);
    // The path walk has to end before the tweens below take over the body, or both would move it.
    m->Stop();
    Engine::Transform* body = m->transform();
    body->SetParent(seat, true);
    m->SetSelfRotate(false);
    // The seat is posed on the cleaner: turning to it is turning to the cleaner's rotation.
    Engine::Tween::LocalRotate(*body, Vector3::zero(), 0.2f);
    // The seat moves with the cleaner: the hop lands on the seat wherever it is by then.
    Ref<LivingVillaDoge> self(this);
    Engine::Tween::LocalMove(*body, Vector3::zero(), 0.05f).OnComplete([self] {
        // The hop may end after the dog was hidden. The ride is then not started here; OnEnable
        // finds Sit and starts it.
        if (LivingVillaDoge* dog = self.Get(); dog && dog->currentState == State::Sit && dog->isActiveAndEnabled()) dog->StartRide();
    });
}

// Replaces a ride timer that is still running, so only one can call GetOff. While disabled the
// handle stays empty and the state stays Sit.
void LivingVillaDoge::StartRide() {
    if (ride_) StopCoroutine(ride_);
    ride_ = {};
    if (isActiveAndEnabled()) ride_ = StartCoroutine(SitRoutine(Ref<LivingVillaDoge>(this)));
}

Engine::Routine LivingVillaDoge::SitRoutine(Ref<LivingVillaDoge> self) {
    LivingVillaDoge* dog = self.Get();
    if (!dog || !dog->mover) co_return;
    // The sitTime draw starts counting only after the mover reports that it is done, so a move
    // still ending does not shorten the ride.
    SimplePathMover::DoneMovingWait still = dog->mover->WaitUntilDoneMoving();
    co_await still;
    dog = self.Get();
    if (!dog) co_return;
    Tolvane::WaitForSecondsScaled ride = StageTime::Scaled(dog->sitTime.Rnd(), dog);
    co_await ride;
    if (LivingVillaDoge* live = self.Get()) live->GetOff();
}

void LivingVillaDoge::GetOff() {
    // This is called from the last step of SitRoutine, so the handle is just dropped; there is
    // nothing left to stop.
    ride_ = {};
    // Covers the walk back. BackToLap later moves on to Default and starts the timer.
    currentState = State::SitCooldown;
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool("sit", false);
    SimplePathMover* m = mover.Get();
    if (!m) return;
    m->SetSelfRotate(true);
    // The body returns to the dog's own object; left under the seat it would go on travelling with
    // the cleaner.
    m->transform()->SetParent(transform(), true);
    SimplePath* p = sitPath.Get();
    if (!p) return;
    StageWalk::WalkFromNearest(m, p, StageWalk::Walk{}.Lerp(false).Owner(this).Done(While(this, [](LivingVillaDoge& dog) {
                                   dog.BackToLap();
                               })));
}
