/*
 * Runs the yacht scene from two directions. The waitress is a state loop: BeginByState performs
 * the entry action of the current state, hands a wait to the engine, and the wait's callback
 * stores the next state and calls BeginByState again. The reactions are driven by the room's speed
 * event: Awake subscribes and applies the normal-speed look, and later events switch the target.
 * YatchAnimatorWave is the exception in that its event only sets a goal, which Update then
 * approaches frame by frame.
 */
#include "stages/man/YachtStage.h"

#include <algorithm>
#include <utility>

#include "foundation/scene/ObjectExtensions.h"
#include "platform/animation/ClipEvents.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "stages/common/StageTime.h"

using Engine::Ref;
using Engine::Vector3;

ENGINE_REFLECT(YatchWaitress) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &YatchWaitress::TimeScale, &YatchWaitress::SetTimeScale);
    ENGINE_METHOD(BeginByState);
}
ENGINE_REFLECT(YatchSpeedReaction) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(YatchAnimatorWave) { reflect.Base<YatchSpeedReaction>(); }
ENGINE_REFLECT(YatchOffset) { reflect.Base<YatchSpeedReaction>(); }
ENGINE_REFLECT(YatchParticleEmit) { reflect.Base<YatchSpeedReaction>(); }
ENGINE_REFLECT(YatchToggle) { reflect.Base<YatchSpeedReaction>(); }
ENGINE_REFLECT(YatchAnimationEvent) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(ManTalk);
}

// The man's talk clip calls the pop by its name.
static const bool kClipEventsRegistered = [] {
    Engine::Animation::ClipEvents::Register<YatchAnimationEvent>("ManTalk", &YatchAnimationEvent::ManTalk);
    return true;
}();

// YatchWaitress

void YatchWaitress::AnimateWalk() {
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool("walk", true);
}

void YatchWaitress::AnimateIdle() {
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool("walk", false);
}

namespace {

// Waits until the waitress's mover has finished its run (a paused run keeps her waiting).
struct MoverDone : Engine::CustomYieldInstruction {
    explicit MoverDone(Ref<SimplePathMover> m) : mover(std::move(m)) {}
    // A mover that no longer exists counts as finished, so the state machine moves on instead of
    // waiting for good.
    bool keepWaiting() override { return mover && mover->isMoving(); }
    Ref<SimplePathMover> mover;
};

}  // namespace

// Walks are started at the transition into GoingIn and GoingOut, not in those cases themselves.
// OnEnable may therefore run this again in the middle of a walk: it only waits for the mover and
// does not start the path over.
void YatchWaitress::BeginByState() {
    Ref<YatchWaitress> self(this);
    SimplePathMover* m = mover.Get();
    SimplePath* p = path.Get();
    // Builds the callback that ends a wait. The Ref is tested first because the wait can outlast
    // the waitress.
    auto next = [self](State s) {
        return [self, s] {
            if (!self) return;
            self->state = s;
            self->BeginByState();
        };
    };
    switch (state) {
        case State::None: {
            if (m && p) {
                Vector3 start;
                Vector3 forward;
                p->GetPathStart(true, start, forward);
                m->transform()->SetPosition(start);
                // A zero direction gives no heading to look along, so the mover keeps its
                // rotation.
                if (forward.sqrMagnitude() > 0.0f) {
                    m->transform()->SetRotation(Engine::Quaternion::LookRotation(forward));
                    m->SetTargetForward(forward);
                }
            }
            // Must change before the nested BeginByState call, which would otherwise enter None
            // again without end.
            state = State::GoingIn;
            if (m && p) m->MoveAlong(p, SimplePathMover::MoveParams{});
            BeginByState();
            break;
        }
        case State::GoingIn:
            AnimateWalk();
            Tolvane::ObjectExtensions::ZUVAWait(this, MoverDone(mover), next(State::Waiting));
            break;
        case State::Waiting:
            AnimateIdle();
            Tolvane::ObjectExtensions::ZUVAWait(this, StageTime::Scaled(waitTime.Rnd(), this), [self] {
                if (!self) return;
                self->state = State::GoingOut;
                SimplePathMover::MoveParams back;
                // The way out uses the same path with flip set, so no second path is needed.
                back.flip = true;
                if (self->mover && self->path) self->mover->MoveAlong(self->path.Get(), back);
                self->BeginByState();
            });
            break;
        case State::GoingOut:
            AnimateWalk();
            Tolvane::ObjectExtensions::ZUVAWait(this, MoverDone(mover), next(State::WaitingOut));
            break;
        case State::WaitingOut:
            AnimateIdle();
            // Going back to None puts her at the path start again, so each round begins from the
            // same place.
            Tolvane::ObjectExtensions::ZUVAWait(this, StageTime::Scaled(waitOutTime.Rnd(), this), next(State::None));
            break;
    }
}

// Reactions

YatchSpeedReaction::~YatchSpeedReaction() { Unsubscribe(); }

void YatchSpeedReaction::Subscribe() {
    RoomSpeedUpListener* listener = GetComponentInParent<RoomSpeedUpListener>(true);
    if (!listener) return;
    listener_ = Ref<RoomSpeedUpListener>(listener);
    Ref<YatchSpeedReaction> self(this);
    // Owner and name together identify this handler; Unsubscribe has to pass the same pair.
    listener->onSpeedChanged.AddListener(this, "YatchSpeedReaction.OnSpeedChange", [self](float speed) {
        if (YatchSpeedReaction* live = self.Get()) live->OnSpeedChange(speed);
    });
}

void YatchSpeedReaction::Unsubscribe() {
    RoomSpeedUpListener* listener = listener_.Get();
    // Cleared before the removal, so the second call, from the destructor after OnDestroy, finds
    // nothing and returns.
    listener_ = nullptr;
    if (!listener) return;
    listener->onSpeedChanged.RemoveListener(RoomSpeedUpListener::SpeedEvent::Handler(
        this, "YatchSpeedReaction.OnSpeedChange", [](float) {}));
}

Engine::Animation::Animator* YatchAnimatorWave::animator() {
    // The search runs once, even if it finds nothing; an animator added later is not picked up.
    if (!looked_) {
        looked_ = true;
        animator_ = Ref<Engine::Animation::Animator>(GetComponentInChildren<Engine::Animation::Animator>());
    }
    return animator_.Get();
}

void YatchAnimatorWave::Update() {
    Engine::Animation::Animator* a = animator();
    if (!a) return;
    const float weight = a->GetLayerWeight(1);
    const float step = 1.75f * Engine::Time::deltaTime();
    // The clamp stops the weight at its goal. With a 0.1 s frame the step is 0.175, so 0.9 rises
    // to min(1, 1.075) = 1.
    const float next = weight < targetLayerWeight ? std::min(targetLayerWeight, weight + step)
                                                  : std::max(targetLayerWeight, weight - step);
    if (next != weight) a->SetLayerWeight(1, next);
}

void YatchOffset::Awake() {
    Subscribe();
    MoveTo(normalLocator.Get(), true);
}

void YatchOffset::OnSpeedChange(float speed) {
    Engine::Transform* locator = speed > 1.5f ? boostedLocator.Get() : normalLocator.Get();
    // Speed changes on the same side of the limit leave a running tween alone.
    if (locator == targetedLocator.Get()) return;
    MoveTo(locator, false);
}

void YatchOffset::MoveTo(Engine::Transform* locator, bool instant) {
    // Both tweens carry this id, so one call stops the old move and turn before new ones can
    // compete with them.
    Engine::Tween::Tweens::Kill(Engine::Tween::TweenId(this));
    targetedLocator = Ref<Engine::Transform>(locator);
    Engine::Transform* t = target.Get();
    if (!t || !locator) return;
    if (instant) {
        t->SetPositionAndRotation(locator->position(), locator->rotation());
        return;
    }
    Engine::Tween::Move(*t, locator->position(), time).SetId(Engine::Tween::TweenId(this));
    Engine::Tween::Rotate(*t, locator->eulerAngles(), time).SetId(Engine::Tween::TweenId(this));
}

void YatchParticleEmit::Awake() {
    Subscribe();
    // Matches what OnSpeedChange gives at speed 1: (1 >= 1.5) is false, and false == onBoosted is
    // !onBoosted.
    Emit(!onBoosted);
}

void YatchParticleEmit::Emit(bool on) {
    if (Engine::Render::ParticleSystem* system = target.Get()) system->emissionEnabled = on;
}

void YatchToggle::Awake() {
    Subscribe();
    if (Engine::SceneObject* t = target.Get()) t->SetActive(!onBoosted);
}

void YatchToggle::OnSpeedChange(float speed) {
    Engine::SceneObject* t = target.Get();
    if (!t) return;
    const bool active = (speed >= 1.5f) == onBoosted;
    if (t->activeSelf() != active) t->SetActive(active);
}

void YatchAnimationEvent::ManTalk() {
    if (EmojiSpawner* spawner = emoji.Get()) spawner->Spawn(true);
}
