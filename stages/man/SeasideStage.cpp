/*
 * Runs the seaside's waitress, strolling customer and ships, each on its own coroutines and scaled
 * waits. The waitress steps through states: she walks in, puts back the dish she carries, takes
 * another and walks out. SeasideFoodTracker holds what her trips share: the dishes on the table,
 * the one in her hand and the one last put back. The customer controller reads her position each
 * frame to pause or resume its walker. Walkers and ship copies are spawned through StageSpawn and
 * despawned when their path ends.
 */
#include "stages/man/SeasideStage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/animation/ClipEvents.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "stages/common/AnimatorSteps.h"
#include "stages/common/StageSpawn.h"
#include "stages/common/StageTime.h"

using Engine::Ref;
using Engine::Vector3;

ENGINE_REFLECT(SeasideFoodLocator) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(SeasideFoodTracker) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(SeasideWaitressController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &SeasideWaitressController::TimeScale, &SeasideWaitressController::SetTimeScale);
    ENGINE_METHOD(BeginByState);
}
ENGINE_REFLECT(SeasideCustomerController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &SeasideCustomerController::TimeScale, &SeasideCustomerController::SetTimeScale);
    ENGINE_METHOD(Move);
}
ENGINE_REFLECT(SeasideShipsController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &SeasideShipsController::TimeScale, &SeasideShipsController::SetTimeScale);
}
ENGINE_REFLECT(SeasideStageAnimationEvent) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(SpawnEmoji);
}

static const bool kClipEventsRegistered = [] {
    // Runs during static initialisation, so the handler is registered by name before a scene's
    // clips play.
    Engine::Animation::ClipEvents::Register<SeasideStageAnimationEvent>("SpawnEmoji", &SeasideStageAnimationEvent::SpawnEmoji);
    return true;
}();

namespace {

void PlaceDish(const SeasideFood& food, Engine::Transform* parent) {
    Engine::SceneObject* dish = food.Food();
    if (!dish) return;
    // False keeps the dish's local values rather than its world pose; zeroing the position then
    // puts it exactly on the new parent, be it a table spot or the hand.
    dish->transform()->SetParent(parent, false);
    dish->transform()->SetLocalPosition(Vector3::zero());
}

Engine::Quaternion Facing(const Vector3& direction) {
    // Falls back to no rotation when the path gives a zero direction, which has no heading.
    return direction.sqrMagnitude() > 0.0f ? Engine::Quaternion::LookRotation(direction) : Engine::Quaternion::identity();
}

}  // namespace

// SeasideFoodTracker

void SeasideFoodTracker::OnEnable() {
    // Lays the whole table again from the locators. inactiveFood is left alone, so a dish that was
    // in the waitress's hand can be taken back there by RemoveFoodStart.
    activeFood.clear();
    for (const auto& locator : locators) {
        if (!locator) continue;
        AddFood(SeasideFood{locator}, locator->transform());
    }
}

bool SeasideFoodTracker::IsActive(const SeasideFood& food) const {
    return std::find(activeFood.begin(), activeFood.end(), food) != activeFood.end();
}

void SeasideFoodTracker::AddFood(const SeasideFood& food, Engine::Transform* parent) {
    // The table holds at most one dish per locator, and no dish twice. A refused dish is neither
    // moved nor shown, and callers learn of it only through IsActive.
    if (activeFood.size() >= locators.size()) return;
    if (IsActive(food)) return;
    PlaceDish(food, parent);
    if (Engine::SceneObject* dish = food.Food()) dish->SetActive(true);
    activeFood.push_back(food);
}

void SeasideFoodTracker::AddFood() {
    if (!inactiveFood) return;
    // Copied, because inactiveFood is reset below while the value is still needed for lastFood.
    const SeasideFood inHand = *inactiveFood;
    SeasideFoodLocator* spot = inHand.locator.Get();
    if (!spot) return;
    AddFood(inHand, spot->transform());
    // The hand is emptied only once the dish is really on the table; if it was refused, it stays
    // recorded as carried.
    if (!IsActive(inHand)) return;
    inactiveFood.reset();
    lastFood = inHand;
}

std::optional<SeasideFood> SeasideFoodTracker::RemoveFood(Engine::Transform* parent) {
    if (activeFood.empty()) {
        Engine::Log::Error("Table is empty", this);
        return std::nullopt;
    }
    // Prefers a dish that is neither in the hand nor the last one returned. With A, B and C on the
    // table and A just put back, the draw is between B and C. If A is the only one left, the list
    // is empty and the first active dish is taken, so a lone dish can be served repeatedly.
    std::vector<const SeasideFood*> others;
    for (const SeasideFood& f : activeFood) {
        if (inactiveFood && f == *inactiveFood) continue;
        if (lastFood && f == *lastFood) continue;
        others.push_back(&f);
    }
    // A copy, since the pointers in others refer to elements of activeFood, which the removal
    // below shifts and erases.
    SeasideFood pick = others.empty()
                           ? activeFood.front()
                           : *others[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(others.size())))];
    RemoveFood(pick, parent);
    return pick;
}

void SeasideFoodTracker::RemoveFood(const SeasideFood& food, Engine::Transform* parent) {
    if (activeFood.empty()) {
        Engine::Log::Error("Table is empty", this);
        return;
    }
    PlaceDish(food, parent);
    activeFood.erase(std::remove(activeFood.begin(), activeFood.end(), food), activeFood.end());
    // Records the dish as carried; the next AddFood without arguments returns it to its own
    // locator.
    inactiveFood = food;
}

void SeasideFoodTracker::RemoveFoodStart(Engine::Transform* parent) {
    if (inactiveFood) RemoveFood(*inactiveFood, parent);
}

// SeasideWaitressController

Engine::Transform* SeasideWaitressController::Waitress() const {
    const SimplePathMover* m = mover.Get();
    return m ? m->transform() : nullptr;
}

void SeasideWaitressController::OnEnable() {
    // Puts the carried dish back in her hand after a re-enable, since the tracker's own enable
    // sets every dish on the table. If nothing was carried, this does nothing.
    if (SeasideFoodTracker* tracker = food.Get(); tracker && tracker->inactiveFood) tracker->RemoveFoodStart(hand.Get());
    if (SimplePathMover* m = mover.Get()) m->moveSpeed = speed;
    BeginByState();
}

void SeasideWaitressController::BeginByState() {
    if (!dispatch_.IsRunning()) {
        // The dispatcher is given a function that reads the state, not a fixed value, so the state
        // a routine sets decides which routine follows. Default leads to MainRoutine, Moved to
        // TakeDish, Took to ServeDish and Served to MoveOut, which sets Default again.
        Ref<SeasideWaitressController> self(this);
        dispatch_ = StateDispatch<State>([self] { return self ? self->state : State::Default; },
                                         [self](State s) -> Engine::Routine {
                                             switch (s) {
                                                 case State::Moved: return TakeDish(self);
                                                 case State::Took: return ServeDish(self);
                                                 case State::Served: return MoveOut(self);
                                                 case State::Default: break;
                                             }
                                             return MainRoutine(self);
                                         });
    }
    dispatch_.Start(this);
}

void SeasideWaitressController::Blend(float from, float to) {
    // The blend runs from 0 for standing to 1 for walking, over half a second.
    AnimatorSteps::TweenFloat(animator.Get(), "moveBlend", from, to, 0.5f);
}

void SeasideWaitressController::Walk(bool back) {
    SimplePathMover* m = mover.Get();
    SimplePath* p = path.Get();
    if (!m || !p) return;
    SimplePathMover::MoveParams params;
    // The same path serves both ways; flipping it makes the walk out the reverse of the walk in.
    params.flip = back;
    params.pathLerpDirection = true;
    m->MoveAlong(p, params);
}

Engine::Routine SeasideWaitressController::MainRoutine(Ref<SeasideWaitressController> self) {
    if (!self || !self->mover) co_return;
    // Lets a walk out that is still under way finish before she rests, as MoveOut sets Default
    // before it walks.
    SimplePathMover::DoneMovingWait arrived = self->mover->WaitUntilDoneMoving();
    co_await arrived;
    if (!self) co_return;
    self->Blend(1.0f, 0.0f);
    Tolvane::WaitForSecondsScaled rest = StageTime::Scaled(self->servingIntervals.Rnd(), self.Get());
    co_await rest;
    if (!self || !self->mover) co_return;
    self->Blend(0.0f, 1.0f);
    // Set before the walk starts, so if the routine is cut short on the way, the next one is
    // TakeDish, which first waits for the arrival.
    self->state = State::Moved;
    self->Walk(false);
    SimplePathMover::DoneMovingWait walked = self->mover->WaitUntilDoneMoving();
    co_await walked;
}

Engine::Routine SeasideWaitressController::TakeDish(Ref<SeasideWaitressController> self) {
    if (!self || !self->mover) co_return;
    SimplePathMover::DoneMovingWait arrived = self->mover->WaitUntilDoneMoving();
    co_await arrived;
    if (!self) co_return;
    self->Blend(1.0f, 0.0f);
    Tolvane::WaitForSecondsScaled pause = StageTime::Scaled(0.5f, self.Get());
    co_await pause;
    if (!self) co_return;
    // On the first trip her hand is empty and nothing is put down; on later trips the dish from
    // the previous visit goes back to its place.
    if (SeasideFoodTracker* tracker = self->food.Get(); tracker && tracker->inactiveFood) tracker->AddFood();
    self->state = State::Took;
}

Engine::Routine SeasideWaitressController::ServeDish(Ref<SeasideWaitressController> self) {
    if (!self) co_return;
    Tolvane::WaitForSecondsScaled pause = StageTime::Scaled(0.5f, self.Get());
    co_await pause;
    if (!self) co_return;
    // An empty table logs an error and leaves her hand as it was, but the state still advances and
    // she walks out.
    if (SeasideFoodTracker* tracker = self->food.Get()) tracker->RemoveFood(self->hand.Get());
    self->state = State::Served;
}

Engine::Routine SeasideWaitressController::MoveOut(Ref<SeasideWaitressController> self) {
    if (!self || !self->mover) co_return;
    self->Blend(0.0f, 1.0f);
    // Default is stored ahead of the walk for the same reason as Moved in MainRoutine: an
    // interrupted walk is then picked up by a routine that waits for it.
    self->state = State::Default;
    self->Walk(true);
    SimplePathMover::DoneMovingWait walked = self->mover->WaitUntilDoneMoving();
    co_await walked;
}

// SeasideCustomerController

void SeasideCustomerController::OnEnable() {
    // A walker left over from before the controller was hidden is stopped and returned to the
    // pool, so the new wait begins with nobody on the path.
    if (SimplePathMover* walker = currentMover.Get()) {
        walker->Stop();
        walker->sceneObject()->SetActive(false);
        Engine::Pool::Despawn(walker->sceneObject());
    }
    currentMover = nullptr;
    isMoving = true;
    StartCoroutine(WaitRoutine(Ref<SeasideCustomerController>(this)));
}

Engine::Routine SeasideCustomerController::WaitRoutine(Ref<SeasideCustomerController> self) {
    if (!self) co_return;
    Tolvane::WaitForSecondsScaled pause = StageTime::Scaled(self->movementIntervals.Rnd(), self.Get());
    co_await pause;
    if (self) self->Move();
}

void SeasideCustomerController::SetWalk(SimplePathMover* walker, bool walk) {
    if (!walker) return;
    if (auto* a = walker->GetComponentInChildren<Engine::Animation::Animator>()) a->SetBool("walk", walk);
}

void SeasideCustomerController::Move() {
    // With no path or prefab to draw from, the call ends without scheduling another wait.
    if (paths.empty() || customerPrefabs.empty()) return;
    SimplePath* p = paths[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(paths.size())))].Get();
    const SimplePathMover* original =
        customerPrefabs[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(customerPrefabs.size())))].Get();
    if (!p || !original) return;
    SimplePathMover* walker = StageSpawn::Spawn(*original, transform(), Vector3::zero(), Engine::Quaternion::identity(),
                                                StageSpawn::PoolParent::UseParent);
    if (!walker) return;
    Vector3 start;
    Vector3 direction;
    p->GetPathStart(true, start, direction);
    // The walker is spawned at the origin and placed here before the restart, so it never begins
    // its stroll away from the path's start.
    walker->transform()->SetPositionAndRotation(start, Facing(direction));
    if (direction.sqrMagnitude() > 0.0f) walker->SetTargetForward(direction);
    Ref<SimplePathMover> walkerRef(walker);
    StageSpawn::Restart(walker->sceneObject());
    // Restarting the object may run other components' code, so the walker is checked again before
    // use.
    if (!walkerRef) return;
    walker->moveSpeed = speed;
    // A new walker starts unpaused; a false left by the previous one would make Update treat it as
    // stopped.
    isMoving = true;
    Ref<SeasideCustomerController> self(this);
    SimplePathMover::MoveParams params;
    params.onStart = [self, walkerRef] {
        if (!self || !walkerRef) return;
        SetWalk(walkerRef.Get(), true);
        // Update ignores the walker until its move has really begun, because currentMover is set
        // only here.
        self->currentMover = walkerRef;
    };
    params.onComplete = [self, walkerRef] {
        if (!self) return;
        // Starting the next wait here keeps the strolls one after another. While the controller is
        // disabled none is started, as OnEnable begins its own.
        if (self->isActiveAndEnabled()) self->StartCoroutine(WaitRoutine(self));
        if (SimplePathMover* done = walkerRef.Get()) {
            done->sceneObject()->SetActive(false);
            Engine::Pool::Despawn(done->sceneObject());
        }
        self->currentMover = nullptr;
    };
    walker->MoveAlong(p, params);
}

void SeasideCustomerController::Update() {
    SimplePathMover* walker = currentMover.Get();
    const SeasideWaitressController* w = waitress.Get();
    const Engine::Transform* her = w ? w->Waitress() : nullptr;
    if (!walker || !her) return;
    NormalMovement(walker, her->position() - walker->transform()->position());
}

void SeasideCustomerController::NormalMovement(SimplePathMover* walker, const Vector3& heading) {
    // Pauses the walker near the waitress and releases it further away. The gap of 1 between the
    // two limits stops it flickering: with stopDistance 2 it halts at 2 and goes on only beyond 3,
    // and between them it keeps its current state.
    const float distance = heading.magnitude();
    const Vector3 forward = transform()->TransformDirection(Vector3::forward());
    float angle = 0.0f;
    if (distance > 0.0f && forward.sqrMagnitude() > 0.0f) {
        const float cosine = Vector3::Dot(forward.normalized(), heading * (1.0f / distance));
        // Rounding can push the cosine slightly outside -1 to 1, where acos has no result. The
        // angle is in radians, and so is stopAngle in the comparison below.
        angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    }
    if (runDistance < distance && distance <= stopDistance && angle <= stopAngle) {
        // Already paused, so the animator and the tween are not touched again each frame.
        if (!isMoving) return;
        SetWalk(walker, false);
        // Pausing by the walker's id keeps its progress along the path, so Play later continues
        // from the same spot.
        Engine::Tween::Tweens::Pause(Engine::Tween::TweenId(walker));
        isMoving = false;
    } else if (!isMoving && distance > stopDistance + 1.0f) {
        SetWalk(walker, true);
        Engine::Tween::Tweens::Play(Engine::Tween::TweenId(walker));
        isMoving = true;
    }
}

// SeasideShipsController

void SeasideShipsController::OnEnable() {
    Ref<SeasideShipsController> self(this);
    for (std::size_t i = 0; i < ships.size(); ++i) {
        if (SimplePathMover* original = ships[i].mover.Get()) original->moveSpeed = ships[i].speed;
        // Passes an index, not a reference to the entry: the routine outlives this loop and checks
        // the index against the list again after its wait.
        StartCoroutine(ShipRoutine(self, i));
    }
}

Engine::Routine SeasideShipsController::ShipRoutine(Ref<SeasideShipsController> self, std::size_t index) {
    for (;;) {
        if (!self || index >= self->ships.size()) co_return;
        Tolvane::WaitForSecondsScaled pause = StageTime::Scaled(self->spawnInterval.Rnd(), self.Get());
        co_await pause;
        if (!self || index >= self->ships.size()) co_return;
        const SeasideShips& ship = self->ships[index];
        const SimplePathMover* original = ship.mover.Get();
        SimplePath* p = ship.path.Get();
        if (!original || !p) co_return;
        Vector3 start;
        Vector3 direction;
        p->GetPathStart(true, start, direction);
        SimplePathMover* copy = StageSpawn::Spawn(*original, self->transform(), start, Engine::Quaternion::identity(),
                                                  StageSpawn::PoolParent::UseParent);
        // A failed spawn costs this ship one turn; the loop draws a new interval and tries again.
        if (!copy) continue;
        copy->transform()->SetRotation(Facing(direction));
        if (direction.sqrMagnitude() > 0.0f) copy->SetTargetForward(direction);
        Ref<SimplePathMover> copyRef(copy);
        SimplePathMover::MoveParams params;
        params.onComplete = [copyRef] {
            if (SimplePathMover* done = copyRef.Get()) Engine::Pool::Despawn(done->sceneObject());
        };
        copy->MoveAlong(p, params);
        // Waits for the crossing to end before the next interval is drawn, so each entry has one
        // ship at sea at a time.
        SimplePathMover::DoneMovingWait crossed = copy->WaitUntilDoneMoving();
        co_await crossed;
    }
}

// SeasideStageAnimationEvent

void SeasideStageAnimationEvent::SpawnEmoji() {
    if (EmojiSpawner* spawner = emoji.Get()) spawner->Spawn(true);
}
