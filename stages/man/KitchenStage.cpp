/*
 * Runs a restaurant as coroutines that meet through shared flags and one queue of seats. A seat's
 * loop spawns a customer and starts its visit; the customer queues the seat, the stage passes the
 * front seat and a new dish to the waiter, and his delivery sets HasFood, which lets the customer
 * eat. HasFinishedEating and HasRated then tell the seat to release the dish and forget the
 * customer. Seats and waiter reach the stage through StageController, so Awake must fill it before
 * service can move. The conveyor and the bubble popper run apart from this exchange.
 */
#include "stages/man/KitchenStage.h"

#include <algorithm>
#include <utility>

#include "components/scene/BasicGenerator.h"
#include "platform/core/Object.h"
#include "platform/runtime/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "stages/common/AnimatorSteps.h"
#include "stages/common/StageBoost.h"
#include "stages/common/StageSpawn.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;

ENGINE_REFLECT(KitchenStageController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(TryServeNextCustomer);
    ENGINE_METHOD(OnWaiterFinishedServing);
}
ENGINE_REFLECT(SushiCustomerController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &SushiCustomerController::TimeScale, &SushiCustomerController::SetTimeScale);
    ENGINE_METHOD(OnCustomerArrivedAtTable);
}
ENGINE_REFLECT(SushiCustomer) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &SushiCustomer::TimeScale, &SushiCustomer::SetTimeScale);
    ENGINE_METHOD(Begin);
    reflect.Method("ReceiveFood", static_cast<void (SushiCustomer::*)()>(&SushiCustomer::ReceiveFood));
}
ENGINE_REFLECT(SushiWaiterEmojiController) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(SushiWaiterController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Disable);
    ENGINE_METHOD(StopIdling);
}
ENGINE_REFLECT(SushiTableController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &SushiTableController::TimeScale, &SushiTableController::SetTimeScale);
}
ENGINE_REFLECT(KitchenStageEmojiController) { reflect.Base<Engine::Behaviour>(); }

// KitchenStageController

void KitchenStageController::Awake() {
    // Gender is written on the templates, while RandomCustomer reads it from the customers
    // recorded as present, so the spawned copies have to carry the flag over.
    for (auto& male : malePrefabs) {
        if (SushiCustomer* t = male.Get()) t->IsMale = true;
    }
    for (auto& female : femalePrefabs) {
        if (SushiCustomer* t = female.Get()) t->IsMale = false;
    }
    for (auto& seat : customerControllers) {
        if (SushiCustomerController* s = seat.Get()) s->StageController = Ref<KitchenStageController>(this);
    }
    if (SushiWaiterController* waiter = waiterController.Get()) {
        waiter->StageController = Ref<KitchenStageController>(this);
        waiter->Begin();
        waiter->EmojiController = emojiController;
    }
}

// Runs both when a seat joins the queue and when the waiter has delivered, so a seat that queues
// while he is busy simply stays there until his round ends. Seats that are gone are dropped on the
// way, and one call hands over at most one seat.
void KitchenStageController::TryServeNextCustomer() {
    SushiWaiterController* waiter = waiterController.Get();
    if (!waiter || waiter->IsServing) return;
    while (!foodQueuedControllers.empty()) {
        Ref<SushiCustomerController> seat = foodQueuedControllers.front();
        foodQueuedControllers.pop_front();
        if (!seat) continue;
        // A null dish does not stop the service: the waiter walks the same route and the seat's
        // ReceiveFood still sets HasFood, so the customer goes on.
        waiter->Serve(seat.Get(), SpawnNewDish());
        return;
    }
}

// Picks a template to spawn from and records nothing itself; SpawnCustomer records the live copy
// afterwards. A present male settles the choice without a draw.
SushiCustomer* KitchenStageController::RandomCustomer() {
    bool anyMale = false;
    for (auto& present : customers) {
        if (present && present->IsMale) anyMale = true;
    }
    const bool female = anyMale || Engine::Random::Range(-1.0f, 1.0f) < 0.0f;
    const auto& pool = female ? femalePrefabs : malePrefabs;
    if (pool.empty()) return nullptr;
    // The index relies on the integer Range leaving out its upper bound: three templates give 0, 1
    // or 2. An empty list has no valid index and is turned away above.
    return pool[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(pool.size())))].Get();
}

// Keeps one entry per customer in the list that RandomCustomer searches for a present male.
void KitchenStageController::RecordPresent(SushiCustomer* customer) {
    if (!customer) return;
    for (auto& present : customers) {
        if (present.Get() == customer) return;
    }
    customers.emplace_back(customer);
}

SushiCustomer* KitchenStageController::GetSushiCustomer() {
    SushiCustomer* customer = RandomCustomer();
    RecordPresent(customer);
    return customer;
}

void KitchenStageController::DespawnCustomer(SushiCustomer* customer) {
    if (!customer) return;
    // Taking the customer off the list lets RandomCustomer choose a male again once the last one
    // has left. Entries whose customer is gone are swept out in the same pass.
    std::erase_if(customers, [customer](const Ref<SushiCustomer>& c) { return !c || c.Get() == customer; });
    // Forget comes before the return to the pool, while the customer is still in this visit's
    // hands; it also clears the flag that RateAndLeave's last wait watches.
    customer->Forget();
    Engine::Pool::Despawn(customer);
}

void KitchenStageController::OnDishFinished(Engine::SceneObject* dish) {
    if (dish) Engine::Pool::Despawn(dish);
}

// The zero position is only a start: ServeRoutine puts the dish in the waiter's hand and the
// seat's ReceiveFood puts it on the table. The result is null when there are no prefabs or the
// chosen entry is empty.
Engine::SceneObject* KitchenStageController::SpawnNewDish() {
    if (dishesPrefab.empty()) return nullptr;
    const auto& chosen = dishesPrefab[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(dishesPrefab.size())))];
    if (!chosen) return nullptr;
    return Engine::Pool::Spawn(*chosen, Vector3::zero(), Engine::Quaternion::identity(), dishesParent.Get());
}

void KitchenStageController::OnCustomerArrived(SushiCustomerController* seat) {
    if (!seat) return;
    // The seat joins the queue before the waiter is asked, so an idle waiter can be given this
    // very seat in the same call.
    foodQueuedControllers.emplace_back(seat);
    TryServeNextCustomer();
}

// SushiCustomerController

void SushiCustomerController::OnEnable() { StartCoroutine(MainRoutine(this)); }

void SushiCustomerController::OnCustomerArrivedAtTable() {
    if (KitchenStageController* stage = StageController.Get()) stage->OnCustomerArrived(this);
}

// A seat without the locator answers with the world origin instead of failing.
Vector3 SushiCustomerController::FoodPosition() const {
    return tableFoodLocator ? tableFoodLocator->position() : Vector3::zero();
}
Vector3 SushiCustomerController::WaiterServePosition() const {
    return waiterServeLocator ? waiterServeLocator->position() : Vector3::zero();
}

void SushiCustomerController::ReceiveFood(Engine::SceneObject* dish) {
    if (dish) {
        Engine::Transform* t = dish->transform();
        t->SetParent(tableFoodLocator.Get(), false);
        // The dish comes from the waiter's hand, so its local position, rotation and scale are all
        // reset to make it sit exactly on the locator.
        t->SetLocalPosition(Vector3::zero());
        t->SetLocalRotation(Engine::Quaternion::identity());
        t->SetLocalScale(Vector3::one());
    }
    // The seat holds the dish from here on, and MainRoutine hands it back to the stage after the
    // meal. A null dish is stored too, which OnDishFinished ignores.
    _currentDish = Ref<Engine::SceneObject>(dish);
    if (SushiCustomer* customer = CurrentCustomer.Get()) customer->HasFood = true;
}

Engine::Routine SushiCustomerController::MainRoutine(SushiCustomerController* self) {
    for (;;) {
        // The check for an existing customer comes first because the loop starts from the top on
        // every enable: a seat shown again in mid visit takes up the waits for that customer
        // instead of spawning a second one. The waits also end if the customer is gone.
        if (Ref<SushiCustomer> customer = self->CurrentCustomer) {
            Engine::WaitUntil until10([customer] { return !customer || customer->HasFinishedEating; });
            co_await until10;
            if (KitchenStageController* stage = self->StageController.Get()) stage->OnDishFinished(self->_currentDish.Get());
            self->_currentDish = nullptr;
            Engine::WaitUntil until11([customer] { return !customer || customer->HasRated; });
            co_await until11;
            self->_currentDish = nullptr;
            self->CurrentCustomer = nullptr;
        }
        auto pause = StageTime::Scaled(self->waitingTime.Rnd(), self);
        co_await pause;
        SushiCustomer* customer = self->SpawnCustomer();
        if (!customer) {
            // Gives up at least one frame after a failed spawn, so the retry cannot spin within a
            // single frame even when the drawn pause is 0.
            co_await Engine::NextFrame{};
            continue;
        }
        // A pooled copy still holds the values of its last visit. A leftover HasFood would end
        // TakeSeat's wait at once and a leftover ordered would skip the order, so everything is
        // reset before Begin, which picks its routine from state.
        customer->ordered = false;
        customer->HasRated = false;
        customer->HasFinishedEating = false;
        customer->HasFood = false;
        customer->state = SushiCustomer::State::Default;
        // Must be set before Begin, because WalkIn takes its path from the seat and ends without a
        // walk when there is none.
        customer->Controller = Ref<SushiCustomerController>(self);
        self->CurrentCustomer = Ref<SushiCustomer>(customer);
        customer->Begin();
    }
}

SushiCustomer* SushiCustomerController::SpawnCustomer() {
    KitchenStageController* stage = StageController.Get();
    SimplePath* in = inPath.Get();
    if (!stage || !in) return nullptr;
    SushiCustomer* chosen = stage->RandomCustomer();
    if (!chosen) return nullptr;
    Vector3 start;
    Vector3 forward;
    in->GetPathStart(true, start, forward);
    // A zero direction has no look rotation, so the customer then starts unrotated.
    const Engine::Quaternion facing =
        forward.sqrMagnitude() > 0.0f ? Engine::Quaternion::LookRotation(forward) : Engine::Quaternion::identity();
    SushiCustomer* customer = Engine::Pool::Spawn(*chosen, start, facing, transform());
    if (!customer) return nullptr;
    stage->RecordPresent(customer);
    if (SimplePathMover* mover = customer->mover.Get()) mover->SetTargetForward(forward);
    StageSpawn::Restart(customer->sceneObject());
    if (Tolvane::TransformFollower* holderTemplate = spawnerPrefab.Get()) {
        // The holder is a pool object of its own, parented to the seat and not to the customer, so
        // despawning the customer does not return it; RateAndLeave does that separately.
        Tolvane::TransformFollower* follower = Engine::Pool::Spawn(*holderTemplate, holderTemplate->transform()->position(),
                                                                   Engine::Quaternion::identity(), transform());
        if (follower) {
            follower->target = Ref<Engine::Transform>(customer->transform());
            follower->DoFollowImmediate();
            customer->Follower = Ref<Tolvane::TransformFollower>(follower);
            customer->Emoji = Ref<EmojiSpawner>(follower->sceneObject()->GetComponentInChildren<EmojiSpawner>(true));
        }
    }
    return customer;
}

// SushiCustomer

void SushiCustomer::OnEnable() {
    if (begun && Controller) Begin();
}

void SushiCustomer::Forget() {
    begun = false;
    dispatch.Stop();
    Controller = nullptr;
}

// Leaves state alone, so one call serves both a fresh visit, where the seat has just reset it, and
// a resumed one. A customer hidden during the meal runs Eat from its top and waits a newly drawn
// eating time.
void SushiCustomer::Begin() {
    begun = true;
    dispatch = StateDispatch<State>([this] { return state; }, [this](State s) { return RoutineFor(s); });
    dispatch.Start(this);
}

Engine::Routine SushiCustomer::RoutineFor(State s) {
    switch (s) {
        case State::Default:
            return WalkIn(this);
        case State::Arrived:
            return TakeSeat(this);
        case State::HasFood:
            return Eat(this);
        case State::HasFinishedEating:
            break;
    }
    // HasFinishedEating breaks out of the switch to reach this line, which also gives the function
    // a result for a value outside the enum.
    return RateAndLeave(this);
}

Engine::Routine SushiCustomer::WalkIn(SushiCustomer* self) {
    if (auto* a = self->animator.Get()) a->SetBool("eat", false);
    // The state moves on before the walk and not after it, so a customer hidden halfway resumes in
    // TakeSeat instead of starting the path again. It also lets the visit go on when there is no
    // seat, mover or path.
    self->state = State::Arrived;
    SushiCustomerController* seat = self->Controller.Get();
    SimplePathMover* mover = self->mover.Get();
    if (!seat || !mover || !seat->inPath) co_return;
    StageWalk::Run(mover, seat->inPath.Get(), StageWalk::Walk().Owner(self));
    SimplePathMover::DoneMovingWait moved12 = mover->WaitUntilDoneMoving();
    co_await moved12;
}

Engine::Routine SushiCustomer::TakeSeat(SushiCustomer* self) {
    Ref<SimplePathMover> mover = self->mover;
    // Needed because Arrived is already set while the customer is still walking; without this wait
    // a resumed customer could sit down in mid walk.
    Engine::WaitUntil until13([mover] { return !mover || !mover->isMoving(); });
    co_await until13;
    SushiCustomerController* seat = self->Controller.Get();
    if (!seat) co_return;
    if (EmojiSpawner* spawner = self->Emoji.Get()) spawner->Spawn(self->eatEmoji.Value(), true);
    if (!self->ordered) {
        if (KitchenStageController* stage = seat->StageController.Get()) {
            // What is queued is the seat and not the customer: the dish goes to the seat, whose
            // ReceiveFood informs whoever is its CurrentCustomer at that time.
            stage->foodQueuedControllers.emplace_back(seat);
            stage->TryServeNextCustomer();
        }
        self->ordered = true;
    }
    if (auto* a = self->animator.Get()) {
        // "eat" with "wait" at 0 covers sitting before the meal and rating after it; Eat raises
        // "wait" to 1 for the meal itself.
        a->SetBool("eat", true);
        a->SetFloat("wait", 0.0f);
    }
    if (Engine::Transform* chair = seat->chair.Get()) {
        Ref<Engine::Transform> body(self->transform());
        // The short slide onto the chair is not awaited, so the turn towards the food and the wait
        // for it begin alongside it.
        Engine::Tween::Tweens::To<Vector3>(
            [body] { return body ? body->position() : Vector3::zero(); },
            [body](const Vector3& p) {
                if (body) body->SetPosition(p);
            },
            chair->position(), 0.1f)
            .SetTarget(self->transform());
    }
    if (SimplePathMover* m = self->mover.Get()) StageWalk::FaceFlat(m, seat->FoodPosition());
    // If the food came before this line is reached, for example when the state is replayed, the
    // wait has nothing left to wait for.
    Engine::WaitUntil until14([self] { return self->HasFood; });
    co_await until14;
    self->state = State::HasFood;
}

Engine::Routine SushiCustomer::Eat(SushiCustomer* self) {
    if (auto* a = self->animator.Get()) {
        a->SetBool("eat", true);
        a->SetFloat("wait", 1.0f);
    }
    // Each call draws a new time from the seat's range. Without a seat the meal takes 0, so the
    // visit still moves on.
    const float eating = self->Controller ? self->Controller->EatingTime() : 0.0f;
    auto wait = StageTime::Scaled(eating, self);
    co_await wait;
    // Two others watch this flag: the seat's loop, which then returns the dish, and the waiter's
    // TalkingCondition, which ends his chat.
    self->HasFinishedEating = true;
    self->state = State::HasFinishedEating;
}

Engine::Routine SushiCustomer::RateAndLeave(SushiCustomer* self) {
    if (EmojiSpawner* spawner = self->Emoji.Get()) spawner->Spawn(true);
    if (auto* a = self->animator.Get()) {
        a->SetBool("eat", true);
        a->SetFloat("wait", 0.0f);
    }
    auto wait = StageTime::Scaled(0.5f, self);
    co_await wait;
    // Frees the seat before the walk out: its loop may now drop this customer, pause and spawn the
    // next one while this one is still leaving.
    self->HasRated = true;
    if (auto* a = self->animator.Get()) a->SetBool("eat", false);
    SushiCustomerController* seat = self->Controller.Get();
    SimplePathMover* mover = self->mover.Get();
    if (!seat || !mover || !seat->outPath) co_return;
    Ref<SushiCustomer> me(self);
    // Taken now and held by the callback, because Forget clears Controller, the customer's only
    // way to the stage.
    Ref<KitchenStageController> stage = seat->StageController;
    StageWalk::Run(mover, seat->outPath.Get(), StageWalk::Walk().Owner(self).Done([me, stage] {
        SushiCustomer* customer = me.Get();
        if (!customer) return;
        if (Tolvane::TransformFollower* follower = customer->Follower.Get()) {
            // The spawner was found beneath the holder, so its bubble is despawned first and the
            // holder after it.
            if (EmojiSpawner* spawner = customer->Emoji.Get()) spawner->Despawn();
            Engine::Pool::Despawn(follower);
        }
        // Both references are dropped so that a reused customer does not point at a holder that
        // may by then follow someone else.
        customer->Follower = nullptr;
        customer->Emoji = nullptr;
        if (KitchenStageController* live = stage.Get()) {
            // The stage's version also takes the customer off the list of those present; with no
            // stage left, only the reset and the return to the pool remain.
            live->DespawnCustomer(customer);
        } else {
            customer->Forget();
            Engine::Pool::Despawn(customer);
        }
    }));
    // The visit ends with the walk out: the customer goes back to the pool at its end.
    Engine::WaitWhile whilst15([me] { return me && me->begun; });
    co_await whilst15;
}

// SushiWaiterEmojiController

Engine::Routine SushiWaiterEmojiController::TalkRoutine(Ref<EmojiSpawner> waiter, Ref<EmojiSpawner> customer) {
    const EmojiCategory* category = emoji.Value();
    for (bool waiterTurn = true;; waiterTurn = !waiterTurn) {
        // Looked up again on each turn, so a spawner that disappears during the chat only leaves
        // silent turns of 1 second. With a waiter lifespan of 2 and no customer spawner, the
        // waiter's bubbles come every 3 seconds.
        EmojiSpawner* spawner = waiterTurn ? waiter.Get() : customer.Get();
        float lifespan = 1.0f;
        if (spawner) {
            spawner->Spawn(category, true);
            lifespan = spawner->lifespan;
        }
        co_await Engine::WaitForSeconds(lifespan);
    }
}

// SushiWaiterController

void SushiWaiterController::Begin() {
    SimplePathMover* m = mover.Get();
    if (!m) return;
    if (SushiCustomerController* seat = currentCustomerController.Get()) {
        StageWalk::FaceFlat(m, seat->FoodPosition());
    } else if (dishLocator) {
        const Vector3 self = transform()->position();
        // The target is the dish locator mirrored through the waiter, so he faces away from it:
        // standing at x = 2 with the locator at x = 5 gives 2 + (2 - 5) = -1.
        StageWalk::FaceFlat(m, self + (self - dishLocator->position()));
    }
}

void SushiWaiterController::OnEnable() {
    // HasGotOrder is tested first because both flags are set while he carries the dish; testing
    // IsServing first would send him back to fetch it again.
    if (HasGotOrder) {
        StartBringRoutine();
    } else if (IsServing) {
        StartServeRoutine();
    } else if (SushiCustomerController* seat = currentCustomerController.Get(); seat && seat->CurrentCustomer) {
        StartTalking(seat);
    }
}

void SushiWaiterController::Serve(SushiCustomerController* seat, Engine::SceneObject* dish) {
    if (IsServing) {
        Engine::Log::Error("ALREADY SERVING", this);
        return;
    }
    // The routines read the seat and the dish from these fields and not from arguments, which is
    // what lets OnEnable restart either leg later.
    currentCustomerController = Ref<SushiCustomerController>(seat);
    currentDish = Ref<Engine::SceneObject>(dish);
    // He may still be walking back or chatting from the last round, and both have to end before
    // the new walk starts.
    if (SimplePathMover* m = mover.Get()) m->Stop();
    StopTalking();
    StartServeRoutine();
}

// serveRoutine holds whichever leg is running, fetching or bringing, so stopping it first keeps
// the two from running together.
void SushiWaiterController::StartServeRoutine() {
    if (serveRoutine) StopCoroutine(serveRoutine);
    serveRoutine = StartCoroutine(ServeRoutine(this));
}

void SushiWaiterController::StartBringRoutine() {
    if (serveRoutine) StopCoroutine(serveRoutine);
    serveRoutine = StartCoroutine(BringOrderRoutine(this));
}

Engine::Routine SushiWaiterController::ServeRoutine(SushiWaiterController* self) {
    self->IsServing = true;
    SimplePathMover* m = self->mover.Get();
    if (m) m->moveSpeed = self->speed;
    // The blend is not awaited and runs during the walk, whereas the layer weight below is awaited
    // before the dish is attached.
    AnimatorSteps::TweenFloat(self->animator.Get(), "moveBlend", 0.0f, 1.0f, 0.5f);
    if (m && self->dishLocator) {
        StageWalk::StraightTo(m, self->dishLocator->position(), StageWalk::Walk().Owner(self));
        SimplePathMover::DoneMovingWait moved16 = m->WaitUntilDoneMoving();
        co_await moved16;
    }
    auto raise = AnimatorSteps::TweenLayerWeight(self->animator.Get(), 1, 0.0f, 1.0f, 0.2f);
    auto tweened17 = raise.WaitForCompletion();
    co_await tweened17;
    co_await Engine::NextFrame{};
    if (Engine::SceneObject* dish = self->currentDish.Get()) {
        Engine::Transform* t = dish->transform();
        t->SetParent(self->hand.Get(), false);
        t->SetLocalPosition(Vector3::zero());
        // This sets the world rotation, unlike the local position above, so the dish starts level
        // however the hand is turned.
        t->SetRotation(Engine::Quaternion::identity());
    }
    // StartBringRoutine stops the routine held in serveRoutine, which is normally this one, so the
    // handover has to stay the last step.
    self->StartBringRoutine();
}

Engine::Routine SushiWaiterController::BringOrderRoutine(SushiWaiterController* self) {
    self->HasGotOrder = true;
    if (auto* a = self->animator.Get()) {
        // Sets outright the values that ServeRoutine's tweens end on, since OnEnable can start
        // this leg without them.
        a->SetFloat("moveBlend", 1.0f);
        a->SetLayerWeight(1, 1.0f);
    }
    SimplePathMover* m = self->mover.Get();
    SushiCustomerController* seat = self->currentCustomerController.Get();
    if (m && seat) {
        StageWalk::StraightTo(m, seat->WaiterServePosition(), StageWalk::Walk().Owner(self));
        SimplePathMover::DoneMovingWait moved18 = m->WaitUntilDoneMoving();
        co_await moved18;
    }
    auto lower = AnimatorSteps::TweenLayerWeight(self->animator.Get(), 1, 1.0f, 0.0f, 0.2f);
    auto tweened19 = lower.WaitForCompletion();
    co_await tweened19;
    // The seat is read again through its Ref because it may have gone during the walk or the
    // tween.
    seat = self->currentCustomerController.Get();
    if (m && seat) StageWalk::FaceFlat(m, seat->FoodPosition());
    if (seat) seat->ReceiveFood(self->currentDish.Get());
    // The dish now belongs to the seat. Both flags must be cleared before the stage is asked for
    // the next seat, as TryServeNextCustomer returns at once while IsServing is set.
    self->currentDish = nullptr;
    self->IsServing = false;
    self->HasGotOrder = false;
    self->MoveToStartAndIdle();
    // Asked after the walk back has begun: if a seat is waiting, Serve stops that walk and
    // replaces this routine, so nothing may follow this line.
    if (KitchenStageController* stage = self->StageController.Get()) stage->TryServeNextCustomer();
}

void SushiWaiterController::MoveToStartAndIdle() {
    SimplePathMover* m = mover.Get();
    if (!m || !startLocator) return;
    StageWalk::FaceFlat(m, startLocator->position());
    Ref<SushiWaiterController> self(this);
    StageWalk::StraightTo(m, startLocator->position(), StageWalk::Walk().Owner(this).Done([self] {
        if (SushiWaiterController* live = self.Get()) live->OnIdleWalkDone();
    }));
}

void SushiWaiterController::OnIdleWalkDone() {
    // An order may have come in during the walk back; the blend and the chat would then disturb
    // the new round.
    if (IsServing) return;
    AnimatorSteps::TweenFloat(animator.Get(), "moveBlend", 1.0f, 0.0f, 0.5f);
    KitchenStageController* stage = StageController.Get();
    if (!stage) return;
    std::vector<SushiCustomerController*> eating;
    for (auto& seat : stage->customerControllers) {
        // HasFood stays set after the meal, so a customer who is just rating can be chosen too;
        // TalkingCondition then finds HasFinishedEating set and ends the chat.
        if (seat && seat->CurrentCustomer && seat->CurrentCustomer->HasFood) eating.push_back(seat.Get());
    }
    if (eating.empty()) return;
    StartTalking(eating[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(eating.size())))]);
}

void SushiWaiterController::StartTalking(SushiCustomerController* seat) {
    // Ends an earlier chat first, since its handles are overwritten below and could no longer be
    // stopped.
    StopTalking();
    if (!seat) return;
    SushiCustomer* customer = seat->CurrentCustomer.Get();
    // He turns to the customer before the draw, so he faces the table even when no chat follows.
    if (SimplePathMover* m = mover.Get(); m && customer) StageWalk::FaceFlat(m, customer->transform()->position());
    // As written: a draw of exactly talkingChance still chats, so 0 chats on a draw of exactly 0.
    if (Engine::Random::Range(0.0f, 1.0f) > talkingChance) return;
    if (SushiWaiterEmojiController* chat = EmojiController.Get()) {
        // The routine's code belongs to the emoji controller, but it is started on the waiter, so
        // his StopTalking can stop it by its handle.
        talkingEmojiRoutine = StartCoroutine(chat->TalkRoutine(emoji, customer ? customer->Emoji : Ref<EmojiSpawner>()));
    }
    if (!animatorOverrides.empty()) {
        const auto& chosen =
            animatorOverrides[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(animatorOverrides.size())))];
        // The controller is swapped before "talk" is set, so that the flag is set on the
        // controller that will play.
        if (auto* a = animator.Get(); a && chosen) a->SetRuntimeAnimatorController(chosen.Get());
    }
    if (auto* a = animator.Get()) a->SetBool("talk", true);
    talkingConditionRoutine = StartCoroutine(TalkingCondition(this, Ref<SushiCustomerController>(seat)));
}

Engine::Routine SushiWaiterController::TalkingCondition(SushiWaiterController* self, Ref<SushiCustomerController> seat) {
    Engine::WaitUntil until20([seat] { return !seat || !seat->CurrentCustomer || seat->CurrentCustomer->HasFinishedEating; });
    co_await until20;
    // StopTalking also stops the routine that calls it here, so this has to be the last step.
    self->StopTalking();
}

// Also works with no chat running: empty handles are skipped, and clearing them keeps a later call
// from stopping an old routine again.
void SushiWaiterController::StopTalking() {
    if (auto* a = animator.Get()) a->SetBool("talk", false);
    if (talkingConditionRoutine) StopCoroutine(talkingConditionRoutine);
    if (talkingEmojiRoutine) StopCoroutine(talkingEmojiRoutine);
    talkingConditionRoutine = {};
    talkingEmojiRoutine = {};
}

void SushiWaiterController::Disable() {
    // Only pauses the walk and leaves a chat running, whereas StopIdling ends both.
    if (SimplePathMover* m = mover.Get()) m->PauseMove();
}

void SushiWaiterController::StopIdling() {
    if (SimplePathMover* m = mover.Get()) m->Stop();
    StopTalking();
}

// SushiTableController

void SushiTableController::Start() {
    SimplePath* path = sushiPath.Get();
    if (!path || warmUpAmount <= 0) return;
    const auto* processed = path->processedPath();
    const float length = processed ? processed->length : 0.0f;
    const auto distances = Tolvane::BasicGenerator::GenerateSeparatedPositions(
        [length] { return Vector3(Engine::Random::Range(0.0f, length), 0.0f, 0.0f); }, warmUpAmount, 4.0f, 10);
    for (const Vector3& d : distances) {
        Vector3 point = path->transform()->position();
        if (processed) {
            // The interpolated point is in the path's own space and has to be turned into world
            // space. Without a result the plate starts at the path's origin.
            if (auto lookup = processed->Interpolate(d.x, true)) point = path->transform()->TransformPoint(lookup->position());
        }
        SimplePathMover* plate = Spawn(point);
        if (!plate) continue;
        Ride(plate, d.x);
    }
}

void SushiTableController::OnDestroy() {
    for (const auto& plate : activePool) {
        // The plate's mover serves as the tween id. Plates in the inactive queue have finished
        // their ride, so only the active ones are gone through.
        if (plate) Engine::Tween::Tweens::Kill(Engine::Tween::TweenId(plate.Get()));
    }
}

void SushiTableController::OnEnable() { StartCoroutine(SpawnLoop(this)); }

Engine::Routine SushiTableController::SpawnLoop(SushiTableController* self) {
    for (;;) {
        if (SimplePathMover* plate = self->Spawn()) self->Ride(plate, std::nullopt);
        // The interval is drawn anew each round, and the wait is reached even when no plate could
        // be made, so the loop always pauses.
        auto wait = StageTime::Scaled(self->spawnIntervals.Rnd(), self);
        co_await wait;
    }
}

SimplePathMover* SushiTableController::Spawn() {
    return Spawn(spawn ? spawn->position() : transform()->position());
}

SimplePathMover* SushiTableController::Spawn(const Vector3& position) {
    // Plates that no longer exist are removed first, because the front entry is used below without
    // a check.
    inactivePool.EraseIf([](const Ref<SimplePathMover>& p) { return !p; });
    if (inactivePool.empty()) {
        if (sushiPrefabs.empty()) return nullptr;
        const auto& chosen =
            sushiPrefabs[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(sushiPrefabs.size())))];
        if (!chosen) return nullptr;
        SimplePathMover* made = Engine::Object::Instantiate(*chosen, position, Engine::Quaternion::identity(), spawn.Get());
        if (!made) return nullptr;
        // A new plate goes through the queue as well, so new and reused plates share the same
        // steps below.
        inactivePool.emplace_back(made);
    }
    Ref<SimplePathMover> plate = inactivePool.front();
    inactivePool.pop_front();
    // Positioned while still inactive, so a reused plate does not appear at its old place first.
    plate->transform()->SetPosition(position);
    plate->sceneObject()->SetActive(true);
    activePool.push_back(plate);
    return plate.Get();
}

void SushiTableController::Ride(SimplePathMover* plate, std::optional<float> from) {
    SimplePath* path = sushiPath.Get();
    if (!plate || !path) return;
    plate->moveSpeed = speed;
    Vector3 start;
    Vector3 forward;
    path->GetPathStart(true, start, forward);
    // Without a start distance the plate is moved to the path's beginning, whatever point Spawn
    // used. With one, say 7.5, it keeps the position Start gave it and the ride begins from that
    // distance.
    if (!from) plate->transform()->SetPosition(start);
    Ref<SushiTableController> self(this);
    Ref<SimplePathMover> plateRef(plate);
    SimplePathMover::MoveParams params;
    params.pathLerpDirection = true;
    params.pathLimitFrom = from;
    params.onComplete = [self, plateRef] {
        if (SushiTableController* live = self.Get(); live && plateRef) live->Return(plateRef.Get());
    };
    plate->MoveAlong(path, params);
}

void SushiTableController::Return(SimplePathMover* plate) {
    // The plate leaves the active list before it joins the back of the queue, so it is never in
    // both, and plates are reused in the order they came back.
    std::erase_if(activePool, [plate](const Ref<SimplePathMover>& p) { return !p || p.Get() == plate; });
    inactivePool.emplace_back(plate);
    plate->sceneObject()->SetActive(false);
    if (spawn) plate->transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
}

// KitchenStageEmojiController

void KitchenStageEmojiController::OnEnable() { StartCoroutine(PopLoop(this)); }

Engine::Routine KitchenStageEmojiController::PopLoop(KitchenStageEmojiController* self) {
    for (;;) {
        // The wait comes first, so showing the stage brings no bubble at once. The boost is
        // checked after it, so a boost that begins during the wait already counts for the next
        // bubble.
        co_await Engine::WaitForSeconds(self->randomizedInterval.Rnd());
        const Tolvane::RangeFloat& range = StageBoost::IsRoomBoosted(*self) ? self->boostedRange : self->normalRange;
        self->randomValue = range.Rnd();
        if (EmojiSpawner* spawner = self->emojiSpawner.Get()) spawner->Spawn(self->randomValue >= 0.0f);
    }
}
