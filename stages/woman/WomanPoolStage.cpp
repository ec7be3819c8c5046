/*
 * Plays a pool scene in which the woman alternates between chilling and talking until a speed
 * boost sends her for a swim. Her phase timer raises onStateCompleted, the stage controller
 * answers by switching her state, and the new state starts the next timer. A swim is a chain of
 * walks and animation clip events: path to the pool, jump, Submerge, laps, ladder, ClimbOut and
 * the way back to the chair. IsSwimming and IsInPool tell the waiter and the guitarist to hold
 * off, and onSwim tells them the moment she leaves. The controller must be enabled before these
 * actors, because it hands them the reference through which they reach the time scale and each
 * other.
 */
#include "stages/woman/WomanPoolStage.h"

#include "platform/animation/ClipEvents.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/TransformTweens.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;

ENGINE_REFLECT(WomanPoolFriend) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(CheerFriend);
    ENGINE_METHOD(StopCheer);
}
ENGINE_REFLECT(WomanPoolCameraController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(ChangeCamera);
}
ENGINE_REFLECT(WomanPoolMainCharacter) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Swim);
    ENGINE_METHOD(Submerge);
    ENGINE_METHOD(ClimbOut);
    ENGINE_METHOD(Splash);
    ENGINE_METHOD(Splash_Left);
    ENGINE_METHOD(Splash_Right);
}
ENGINE_REFLECT(WomanPoolWaiter) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(ServeDrink);
}
ENGINE_REFLECT(WomanPoolGuitarMan) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(WomanPoolStageController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &WomanPoolStageController::TimeScale, &WomanPoolStageController::SetTimeScale);
}

namespace {

const bool registered = [] {
    // Her actors read the controller from their enable handlers: it must be enabled first.
    Engine::ExecutionOrder::Set<WomanPoolStageController>(-10);
    using Engine::Animation::ClipEvents;
    // These strings are the event names by which animation clips call the methods, so they must
    // match the clips. Submerge and ClimbOut move the swim on to its next step; the splashes just
    // play particles.
    ClipEvents::Register<WomanPoolMainCharacter>("Submerge", &WomanPoolMainCharacter::Submerge);
    ClipEvents::Register<WomanPoolMainCharacter>("ClimbOut", &WomanPoolMainCharacter::ClimbOut);
    ClipEvents::Register<WomanPoolMainCharacter>("Splash", &WomanPoolMainCharacter::Splash);
    ClipEvents::Register<WomanPoolMainCharacter>("Splash_Left", &WomanPoolMainCharacter::Splash_Left);
    ClipEvents::Register<WomanPoolMainCharacter>("Splash_Right", &WomanPoolMainCharacter::Splash_Right);
    return true;
}();

void Show(const Ref<Engine::SceneObject>& object, bool shown) {
    if (Engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

// This reads the object's own active flag; a missing object counts as not shown.
bool Shown(const Ref<Engine::SceneObject>& object) {
    const Engine::SceneObject* o = object.Get();
    return o && o->activeSelf();
}

void PlayParticles(const Ref<Engine::Render::ParticleSystem>& system) {
    if (Engine::Render::ParticleSystem* p = system.Get()) p->Play();
}

Engine::Vector3 ForwardOf(const Engine::Transform* t) { return t->rotation() * Engine::Vector3::forward(); }

}  // namespace

// WomanPoolFriend

void WomanPoolFriend::SetBool(const char* name, bool value) {
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool(name, value);
}

// Moves the bubble anchor between the talking and the clapping spot. The local position, rotation
// and scale are reset after the new parent is set, so the anchor sits exactly on the point
// whatever offset it had before.
void WomanPoolFriend::MoveSpawnerUnder(Engine::Transform* point) {
    EmojiAutoSpawner* loop = autoSpawner.Get();
    EmojiSpawner* anchor = loop ? loop->emoji.Get() : nullptr;
    if (!anchor || !point) return;
    Engine::Transform* t = anchor->transform();
    t->SetParent(point, false);
    t->SetLocalPosition(Engine::Vector3::zero());
    t->SetLocalRotation(Engine::Quaternion::identity());
    t->SetLocalScale(Engine::Vector3::one());
}

void WomanPoolFriend::CheerFriend() {
    SetBool("walk", true);
    SimplePathMover* m = mover.Get();
    SimplePath* path = poolPath.Get();
    if (!m || !path) return;
    // The walk may outlast the friend, so the handler holds a reference and checks it before
    // touching any member.
    Ref<WomanPoolFriend> self(this);
    StageWalk::Run(m, path, StageWalk::Walk().Owner(this).Done([self] {
        if (!self) return;
        self->SetBool("clap", true);
        self->SetBool("walk", false);
        self->MoveSpawnerUnder(self->clapEmojiPoint.Get());
        if (EmojiAutoSpawner* loop = self->autoSpawner.Get()) loop->Spawn();
    }));
}

void WomanPoolFriend::StopCheer() {
    // The bubble loop stops before she sets off, and the anchor returns to the talking spot on
    // arrival. CheerFriend does the reverse: it moves the anchor first and then starts the loop.
    if (EmojiAutoSpawner* loop = autoSpawner.Get()) loop->Stop();
    SetBool("clap", false);
    SetBool("walk", true);
    SimplePathMover* m = mover.Get();
    SimplePath* path = poolPath.Get();
    if (!m || !path) return;
    Ref<WomanPoolFriend> self(this);
    StageWalk::Run(m, path, StageWalk::Walk().Flipped().Owner(this).Done([self] {
        if (!self) return;
        self->SetBool("walk", false);
        self->MoveSpawnerUnder(self->talkEmojiPoint.Get());
    }));
}

// WomanPoolCameraController

void WomanPoolCameraController::ChangeCamera(bool flip) {
    // A camera run still under way is killed first, so that an outward and a return run do not
    // both drive the mover when a swim ends early.
    current.Kill();
    SimplePathMover* m = mover.Get();
    SimplePath* path = cameraPath.Get();
    if (!m || !path) return;
    current = StageWalk::Run(m, path, StageWalk::Walk().Flipped(flip).Owner(this));
}

// WomanPoolMainCharacter

void WomanPoolMainCharacter::SetBool(const char* name, bool value) {
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool(name, value);
}

void WomanPoolMainCharacter::PutAt(const Engine::Transform* point) {
    if (!point) return;
    transform()->SetPosition(point->position());
    transform()->SetRotation(point->rotation());
    // The mover gets the same facing as the transform, so that the two agree on where she looks.
    if (SimplePathMover* m = mover.Get()) m->SetTargetForward(ForwardOf(point));
}

void WomanPoolMainCharacter::SetState(State state) {
    // Swim is passed over here: that state is entered through GoSwim, which also starts the walk
    // and tells the listeners.
    if (state == State::Talk) Talk();
    if (state == State::Chill) Chill();
}

void WomanPoolMainCharacter::Chill() {
    CurrentState = State::Chill;
    // ClimbOut's last walk raises onStateCompleted while CurrentState is still Swim, so the
    // controller calls Chill with IsInPool set. This branch then just closes the swim, and the
    // animator flags are set by that walk's handler.
    if (IsInPool) {
        // The end of the return from swimming: the return restarts the timer itself.
        ShouldGetOut = false;
        IsInPool = false;
        return;
    }
    SetBool("walk", false);
    SetBool("talk", false);
    SetBool("chill", true);
    StartActionTimer();
}

void WomanPoolMainCharacter::Talk() {
    CurrentState = State::Talk;
    // Talk can be entered while the bubble loop is already going, and a second one must not be
    // started on top of it.
    if (EmojiAutoSpawner* loop = autoSpawner.Get(); loop && !loop->spawn.IsRunning()) loop->Spawn();
    SetBool("walk", false);
    SetBool("chill", false);
    SetBool("talk", true);
    // The upper bound is exclusive, so talkRand is 0 or 1.
    if (Engine::Animation::Animator* a = animator.Get()) a->SetInteger("talkRand", Engine::Random::Range(0, 2));
    StartActionTimer();
}

// The routine is wrapped by action, which lets GoSwim stop it and OnEnable see whether a phase was
// under way when she was hidden.
void WomanPoolMainCharacter::StartActionTimer() { StartCoroutine(action.BoolRoutine(this, ActionRoutine(this))); }

Engine::Routine WomanPoolMainCharacter::ActionRoutine(WomanPoolMainCharacter* self) {
    auto phase = StageTime::Scaled(self->actionTime.Random(), self->StageController.Get());
    co_await phase;
    // The controller's handler calls Talk or Chill, and these start the next timer, so the phases
    // keep each other going without a loop here.
    self->onStateCompleted();
}

// Turns the room's speed into swimming orders, and does nothing until the stage has started. At
// rest, 2 starts a swim. While she swims, 1 ends it: at once if she is in the pool, otherwise
// through ShouldGetOut, which is read when her first run along the swim path is done. Other values
// change nothing.
void WomanPoolMainCharacter::Swim(float speedMult) {
    WomanPoolStageController* stage = StageController.Get();
    if (!stage || !stage->Started) return;
    // Exact values on purpose: the room passes 1 (no boost) and 2 (the gold power-up) exactly.
    if (IsSwimming) {
        if (speedMult != 1.0f) return;
        if (IsInPool) {
            StopSwimming();
        } else {
            ShouldGetOut = true;
        }
        return;
    }
    if (speedMult != 2.0f) return;
    // IsInPool without IsSwimming means she is on her way out. A boost arriving then clears
    // ShouldGetOut but starts no new swim.
    if (IsInPool) {
        ShouldGetOut = false;
    } else {
        GoSwim();
    }
}

void WomanPoolMainCharacter::WalkAnimation() {
    if (EmojiAutoSpawner* loop = autoSpawner.Get()) {
        if (EmojiSpawner* anchor = loop->emoji.Get()) anchor->Despawn();
        loop->Stop();
    }
    // A climb trigger that is still set would otherwise be left over for the next swim.
    if (Engine::Animation::Animator* a = animator.Get()) a->ResetTrigger("climb");
    SetBool("talk", false);
    SetBool("chill", false);
    SetBool("walk", true);
}

void WomanPoolMainCharacter::GoSwim() {
    CurrentState = State::Swim;
    // The phase timer has to stop, or it would raise onStateCompleted during the swim and the
    // controller would set her to chill.
    action.ForceStop();
    // The flag is raised before onSwim so that the listeners, and the checks in Errand and Switch,
    // already find her swimming.
    IsSwimming = true;
    onSwim();
    WalkAnimation();
    Show(drink, false);
    if (WomanPoolStageController* stage = StageController.Get()) {
        if (WomanPoolCameraController* camera = stage->cameraController.Get()) camera->ChangeCamera(false);
    }
    if (WomanPoolFriend* f = friend_.Get()) f->CheerFriend();
    SimplePathMover* m = mover.Get();
    SimplePath* path = poolPath.Get();
    if (!m || !path) return;
    m->SetSelfRotate(true);
    Ref<WomanPoolMainCharacter> self(this);
    StageWalk::Run(m, path, StageWalk::Walk().Owner(this).Done([self] {
        if (!self) return;
        // She is put exactly on the jump point before the trigger. The chain then rests until a
        // clip event calls Submerge.
        self->PutAt(self->jumpPoint.Get());
        self->SetBool("walk", false);
        if (Engine::Animation::Animator* a = self->animator.Get()) a->SetTrigger("jump");
    }));
}

void WomanPoolMainCharacter::Submerge() { StartEmerge(); }

void WomanPoolMainCharacter::StartEmerge() { StartCoroutine(emerge.BoolRoutine(this, EmergeRoutine(this))); }

Engine::Routine WomanPoolMainCharacter::EmergeRoutine(WomanPoolMainCharacter* self) {
    // This runs from the top again if a hide cut it short, so she is put back at the submerge
    // point and waits the full second again.
    self->PutAt(self->submergePoint.Get());
    auto under = StageTime::Scaled(1.0f, self->StageController.Get());
    co_await under;
    SimplePathMover* m = self->mover.Get();
    SimplePath* path = self->swimPath.Get();
    if (!m || !path) co_return;
    m->faceForward = true;
    // Swimming and walking share one mover, so its speed is changed here and set back to walkSpeed
    // in ClimbOut.
    m->moveSpeed = self->swimSpeed;
    Engine::Transform* lane = path->transform();
    Engine::Vector3 at = lane->position();
    // It is the swim path that is raised, not the woman. It is first brought level with her: if
    // she is at height -2 and emergePoint at 0, the path starts at -2 and climbs to 0 within one
    // second.
    at.y = self->transform()->position().y;
    lane->SetPosition(at);
    // The rise is plain game time: the boost does not hurry her to the surface.
    if (const Engine::Transform* surface = self->emergePoint.Get()) Engine::Tween::MoveY(*lane, surface->position().y, 1.0f);
    PlayParticles(self->particles);
    Ref<WomanPoolMainCharacter> ref(self);
    StageWalk::Run(m, path, StageWalk::Walk().Owner(self).Done([ref] {
        WomanPoolMainCharacter* woman = ref.Get();
        if (!woman) return;
        // IsInPool turns true after this first run, not at the jump. A boost that ended earlier
        // has left ShouldGetOut set, and she heads for the ladder instead of starting laps.
        woman->IsInPool = true;
        if (woman->ShouldGetOut) {
            woman->StopSwimming();
        } else {
            woman->SwimLaps();
        }
    }));
    if (Engine::Animation::Animator* a = self->animator.Get()) a->ResetTrigger("jump");
    self->SetBool("swim", true);
}

void WomanPoolMainCharacter::SwimLaps() {
    SimplePathMover* m = mover.Get();
    SimplePath* path = swimPath.Get();
    if (!m || !path) return;
    SimplePathMover::MoveParams laps;
    laps.repeats = -1;
    laps.pathLerpDirection = true;
    // The laps get no Done handler; StopSwimming ends them by stopping the mover.
    m->MoveAlong(path, laps);
}

void WomanPoolMainCharacter::StopSwimming() {
    SimplePathMover* m = mover.Get();
    if (m) m->Stop();
    // IsInPool stays true until Chill clears it at the chair. For the whole way to the ladder, up
    // and back, the waiter and the guitarist therefore still count her as away.
    IsSwimming = false;
    const Engine::Transform* ladder = climbUpPoint.Get();
    if (!m || !ladder) return;
    Ref<WomanPoolMainCharacter> self(this);
    StageWalk::StraightTo(m, ladder->position(), StageWalk::Walk().Owner(this).Done([self] {
        WomanPoolMainCharacter* woman = self.Get();
        if (!woman) return;
        if (Engine::Render::ParticleSystem* p = woman->particles.Get()) p->Stop();
        if (WomanPoolStageController* stage = woman->StageController.Get()) {
            if (WomanPoolCameraController* camera = stage->cameraController.Get()) camera->ChangeCamera(true);
        }
        const Engine::Transform* up = woman->climbUpPoint.Get();
        // She is turned to the ladder's facing before the climb begins. From here the climb clip
        // has to call ClimbOut for the return to go on.
        if (SimplePathMover* mv = woman->mover.Get(); mv && up) mv->SetTargetForward(ForwardOf(up));
        woman->SetBool("swim", false);
        if (Engine::Animation::Animator* a = woman->animator.Get()) a->SetTrigger("climb");
    }));
}

void WomanPoolMainCharacter::ClimbOut() {
    WalkAnimation();
    SimplePathMover* m = mover.Get();
    SimplePath* path = poolPath.Get();
    if (!m || !path || path->path.points.empty()) return;
    m->moveSpeed = walkSpeed;
    PutAt(climbOutPoint.Get());
    Engine::Vector3 edge;
    Engine::Vector3 facing;
    // The walk home follows poolPath backwards and so begins at its end. She first goes straight
    // to that end, so the flipped run does not start with a leap.
    path->GetPathEnd(true, edge, facing);
    Ref<WomanPoolMainCharacter> self(this);
    StageWalk::StraightTo(m, edge, StageWalk::Walk().Owner(this).Done([self] {
        WomanPoolMainCharacter* woman = self.Get();
        SimplePathMover* mv = woman ? woman->mover.Get() : nullptr;
        SimplePath* back = woman ? woman->poolPath.Get() : nullptr;
        if (!mv || !back) return;
        // The friend is sent back at the moment the woman starts her own way home.
        if (WomanPoolFriend* f = woman->friend_.Get()) f->StopCheer();
        StageWalk::Run(mv, back, StageWalk::Walk().Flipped().Owner(woman).Done([self] {
            WomanPoolMainCharacter* w = self.Get();
            if (!w) return;
            // This must come while IsInPool is still set: the controller calls Chill, whose pool
            // branch clears it. If it stayed set, no later boost could start a swim and no drink
            // would be served. That branch returns early, so the timer and the animator flags
            // follow here.
            w->onStateCompleted();
            w->StartActionTimer();
            w->SetBool("walk", false);
            w->SetBool("talk", false);
            w->SetBool("chill", true);
            if (const Engine::Transform* chair = w->chairPoint.Get()) {
                if (SimplePathMover* walker = w->mover.Get()) walker->SetTargetForward(ForwardOf(chair));
                w->transform()->SetPosition(chair->position());
            }
            w->transform()->SetLocalRotation(Engine::Quaternion::identity());
        }));
    }));
}

void WomanPoolMainCharacter::Splash() { PlayParticles(splashParticles); }
void WomanPoolMainCharacter::Splash_Left() { PlayParticles(leftParticles); }
void WomanPoolMainCharacter::Splash_Right() { PlayParticles(rightParticles); }

void WomanPoolMainCharacter::OnEnable() {
    // A timer that a hide cut off still counts as running, so it is started anew with a newly
    // drawn length.
    if (action.IsRunning()) StartActionTimer();
    if (emerge.IsRunning()) StartEmerge();
    if (IsInPool && IsSwimming) PlayParticles(particles);
    StartCoroutine(DelayedSwimCheck(this));
}

Engine::Routine WomanPoolMainCharacter::DelayedSwimCheck(WomanPoolMainCharacter* self) {
    // A boost that began or ended while the room was hidden: the listener told us before the
    // stage had started (or while we were away), so ask it again once everything is enabled.
    co_await Engine::NextFrame{};
    WomanPoolStageController* stage = self->StageController.Get();
    if (!stage) co_return;
    // Asking again does not disturb a swim in progress: 2 while she swims and 1 while she rests
    // both return without effect.
    if (const RoomSpeedUpListener* listener = stage->GetComponent<RoomSpeedUpListener>())
        self->Swim(listener->SpeedMult());
}

// WomanPoolWaiter

void WomanPoolWaiter::SetWalk(bool walking) {
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool("walk", walking);
}

void WomanPoolWaiter::ServeDrink(bool serve) {
    // The glass is in one place at a time: shown beside her and hidden on the waiter, or the other
    // way round.
    if (WomanPoolMainCharacter* w = woman.Get()) Show(w->drink, serve);
    Show(drinkObj, !serve);
}

void WomanPoolWaiter::OnEnable() {
    // An errand or drink timer that was cut off by a hide is begun again. Errand looks at
    // IsWorking and the mover to find the point it had reached.
    if (work.IsRunning()) StartCoroutine(work.BoolRoutine(this, Errand(this)));
    if (drink.IsRunning()) StartCoroutine(drink.BoolRoutine(this, DrinkTimer(this)));
    if (WomanPoolMainCharacter* w = woman.Get()) {
        // Removing before adding keeps a single subscription, however often the waiter is shown.
        w->onSwim.Remove<&WomanPoolWaiter::ForceStopWorking>(this);
        w->onSwim.Add<&WomanPoolWaiter::ForceStopWorking>(this);
    }
    StartCoroutine(WorkLoop(this));
}

void WomanPoolWaiter::OnDisable() {
    if (WomanPoolMainCharacter* w = woman.Get()) w->onSwim.Remove<&WomanPoolWaiter::ForceStopWorking>(this);
}

Engine::Routine WomanPoolWaiter::WorkLoop(WomanPoolWaiter* self) {
    Ref<WomanPoolWaiter> ref(self);
    for (;;) {
        // He is free once he is neither walking nor between his arrival and the end of his return.
        // The errand runs as a routine of its own, so this test is what keeps the loop from
        // starting a second one on top of it.
        Engine::WaitUntil free([ref] {
            const WomanPoolWaiter* w = ref.Get();
            return w && !w->IsWorking && !(w->mover && w->mover->isMoving());
        });
        co_await free;
        auto pause = StageTime::Scaled(self->workInterval.Random(), self->StageController.Get());
        co_await pause;
        self->StartCoroutine(self->work.BoolRoutine(self, Errand(self)));
    }
}

Engine::Routine WomanPoolWaiter::Errand(WomanPoolWaiter* self) {
    const WomanPoolMainCharacter* w = self->woman.Get();
    // No errand while she swims or is on her way back; WorkLoop comes round again after another
    // interval.
    if (w && (w->IsInPool || w->IsSwimming)) co_return;
    SimplePathMover* m = self->mover.Get();
    if (!m) co_return;
    // When the errand is started again during a walk or at her side, this is skipped and he goes
    // on from there.
    if (!m->isMoving() && !self->IsWorking) self->Work();
    auto walked = m->WaitUntilDoneMoving();
    co_await walked;
    // Arrived sets IsWorking at the end of the outward walk. If it is not set, the walk was broken
    // off and there is no stay to wait out.
    if (!self->IsWorking) co_return;
    auto stay = StageTime::Scaled(1.0f, self->StageController.Get());
    co_await stay;
    self->Idle();
}

void WomanPoolWaiter::Work() {
    // The old glass is cleared as he sets off, which also lets Arrived find no drink and serve a
    // new one.
    if (WomanPoolMainCharacter* w = woman.Get()) Show(w->drink, false);
    Show(drinkObj, true);
    SetWalk(true);
    SimplePathMover* m = mover.Get();
    SimplePath* p = path.Get();
    if (!m || !p) return;
    Ref<WomanPoolWaiter> self(this);
    StageWalk::Run(m, p, StageWalk::Walk().Owner(this).Done([self] {
        if (self) self->Arrived();
    }));
}

void WomanPoolWaiter::Arrived() {
    IsWorking = true;
    const WomanPoolMainCharacter* w = woman.Get();
    // She may have left for the pool while he was walking, so this is checked again on arrival; in
    // that case he keeps the glass.
    if (w && !w->IsSwimming && !w->IsInPool && !Shown(w->drink)) {
        Show(w->drink, true);
        Show(drinkObj, false);
        StartCoroutine(drink.BoolRoutine(this, DrinkTimer(this)));
    }
    SetWalk(false);
}

void WomanPoolWaiter::Idle() {
    SetWalk(true);
    SimplePathMover* m = mover.Get();
    SimplePath* p = path.Get();
    if (!m || !p) {
        // With nothing to walk along, the errand ends here, or WorkLoop would wait for ever.
        IsWorking = false;
        return;
    }
    Ref<WomanPoolWaiter> self(this);
    StageWalk::Run(m, p, StageWalk::Walk().Flipped().Owner(this).Done([self] {
        if (!self) return;
        self->IsWorking = false;
        self->SetWalk(false);
    }));
}

Engine::Routine WomanPoolWaiter::DrinkTimer(WomanPoolWaiter* self) {
    auto held = StageTime::Scaled(self->drinkActiveTime.Random(), self->StageController.Get());
    co_await held;
    const WomanPoolMainCharacter* w = self->woman.Get();
    // The drink may be gone already, since GoSwim and Work both hide it; then there is nothing to
    // take back.
    if (w && Shown(w->drink)) {
        Show(w->drink, false);
        Show(self->drinkObj, true);
    }
}

void WomanPoolWaiter::ForceStopWorking() {
    // In view, he carries on; out of view he is simply put back at his post.
    if (const auto* renderer = GetComponentInChildren<Engine::Render::Renderer>(); renderer && renderer->isVisible())
        return;
    SimplePathMover* m = mover.Get();
    SimplePath* p = path.Get();
    if (m) m->Stop();
    // A path without points has no start, so he is left where he stopped.
    if (p && !p->path.points.empty()) {
        Engine::Vector3 start;
        Engine::Vector3 facing;
        p->GetPathStart(true, start, facing);
        transform()->SetPosition(start);
    }
}

// WomanPoolGuitarMan

void WomanPoolGuitarMan::Show(bool playing) {
    ::Show(guitare, playing);
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool("play", playing);
}

void WomanPoolGuitarMan::StopPlayGuitar() {
    // Called through onSwim. PlayLoop keeps running, and Switch refuses to start the music again
    // until she is back.
    currentState = State::Idle;
    Show(false);
}

void WomanPoolGuitarMan::Switch() {
    // Stopping is possible at any time; just starting depends on where the woman is.
    if (currentState == State::Playing) {
        currentState = State::Idle;
        Show(false);
        return;
    }
    const WomanPoolStageController* stage = StageController.Get();
    const WomanPoolMainCharacter* w = stage ? stage->woman.Get() : nullptr;
    if (w && (w->IsInPool || w->IsSwimming)) return;
    currentState = State::Playing;
    Show(true);
}

void WomanPoolGuitarMan::OnEnable() {
    // The woman is reached through the stage, so this works because the controller's own enable
    // handler has already handed out the reference.
    const WomanPoolStageController* stage = StageController.Get();
    if (WomanPoolMainCharacter* w = stage ? stage->woman.Get() : nullptr) {
        w->onSwim.Remove<&WomanPoolGuitarMan::StopPlayGuitar>(this);
        w->onSwim.Add<&WomanPoolGuitarMan::StopPlayGuitar>(this);
    }
    StartCoroutine(PlayLoop(this));
}

void WomanPoolGuitarMan::OnDisable() {
    const WomanPoolStageController* stage = StageController.Get();
    if (WomanPoolMainCharacter* w = stage ? stage->woman.Get() : nullptr)
        w->onSwim.Remove<&WomanPoolGuitarMan::StopPlayGuitar>(this);
}

Engine::Routine WomanPoolGuitarMan::PlayLoop(WomanPoolGuitarMan* self) {
    for (;;) {
        // Playing and silence both take their length from this one range, drawn anew for each
        // turn.
        auto interval = StageTime::Scaled(self->playInterval.Random(), self->StageController.Get());
        co_await interval;
        self->Switch();
    }
}

// WomanPoolStageController

void WomanPoolStageController::OnEnable() {
    Ref<WomanPoolStageController> self(this);
    // The references are handed over on every show, before the actors' own enable handlers use
    // them.
    if (WomanPoolWaiter* w = waitress.Get()) w->StageController = self;
    if (WomanPoolGuitarMan* g = guitarMan.Get()) g->StageController = self;
    if (WomanPoolMainCharacter* w = woman.Get()) {
        w->StageController = self;
        w->onStateCompleted.Remove<&WomanPoolStageController::SwitchWomanState>(this);
        w->onStateCompleted.Add<&WomanPoolStageController::SwitchWomanState>(this);
    }
}

void WomanPoolStageController::Start() {
    // Her first state is set before Started opens the way for Swim, so a boost cannot send her off
    // before she has a state.
    SwitchWomanState();
    Started = true;
}

void WomanPoolStageController::SwitchWomanState() {
    WomanPoolMainCharacter* w = woman.Get();
    if (!w) return;
    // Chill leads to Talk, while Talk and Swim both lead to Chill, so a finished swim brings her
    // back to the chair and not into a talk.
    if (w->CurrentState == WomanPoolMainCharacter::State::Chill) {
        w->Talk();
    } else {
        w->Chill();
    }
}
