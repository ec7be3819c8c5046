/*
 * Drives two independent acts of one stage. CharityMoneyMan moves in a ring: ThrowRoutine waits
 * and spawns a suitcase, ThrowMoney walks him out, the clip calls ThrowEvent, and leaving the
 * "throw" state starts GetMoney, whose end starts ThrowRoutine again. CharityThrowingObject flies
 * the suitcase and its event makes CharitySuitcase spin, while SuitcaseRoutine watches IsThrown to
 * know when to open it. CharityMainController switches between idling and walking by countdowns
 * ticked each frame. Flags and countdowns live in fields, so the routines restarted on enable can
 * pick up from them.
 */
#include "stages/man/CharityStage.h"

#include <algorithm>
#include <utility>

#include "platform/animation/ClipEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"

using Engine::Ref;
using Engine::Vector3;

ENGINE_REFLECT(CharityThrowingObject) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Throw);
}
ENGINE_REFLECT(CharitySuitcase) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnThrowEvent);
}
ENGINE_REFLECT(CharityMoneyMan) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &CharityMoneyMan::TimeScale, &CharityMoneyMan::SetTimeScale);
    ENGINE_METHOD(ThrowEvent);
    ENGINE_METHOD(ThrowMoney);
    ENGINE_METHOD(GetMoney);
    Engine::SceneMethod<&CharityMoneyMan::OnAnimatorExit>(reflect, "OnAnimatorExit");
}
ENGINE_REFLECT(CharityAnimEvent) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(ThrowEvent);
}
ENGINE_REFLECT(CharityMainController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &CharityMainController::TimeScale, &CharityMainController::SetTimeScale);
}

// The throw clip calls the throw by its name on the money man's model.
static const bool kClipEventsRegistered = [] {
    Engine::Animation::ClipEvents::Register<CharityAnimEvent>("ThrowEvent", &CharityAnimEvent::ThrowEvent);
    return true;
}();

// CharityThrowingObject

// A copy is a suitcase of its own: the template's listeners are not its own.
CharityThrowingObject::CharityThrowingObject(const CharityThrowingObject& other)
    : Behaviour(other),
      throwDir(other.throwDir),
      gravity(other.gravity),
      upSpeed(other.upSpeed),
      forwardResistance(other.forwardResistance),
      speed(other.speed),
      groundHeight(other.groundHeight),
      IsThrown(other.IsThrown),
      currentUpSpeed(other.currentUpSpeed),
      currentForwardSpeed(other.currentForwardSpeed) {}

void CharityThrowingObject::Start() {
    currentUpSpeed = upSpeed;
    currentForwardSpeed = speed;
}

void CharityThrowingObject::Throw() {
    currentUpSpeed = upSpeed;
    currentForwardSpeed = speed;
    IsThrown = true;
    onThrowEvent.Invoke(this);
}

void CharityThrowingObject::FixedUpdate() {
    if (!IsThrown) return;
    Engine::Transform* t = transform();
    if (t->position().y <= groundHeight) {
        IsThrown = false;
        return;
    }
    const float dt = Engine::Time::deltaTime();
    // The comparison binds tighter than ?:, so the product only decides between 1.25 and 1. From
    // the default upSpeed of 10 the first step climbs at 9, the tenth is level at 0 and the
    // eleventh falls at 1.
    currentUpSpeed -= gravity * dt * currentForwardSpeed < 0.0f ? 1.25f : 1.0f;
    currentForwardSpeed -= forwardResistance * dt;
    // Only the motion is held at 0; the field itself goes on falling, and its sign feeds the test
    // above. With speed 4 and forwardResistance 1 it passes 0 after 4 s of flight.
    t->SetPosition(t->position() + (throwDir * std::max(currentForwardSpeed, 0.0f) + Vector3::up() * currentUpSpeed) * dt);
}

// CharitySuitcase

void CharitySuitcase::OnEnable() {
    // A suitcase from the pool closes again.
    if (auto* a = GetComponent<Engine::Animation::Animator>()) a->SetBool("open", false);
    auto* thrown = GetComponent<CharityThrowingObject>();
    throwingObject = Ref<CharityThrowingObject>(thrown);
    if (!thrown) return;
    using Handler = CharityThrowingObject::ThrowEvent::Handler;
    // The same component is enabled again on reuse, so its earlier listener goes first; otherwise
    // one throw would start several spins. Owner and name identify the listener, and the empty
    // lambda is only there to build a handler carrying both.
    thrown->onThrowEvent.RemoveListener(Handler(this, "CharitySuitcase.OnThrowEvent", [](CharityThrowingObject*) {}));
    Ref<CharitySuitcase> self(this);
    thrown->onThrowEvent.AddListener(this, "CharitySuitcase.OnThrowEvent", [self](CharityThrowingObject* object) {
        if (self) self->OnThrowEvent(object);
    });
}

void CharitySuitcase::OnThrowEvent(CharityThrowingObject*) {
    // FastBeyond360 keeps angles above 360 as whole turns: the default 720 about z gives two turns
    // in 1.5 s from a start at 0, where a shortest-way rotation would not move at all.
    Engine::Tween::LocalRotate(*transform(), targetRotation, rotateTime, Engine::Tween::RotateMode::FastBeyond360);
}

// CharityMoneyMan

void CharityMoneyMan::Start() {
    started_ = true;
    StartThrowRoutine();
}

void CharityMoneyMan::OnEnable() {
    if (!started_) return;
    // The hide dropped the wait for the next throw or the wait for the landing: take them up.
    if (waitingToThrow_) StartThrowRoutine();
    if (suitcaseOpenPending_) StartSuitcaseRoutine();
}

void CharityMoneyMan::StartThrowRoutine() {
    // Stays set until the wait is over, which tells OnEnable whether a hide cut the wait short or
    // came during a later step that is carried by the runs and the clip.
    waitingToThrow_ = true;
    StartCoroutine(ThrowRoutine(Ref<CharityMoneyMan>(this)));
}

Engine::Routine CharityMoneyMan::ThrowRoutine(Ref<CharityMoneyMan> self) {
    if (!self) co_return;
    auto wait = StageTime::Scaled(self->throwInterval.Rnd(), self.Get());
    co_await wait;
    CharityMoneyMan* man = self.Get();
    if (!man) co_return;
    man->waitingToThrow_ = false;
    const CharityThrowingObject* original = man->suitcase.Get();
    Engine::Transform* hand = man->hand.Get();
    if (original && hand) {
        Engine::Pool::SetCurrentParent(man->transform());
        CharityThrowingObject* copy = Engine::Pool::Spawn(*original, Vector3::zero(), Engine::Quaternion::identity(), hand);
        Engine::Pool::SetCurrentParent(nullptr);
        if (copy) {
            copy->transform()->SetLocalPosition(original->transform()->position());
            copy->transform()->SetLocalRotation(original->transform()->rotation());
            // A pooled copy may have been taken back in mid-flight with the flag still set;
            // FixedUpdate would then move it out of the hand.
            copy->IsThrown = false;
        }
        man->currentSuitcase = Ref<CharityThrowingObject>(copy);
    }
    man->ThrowMoney();
}

void CharityMoneyMan::ThrowMoney() {
    SimplePathMover* m = mover.Get();
    SimplePath* p = path.Get();
    if (!m || !p) return;
    m->moveSpeed = speed;
    SimplePathMover::MoveParams params;
    // The path is walked backwards here and forwards in GetMoney, so one path serves both ways.
    // The trigger waits for the arrival, so without a mover or path the ring halts here.
    params.flip = true;
    Ref<CharityMoneyMan> self(this);
    params.onComplete = [self] {
        if (self && self->animator) self->animator->SetTrigger("money");
    };
    m->MoveAlong(p, params);
}

void CharityMoneyMan::ThrowEvent() {
    CharityThrowingObject* thrown = currentSuitcase.Get();
    if (!thrown) return;
    // It leaves the hand first, keeping its world position, or the arm's movement would be added
    // to the flight.
    thrown->transform()->SetParent(transform()->parent(), true);
    thrown->Throw();
    suitcaseOpenPending_ = true;
    // The lifespan counts from the throw, not the landing: with the default 4 s, a flight of 1.5 s
    // leaves 2.5 s on the ground.
    Engine::Pool::Despawn(thrown->sceneObject(), suitcaseLifespan);
}

void CharityMoneyMan::OnAnimatorExit(Engine::Animation::Animator*, Engine::Animation::AnimatorStateInfo stateInfo, int) {
    if (!stateInfo.IsName("throw")) return;
    GetMoney();
    StartSuitcaseRoutine();
}

void CharityMoneyMan::GetMoney() {
    SimplePathMover* m = mover.Get();
    SimplePath* p = path.Get();
    if (!m || !p) return;
    SimplePathMover::MoveParams params;
    Ref<CharityMoneyMan> self(this);
    params.onComplete = [self] {
        if (!self) return;
        self->StartThrowRoutine();
        if (self->animator) self->animator->ResetTrigger("money");
    };
    m->MoveAlong(p, params);
}

void CharityMoneyMan::StartSuitcaseRoutine() { StartCoroutine(SuitcaseRoutine(Ref<CharityMoneyMan>(this))); }

Engine::Routine CharityMoneyMan::SuitcaseRoutine(Ref<CharityMoneyMan> self) {
    Engine::WaitUntil landed([self] {
        CharityMoneyMan* man = self.Get();
        CharityThrowingObject* thrown = man ? man->currentSuitcase.Get() : nullptr;
        return !thrown || !thrown->IsThrown;
    });
    co_await landed;
    CharityMoneyMan* man = self.Get();
    // Two routines can wait for one landing when a hide falls between the throw and the end of its
    // clip: OnEnable starts one and the state exit another. The first to get here clears the flag,
    // and the second leaves.
    if (!man || !man->suitcaseOpenPending_) co_return;
    man->suitcaseOpenPending_ = false;
    CharityThrowingObject* thrown = man->currentSuitcase.Get();
    if (!thrown) co_return;
    if (auto* a = thrown->GetComponent<Engine::Animation::Animator>()) a->SetBool("open", true);
}

void CharityAnimEvent::ThrowEvent() {
    if (CharityMoneyMan* man = CharityMoneyMan::Current()) man->ThrowEvent();
}

// CharityMainController

void CharityMainController::OnEnable() {
    // Drawn before the routines start, because an unset countdown is far below 0 and Tick would
    // take it as run out and switch state at once. A countdown kept over a hide is left as it is.
    if (currentStateTimeLeft <= -9999.0f) currentStateTimeLeft = idleTimeRange.Rnd();
    if (idleSwitchDelay <= -9999.0f) idleSwitchDelay = idleSwitchTimeRange.Rnd();
    Ref<CharityMainController> self(this);
    StartCoroutine(MainRoutine(self));
    StartCoroutine(BubbleRoutine(self));
}

void CharityMainController::Start() { currentStateTimeLeft = idleTimeRange.Rnd(); }

void CharityMainController::ResetStateTriggers() {
    // A trigger stays set until a transition uses it, so a leftover one could later pull the
    // animator into the wrong state.
    if (Engine::Animation::Animator* a = animator.Get()) {
        a->ResetTrigger("idle");
        a->ResetTrigger("walktalk1");
        a->ResetTrigger("walktalk2");
    }
}

void CharityMainController::AnimateIdle() {
    ResetStateTriggers();
    if (Engine::Animation::Animator* a = animator.Get()) a->SetTrigger("idle");
}

void CharityMainController::AnimateWalkTalk(bool first) {
    ResetStateTriggers();
    if (Engine::Animation::Animator* a = animator.Get()) a->SetTrigger(first ? "walktalk1" : "walktalk2");
}

Engine::Routine CharityMainController::MainRoutine(Ref<CharityMainController> self) {
    for (;;) {
        CharityMainController* stage = self.Get();
        if (!stage) co_return;
        stage->Tick();
        co_await Engine::NextFrame{};
    }
}

void CharityMainController::Tick() {
    SimplePathMover* m = mover.Get();
    if (currentStateTimeLeft <= 0.0f) {
        Ref<CharityMainController> self(this);
        if (CurrentState == State::WalkTalk) {
            if (m && idleLocator) {
                m->Stop();
                SimplePathMover::MoveParams params;
                params.onComplete = [self] {
                    if (!self || !self->mover || !self->idleLocator) return;
                    self->mover->SetTargetForward(self->idleLocator->TransformDirection(Vector3::forward()));
                    self->AnimateIdle();
                };
                m->MoveTo(idleLocator->position(), params);
            }
            // The idle time runs from here, not from the arrival, so the walk to the spot uses up
            // part of it.
            currentStateTimeLeft = idleTimeRange.Rnd();
            CurrentState = State::Idle;
        } else {
            if (m && walkPath) {
                m->Stop();
                float distance = 0.0f;
                Engine::Tween::Tween approach = m->MoveToPath(walkPath.Get(), distance);
                // MoveToPath fills distance before the lambda copies it; as pathOffset it lets the
                // endless loop begin where he joined the path, not at its start.
                approach.OnComplete([self, distance] {
                    if (!self || !self->mover || !self->walkPath) return;
                    SimplePathMover::MoveParams params;
                    params.repeats = -1;
                    params.pathOffset = distance;
                    params.pathLerpDirection = true;
                    params.pathSmoothPosition = true;
                    self->mover->MoveAlong(self->walkPath.Get(), params);
                });
            }
            AnimateWalkTalk(Engine::Random::value() > 0.5f);
            currentStateTimeLeft = walkTalkTimeRange.Rnd();
            CurrentState = State::WalkTalk;
        }
    }
    const float step = Engine::Time::deltaTime() * timeScale;
    currentStateTimeLeft -= step;
    // This countdown stands still during a walk: with 1.2 s left when the walk starts, 1.2 s are
    // left when idling resumes.
    if (CurrentState == State::Idle) {
        if (idleSwitchDelay <= 0.0f) {
            if (Engine::Animation::Animator* a = animator.Get()) a->SetTrigger("idle-switch");
            idleSwitchDelay = idleSwitchTimeRange.Rnd();
        }
        idleSwitchDelay -= step;
    }
}

Engine::Routine CharityMainController::BubbleRoutine(Ref<CharityMainController> self) {
    for (;;) {
        if (!self) co_return;
        auto wait = StageTime::Scaled(self->emojiInterval.Rnd(), self.Get());
        // The wait comes before the bubble, so none appears the moment the stage is shown. The
        // controller may go away meanwhile, hence the second check.
        co_await wait;
        if (!self) co_return;
        if (EmojiSpawner* spawner = self->emojiSpawner.Get()) spawner->Spawn(true);
    }
}
