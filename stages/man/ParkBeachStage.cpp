/*
 * Drives the park and beach scenes with coroutines, tween callbacks and animator events. In the
 * park, one kind of loop keeps a jogger on a lane, another asks for whistles and a third spawns
 * idle bubbles. A whistle request only sets an animator trigger; the clip then calls back by name,
 * and that handler sends the dog round its happy path. On the beach, the girlfriend's CurrentState
 * and her tween id together decide whether a show builds a new cycle. Loops and callbacks hold
 * Refs and test them again after each wait, because the object can be gone by then.
 */
#include "stages/man/ParkBeachStage.h"

#include <algorithm>
#include <utility>

#include "components/animation/AnimationStateListeners.h"
#include "platform/animation/ClipEvents.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "stages/common/StageSpawn.h"

using Engine::Ref;
using Engine::Vector3;

ENGINE_REFLECT(ParkDog) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(StartDog);
    ENGINE_METHOD(RunNormal);
    ENGINE_METHOD(RunHappy);
}
ENGINE_REFLECT(ParkStageController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(RequestWhistle);
    ENGINE_METHOD(OnAnimEvent);
}
ENGINE_REFLECT(BeachGirlfriend) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(BeginFromCurrentState);
}
ENGINE_REFLECT(BeachGuest) {
    reflect.Base<Engine::Behaviour>();
    Engine::SceneMethod<&BeachGuest::OnAnimEnter>(reflect, "OnAnimEnter");
}
ENGINE_REFLECT(BeachMan) { reflect.Base<Engine::Behaviour>(); }

// The whistle clip calls the park's handler on the character's object by name, with its text.
static const bool kClipEventsRegistered = [] {
    Engine::Animation::ClipEvents::Register<ParkStageController>("OnAnimEvent", &ParkStageController::OnAnimEvent);
    return true;
}();

// ParkDog

void ParkDog::RunNormal() {
    // Two moves are chained here: an approach tween to the path, then the endless circuit, started
    // from the approach's completion. Without a mover or a path the call changes nothing, and the
    // current move goes on.
    SimplePathMover* m = mover.Get();
    SimplePath* path = normalPath.Get();
    if (!m || !path) return;
    // Ends whatever move is under way first, so that the old circuit and the new approach do not
    // both drive the mover.
    m->Stop();
    float distance = 0.0f;
    // MoveToPath fills distance with the point where the path is joined. The lambda below copies
    // it, so it has to be created after this call or it would capture 0.
    Engine::Tween::Tween approach = m->MoveToPath(path, distance);
    Ref<SimplePathMover> moverRef(m);
    Ref<SimplePath> pathRef(path);
    approach.OnComplete([moverRef, pathRef, distance] {
        if (!moverRef || !pathRef) return;
        SimplePathMover::MoveParams params;
        params.repeats = -1;
        params.repeatType = Engine::Tween::LoopType::Restart;
        // The circuit begins where the approach ended; with offset 0 the dog would start from the
        // path's beginning instead.
        params.pathOffset = distance;
        moverRef->MoveAlong(pathRef.Get(), params);
    });
}

void ParkDog::RunHappy() {
    SimplePathMover* m = mover.Get();
    SimplePath* path = happyPath.Get();
    if (!m || !path) return;
    m->Stop();
    float distance = 0.0f;
    Engine::Tween::Tween approach = m->MoveToPath(path, distance);
    Ref<ParkDog> self(this);
    Ref<SimplePath> pathRef(path);
    // Captures the dog itself rather than its mover, because the later callbacks need its emoji
    // spawner and its return to the normal circuit.
    approach.OnComplete([self, pathRef, distance] {
        ParkDog* dog = self.Get();
        SimplePathMover* live = dog ? dog->mover.Get() : nullptr;
        if (!live || !pathRef) return;
        SimplePathMover::MoveParams params;
        // The integer range excludes its upper bound. The count must be finite here: onComplete is
        // what leads back to RunNormal.
        params.repeats = Engine::Random::Range(3, 5);
        params.repeatType = Engine::Tween::LoopType::Restart;
        params.pathOffset = distance;
        params.pathLerpDirection = true;
        params.pathSmoothPosition = true;
        params.onStart = [self] {
            if (self && self->emoji) self->emoji->Spawn(true);
        };
        params.onComplete = [self] {
            if (self) self->OnFinishBeingHappy();
        };
        live->MoveAlong(pathRef.Get(), params);
    });
}

// ParkStageController

void ParkStageController::OnEnable() {
    Ref<ParkStageController> self(this);
    // An empty slot in runPaths gets no routine; the other lanes are unaffected.
    for (const auto& lane : runPaths) {
        if (lane) StartCoroutine(LaneRoutine(self, lane));
    }
    StartCoroutine(WhistleRoutine(self));
    StartCoroutine(IdleBubbleRoutine(self));
    if (ParkDog* d = dog.Get()) d->RunNormal();
}

void ParkStageController::OnDisable() {
    for (auto& fx : whistleFXs) {
        // An effect may already have been destroyed on its own, so only references that still
        // resolve are destroyed.
        if (Engine::SceneObject* live = fx.Get()) Engine::Object::Destroy(live);
    }
    whistleFXs.clear();
}

Engine::Routine ParkStageController::LaneRoutine(Ref<ParkStageController> self, Ref<SimplePath> lane) {
    for (;;) {
        ParkStageController* stage = self.Get();
        // Ends the loop for good when the stage or its lane is destroyed; otherwise the lane is
        // looked at once per frame, starting at once.
        if (!stage || !lane) co_return;
        stage->TendLane(lane.Get());
        co_await Engine::NextFrame{};
    }
}

void ParkStageController::TendLane(SimplePath* lane) {
    // Runners are filed under the lane's instance id, so each lane has at most one entry. This
    // call first clears an entry that is finished or dead, then fills the lane if it is free, so
    // clearing and replacing happen in the same frame.
    const Engine::InstanceId key = lane->GetInstanceID();
    auto found = currentRunners.find(key);
    if (found != currentRunners.end()) {
        SimplePathMover* runner = found->second.Get();
        if (!runner) {
            // The runner was destroyed elsewhere, so there is nothing to give back to the pool;
            // only the stale entry goes.
            currentRunners.erase(found);
        } else if (!runner->isMoving()) {
            // Stopped before it returns to the pool, so that no leftover tween moves the object
            // once it is reused.
            runner->Stop();
            Engine::Pool::Despawn(runner->sceneObject());
            currentRunners.erase(found);
        }
    }
    if (currentRunners.count(key) || runnerPrefabs.empty()) return;
    const auto& pick = runnerPrefabs[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(runnerPrefabs.size())))];
    const SimplePathMover* original = pick.Get();
    if (!original) return;
    Vector3 start;
    Vector3 direction;
    lane->GetPathStart(true, start, direction);
    // A zero direction gives no heading to look along, so the runner then keeps the identity
    // rotation.
    const Engine::Quaternion facing =
        direction.sqrMagnitude() > 0.0f ? Engine::Quaternion::LookRotation(direction) : Engine::Quaternion::identity();
    SimplePathMover* runner = StageSpawn::Spawn(*original, transform(), start, facing, StageSpawn::PoolParent::UseParent);
    if (!runner) return;
    // Scaled from the prefab's speed, not the runner's own: a pooled runner may still carry an
    // earlier factor, which would otherwise build up. A prefab speed of 2 gives 1.8 to 2.4.
    runner->moveSpeed = original->moveSpeed * Engine::Random::Range(0.9f, 1.2f);
    SimplePathMover::MoveParams params;
    params.flip = Engine::Random::value() <= 0.5f;
    // Draws 0, 1 or 2; with Yoyo a repeat runs back the way it came instead of jumping to the
    // start.
    params.repeats = Engine::Random::Range(0, 3);
    params.repeatType = Engine::Tween::LoopType::Yoyo;
    runner->MoveAlong(lane, params);
    currentRunners[key] = Ref<SimplePathMover>(runner);
}

Engine::Routine ParkStageController::WhistleRoutine(Ref<ParkStageController> self) {
    for (;;) {
        Engine::WaitForSeconds pause(static_cast<float>(Engine::Random::Range(7, 12)));
        co_await pause;
        ParkStageController* stage = self.Get();
        if (!stage) co_return;
        stage->RequestWhistle();
    }
}

Engine::Routine ParkStageController::IdleBubbleRoutine(Ref<ParkStageController> self) {
    for (;;) {
        ParkStageController* stage = self.Get();
        if (!stage) co_return;
        Engine::WaitForSeconds pause(stage->normalInterval.Rnd());
        co_await pause;
        // The pointer from before the wait may be stale, so it is fetched again from the Ref.
        stage = self.Get();
        if (!stage) co_return;
        if (EmojiSpawner* spawner = stage->emoji.Get()) spawner->Spawn(stage->normalEmoji.Value(), true);
    }
}

void ParkStageController::RequestWhistle() {
    // Starts the animation only. The effect, the bubble and the dog wait for the clip's event,
    // which keeps them in step with the visible whistle.
    if (Engine::Animation::Animator* a = mainCharAnimator.Get()) a->SetTrigger("huytsao");
}

void ParkStageController::OnAnimEvent(const std::string& name) {
    // The handler receives the clip's text, and other texts are ignored.
    if (name != "huytsao") return;
    if (const Engine::SceneObject* fx = whistleFXPrefab.Get()) {
        Engine::SceneObject* copy = Engine::Object::Instantiate(*fx, transform());
        copy->SetActive(true);
        // Kept so that OnDisable can find the copy; entries stay in the list until then.
        whistleFXs.emplace_back(copy);
    }
    if (EmojiSpawner* spawner = emoji.Get()) spawner->Spawn(whistleEmoji.Value(), true);
    if (ParkDog* d = dog.Get()) d->RunHappy();
}

// BeachGirlfriend

void BeachGirlfriend::Awake() {
    // The position comes first, because Look works out the direction from where the mover stands.
    PlaceAtBegining();
    Look(true);
}

void BeachGirlfriend::OnEnable() { BeginFromCurrentState(); }

void BeachGirlfriend::ResetAllTriggers() {
    if (Engine::Animation::Animator* a = animator.Get()) {
        // A trigger that has not been consumed stays set and could fire later, so the three are
        // cleared before a new one is set.
        a->ResetTrigger("walk");
        a->ResetTrigger("clap");
        a->ResetTrigger("dance");
    }
}

void BeachGirlfriend::AnimateClap() {
    ResetAllTriggers();
    if (Engine::Animation::Animator* a = animator.Get()) a->SetTrigger("clap");
    if (EmojiSpawner* spawner = emoji.Get()) spawner->Spawn(true);
}

void BeachGirlfriend::AnimateWalk() {
    ResetAllTriggers();
    if (Engine::Animation::Animator* a = animator.Get()) a->SetTrigger("walk");
}

void BeachGirlfriend::AnimateDance() {
    ResetAllTriggers();
    if (Engine::Animation::Animator* a = animator.Get()) a->SetTrigger("dance");
}

void BeachGirlfriend::Look(bool immediate) {
    SimplePathMover* m = mover.Get();
    Engine::Transform* target = lookTarget.Get();
    if (!m || !target) return;
    Vector3 direction = target->position() - m->transform()->position();
    // Flattened so that she turns about the vertical axis only, even when the target is higher or
    // lower. A target straight above or below leaves no direction, and she keeps her facing.
    direction.y = 0.0f;
    if (direction.sqrMagnitude() <= 0.0f) return;
    if (immediate) {
        m->transform()->SetRotation(Engine::Quaternion::LookRotation(direction));
        // The mover's target is set along with the rotation, so that it does not turn her back
        // towards an older one.
        m->SetTargetForward(direction);
    } else {
        m->SetTargetForward(direction);
    }
}

void BeachGirlfriend::PlaceAtBegining() {
    SimplePathMover* m = mover.Get();
    SimplePath* p = path.Get();
    if (!m || !p) return;
    Vector3 start;
    Vector3 forward;
    p->GetPathStart(true, start, forward);
    m->transform()->SetPosition(start);
}

void BeachGirlfriend::BeginFromCurrentState() {
    // The animation is applied again even when a sequence is still running, because a show may
    // have to bring the animator back to the current phase.
    switch (CurrentState) {
        case State::Clapping: AnimateClap(); break;
        case State::Walking: AnimateWalk(); break;
        case State::Dancing: AnimateDance(); break;
        case State::None: break;
    }
    if (Engine::Tween::Tweens::IsTweening(Engine::Tween::TweenId(this))) return;
    // Only None and Clapping go on to build a sequence: None starts a fresh cycle, Clapping
    // resumes one.
    if (CurrentState == State::Walking || CurrentState == State::Dancing) return;
    float clapTime = clapTimeRange.Rnd();
    // With the end time at 20 and the clock at 17.5 she claps for 2.5 more; if the end has already
    // passed, the floor of 0.1 applies.
    if (CurrentState == State::Clapping) clapTime = std::max(immobileStateEndTime - Engine::Time::time(), 0.1f);
    const float danceTime = danceTimeRange.Rnd();
    SimplePathMover* m = mover.Get();
    SimplePath* p = path.Get();
    Ref<BeachGirlfriend> self(this);
    auto walk = [self] {
        if (!self) return;
        self->CurrentState = State::Walking;
        self->AnimateWalk();
        self->immobileStateEndTime = -1.0f;
    };
    Engine::Tween::Sequence sequence = Engine::Tween::Tweens::NewSequence();
    // This is the id that the IsTweening test above looks for; without it each show would stack
    // another cycle on the first.
    sequence.SetId(Engine::Tween::TweenId(this));
    sequence.SetTimeScale(TweenSpeedup::GetTweenSpeed(sceneObject()));
    sequence.AppendCallback([self, clapTime] {
        if (!self) return;
        self->Look(false);
        self->CurrentState = State::Clapping;
        self->AnimateClap();
        self->immobileStateEndTime = Engine::Time::time() + clapTime;
    });
    sequence.AppendInterval(clapTime);
    sequence.AppendCallback(walk);
    SimplePathMover::MoveParams along;
    along.pathLerpDirection = true;
    along.pathSmoothPosition = true;
    // Without a mover or path the walks are left out, and the cycle still alternates clapping and
    // dancing.
    if (m && p) sequence.Append(m->MoveAlong(p, along));
    sequence.AppendCallback([self, danceTime] {
        if (!self) return;
        self->Look(false);
        self->CurrentState = State::Dancing;
        self->AnimateDance();
        self->immobileStateEndTime = Engine::Time::time() + danceTime;
    });
    sequence.AppendInterval(danceTime);
    sequence.AppendCallback(walk);
    SimplePathMover::MoveParams back = along;
    back.flip = true;
    if (m && p) sequence.Append(m->MoveAlong(p, back));
    sequence.AppendCallback([self] {
        if (!self) return;
        self->Look(false);
        // Cleared before the completion callback calls BeginFromCurrentState, so the next cycle
        // draws a fresh clap time instead of resuming an old one.
        self->CurrentState = State::None;
    });
    sequence.OnComplete([self] {
        if (self) self->BeginFromCurrentState();
    });
}

// BeachGuest

void BeachGuest::Awake() {
    // Without the listener component the guest simply keeps its blend as it is.
    auto* listener = GetComponent<Tolvane::AnimationStateEnterListener>();
    if (!listener) return;
    Ref<BeachGuest> self(this);
    listener->onEvent.AddListener(this, "BeachGuest.OnAnimEnter",
                                  [self](Engine::Animation::Animator* a, Engine::Animation::AnimatorStateInfo info, int layer) {
                                      if (self) self->OnAnimEnter(a, info, layer);
                                  });
}

void BeachGuest::OnAnimEnter(Engine::Animation::Animator* animator, Engine::Animation::AnimatorStateInfo, int) {
    if (animator) animator->SetFloat("dance", Engine::Random::value());
}

// BeachMan

void BeachMan::OnEnable() { StartCoroutine(Loop(Ref<BeachMan>(this))); }

Engine::Routine BeachMan::Loop(Ref<BeachMan> self) {
    for (;;) {
        BeachMan* man = self.Get();
        if (!man) co_return;
        // The interval is drawn anew on each turn, and the first bubble also comes after a wait.
        Engine::WaitForSeconds pause(man->emojiInterval.Rnd());
        co_await pause;
        man = self.Get();
        if (!man) co_return;
        if (EmojiSpawner* spawner = man->emoji.Get()) spawner->Spawn(true);
    }
}
