/*
 * Runs a shop scene as a set of cooperating routines on one stage controller. SpawnRoutine puts
 * pooled customers on free routes; each then walks in, browses, and is sent by BuyRoutine either
 * to the checkout or straight out, until DespawnCustomer gives back the route and the slot. The
 * steps are chained by walk callbacks and by polled flags such as IsShopping and
 * IsCheckoutOccupied, so a flag has to be set before the step that reads it. Since customers are
 * reused, BuyRoutine, CheckoutRoutine and the customers' walk callbacks compare the visit number
 * they started with. The walking employee and the owner run a separate loop beside this.
 */
#include "stages/woman/FashionStoreStage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/SceneEvent.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "stages/common/StageSpawn.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;
using Engine::Animation::Animator;

ENGINE_REFLECT(FashionStoreStageController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &FashionStoreStageController::TimeScale, &FashionStoreStageController::SetTimeScale);
}
ENGINE_REFLECT(FashionStoreCustomer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Init);
    ENGINE_METHOD(Checkout);
    ENGINE_METHOD(Purchase);
}
ENGINE_REFLECT(FashionStoreEmployee) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(DisplayShirt);
    ENGINE_METHOD(HideShirt);
}
ENGINE_REFLECT(FashionStoreWalkingEmployee) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(DistanceCheck);
}
ENGINE_REFLECT(FashionStoreWoman) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Talk);
    Engine::SceneMethod<&FashionStoreWoman::OnAnimationStateExit>(reflect, "OnAnimationStateExit");
}

namespace {

void Show(Engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetBool(Animator* animator, const char* name, bool value) {
    if (animator) animator->SetBool(name, value);
}

// A routine that ends once the customer's visit `visit` is over (despawned or reused).
bool SameVisit(const Ref<FashionStoreCustomer>& customer, int visit) { return customer && customer->visit == visit; }

}  // namespace

// FashionStoreStageController

CustomerProperties* FashionStoreStageController::Route(int route) {
    // An index outside the list, such as the -1 of a customer without a route, gives null, so
    // callers have to test the result. The pointer refers into properties and holds only as long
    // as that vector is not resized.
    if (route < 0 || route >= static_cast<int>(properties.size())) return nullptr;
    return &properties[static_cast<std::size_t>(route)];
}

void FashionStoreStageController::Awake() {
    // The walker reads CurrentCustomers through this reference; without it DistanceCheck returns
    // at once and he never stops for anyone.
    if (FashionStoreWalkingEmployee* walker = walkingEmployee.Get())
        walker->StageController = Ref<FashionStoreStageController>(this);
}

void FashionStoreStageController::OnEnable() {
    // Customers destroyed in the meantime are dropped first, because the loop below reads Property
    // through each reference without a test.
    std::erase_if(CurrentCustomers, [](const Ref<FashionStoreCustomer>& c) { return !c; });
    for (const auto& customer : CurrentCustomers) StartCoroutine(BuyRoutine(this, customer, customer->Property));
    if (FashionStoreCustomer* atCheckout = CurrentCheckoutCustomer.Get())
        StartCoroutine(CheckoutRoutine(this, CurrentCheckoutCustomer, atCheckout->Property));
    StartCoroutine(SpawnRoutine(this));
    // At most one link of the chain is started. IsTalking begins the chat again and then the way
    // back, IsWaiting begins the wait again; its default of true is what sets the chain going on
    // the first show. With neither flag set he is on his path, and the callback of that walk
    // starts the next link.
    if (FashionStoreWalkingEmployee* walker = walkingEmployee.Get()) {
        if (walker->IsTalking) {
            StartCoroutine(WalkingEmpMoveOutRoutine(this));
        } else if (walker->IsWaiting) {
            StartCoroutine(WalkingEmpWalkRoutine(this));
        }
    }
}

// Endless loop with one spawn attempt per pass. spawnAmount counts the free customer slots: from
// 4, four spawns bring it to 0 and the loop rests here until DespawnCustomer raises it to 1. The
// pause comes after that wait, so a freed slot is not filled at once.
Engine::Routine FashionStoreStageController::SpawnRoutine(FashionStoreStageController* self) {
    for (;;) {
        Ref<FashionStoreStageController> stage(self);
        Engine::WaitUntil room([stage] { return !stage || stage->spawnAmount > 0; });
        co_await room;
        auto pause = StageTime::Scaled(self->spawnInterval.Rnd(), self);
        co_await pause;
        // Collected after the pause, since routes can become free while it runs. With routes 0 and
        // 2 occupied out of four, the list is {1, 3} and the draw picks index 0 or 1 of it, not a
        // route number directly.
        std::vector<int> free;
        for (std::size_t i = 0; i < self->properties.size(); ++i) {
            if (!self->properties[i].Occupied) free.push_back(static_cast<int>(i));
        }
        // No free route: this pass spawns nobody.
        if (free.empty()) continue;
        self->Spawn(free[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(free.size())))]);
    }
}

// Takes a copy of a random customer from the pool, places it at the first point of the route's way
// in and starts the walk. Returns null when the route index is invalid or there is no template to
// choose.
FashionStoreCustomer* FashionStoreStageController::Spawn(int route) {
    CustomerProperties* r = Route(route);
    if (!r || customers.empty()) return nullptr;
    r->Occupied = true;
    FashionStoreCustomer* chosen =
        customers[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(customers.size())))].Get();
    if (!chosen) return nullptr;
    FashionStoreCustomer* customer =
        Engine::Pool::Spawn(*chosen, StageWalk::FirstPoint(r->inPath.Get()), Engine::Quaternion::identity(), transform());
    if (!customer) return nullptr;
    customer->StageController = Ref<FashionStoreStageController>(this);
    // The reference is taken before the restart and tested after it, so that a customer that did
    // not survive the restart is not touched through the raw pointer.
    Ref<FashionStoreCustomer> ref(customer);
    StageSpawn::Restart(customer->sceneObject());
    if (!ref) return nullptr;
    CurrentCustomers.push_back(ref);
    // A reused copy still carries the flags and bags of its last visit. Init has to clear them
    // before the walk starts, above all IsMovingOut, which would make BuyRoutine give up at once.
    customer->Init();
    customer->Property = route;
    --spawnAmount;
    Ref<FashionStoreStageController> self(this);
    // The walk callback keeps this number. If the copy is despawned on the way, DespawnCustomer
    // has raised visit, say from 2 to 3, and the callback that still holds 2 does nothing to the
    // next user of the copy.
    const int visit = customer->visit;
    if (customer->mover && r->inPath) {
        StageWalk::Run(customer->mover.Get(), r->inPath.Get(), StageWalk::Walk().Owner(this).Done([self, ref, route, visit] {
            if (self && SameVisit(ref, visit)) self->OnArrivedInShop(ref.Get(), route);
        }));
    }
    return customer;
}

// The browsing routine is started before the buy routine, because the latter waits for IsShopping
// to become false and would take a customer who has not begun to browse for one who has finished.
void FashionStoreStageController::OnArrivedInShop(FashionStoreCustomer* customer, int route) {
    StartCoroutine(FashionStoreCustomer::ShopRoutine(customer, shopInterval.Rnd(), false));
    StartCoroutine(BuyRoutine(this, Ref<FashionStoreCustomer>(customer), route));
}

// Ends a visit and undoes what Spawn took: the slot, the route and the entry in CurrentCustomers.
// The slot and the route are given back even when customer is null.
void FashionStoreStageController::DespawnCustomer(FashionStoreCustomer* customer, int route) {
    ++spawnAmount;
    if (CustomerProperties* r = Route(route)) r->Occupied = false;
    std::erase_if(CurrentCustomers, [customer](const Ref<FashionStoreCustomer>& c) { return !c || c.Get() == customer; });
    if (customer) {
        // Raised before the copy goes back to the pool, so that whatever still waits on this visit
        // sees a mismatch by the time the copy can be handed out again.
        ++customer->visit;
        Engine::Pool::Despawn(customer->sceneObject());
    }
}

// Waits until the customer neither browses nor walks, then chooses the way on: the checkout if it
// is free and the route has a checkoutPath, else outPath. It can run twice for one visit, once
// from a show and once from the arrival; IsMovingOut lets only the first to get through choose.
Engine::Routine FashionStoreStageController::BuyRoutine(FashionStoreStageController* self, Ref<FashionStoreCustomer> customer,
                                                        int route) {
    if (!customer) co_return;
    const int visit = customer->visit;
    Engine::WaitUntil done([customer, visit] {
        return !SameVisit(customer, visit) || (!customer->IsShopping && !(customer->mover && customer->mover->isMoving()));
    });
    co_await done;
    if (!SameVisit(customer, visit) || customer->IsMovingOut) co_return;
    FashionStoreCustomer* c = customer.Get();
    c->IsMovingOut = true;
    CustomerProperties* r = self->Route(route);
    if (!r || !c->mover) co_return;
    Ref<FashionStoreStageController> stage(self);
    if (!self->IsCheckoutOccupied && r->checkoutPath) {
        // Claimed when the walk to the checkout begins, not on arrival. A second customer who
        // finishes browsing during that walk therefore finds it occupied and leaves by outPath.
        self->IsCheckoutOccupied = true;
        StageWalk::Run(c->mover.Get(), r->checkoutPath.Get(), StageWalk::Walk().Owner(self).Done([stage, customer, route, visit] {
            FashionStoreStageController* s = stage.Get();
            if (!s || !SameVisit(customer, visit)) return;
            s->StartCoroutine(CheckoutRoutine(s, customer, route));
            s->CurrentCheckoutCustomer = customer;
            customer->Checkout();
            if (FashionStoreEmployee* assistant = s->employee.Get()) assistant->DisplayShirt();
        }));
        co_return;
    }
    if (r->outPath) {
        StageWalk::Run(c->mover.Get(), r->outPath.Get(), StageWalk::Walk().Owner(self).Done([stage, customer, route, visit] {
            if (stage && SameVisit(customer, visit)) stage->DespawnCustomer(customer.Get(), route);
        }));
    }
}

// Handles one payment: stand still, pay for a draw of shopInterval, take the bought bag and leave.
// It ends at once when the checkout is not claimed, so BuyRoutine has to set IsCheckoutOccupied
// first.
Engine::Routine FashionStoreStageController::CheckoutRoutine(FashionStoreStageController* self,
                                                             Ref<FashionStoreCustomer> customer, int route) {
    if (!self->IsCheckoutOccupied || !customer) co_return;
    const int visit = customer->visit;
    Engine::WaitUntil standing([customer, visit] {
        return !SameVisit(customer, visit) || !(customer->mover && customer->mover->isMoving());
    });
    co_await standing;
    if (!SameVisit(customer, visit)) co_return;
    Engine::Routine paying = FashionStoreCustomer::ShopRoutine(customer.Get(), self->shopInterval.Rnd(), true);
    co_await std::move(paying);
    if (!SameVisit(customer, visit)) co_return;
    // Has to follow the paying routine, whose last step, Shop(false, true), switches on both the
    // in-store bag and the bought bag. Purchase then leaves only the bought one.
    customer->Purchase();
    if (FashionStoreEmployee* assistant = self->employee.Get()) assistant->HideShirt();
    // The checkout is released before the walk out, so the next customer can set off for it while
    // this one is still leaving. The route stays occupied until DespawnCustomer at the end of that
    // walk.
    self->CurrentCheckoutCustomer = nullptr;
    self->IsCheckoutOccupied = false;
    Ref<FashionStoreStageController> stage(self);
    if (customer->mover && self->checkoutCompletePath) {
        StageWalk::Run(customer->mover.Get(), self->checkoutCompletePath.Get(),
                       StageWalk::Walk().Owner(self).Done([stage, customer, route, visit] {
                           if (stage && SameVisit(customer, visit)) stage->DespawnCustomer(customer.Get(), route);
                       }));
    }
}

// First half of the employee's loop: wait, walk the path, turn to the owner, then hand over to
// WalkingEmpMoveOutRoutine, which hands back here after the return walk.
Engine::Routine FashionStoreStageController::WalkingEmpWalkRoutine(FashionStoreStageController* self) {
    FashionStoreWalkingEmployee* walker = self->walkingEmployee.Get();
    if (!walker) co_return;
    walker->IsWaiting = true;
    auto pause = StageTime::Scaled(self->employeeWaitInterval.Rnd(), self);
    co_await pause;
    // Read again after the pause, as the employee may have gone while the routine was waiting.
    walker = self->walkingEmployee.Get();
    if (!walker || !walker->mover || !walker->path) co_return;
    walker->IsWaiting = false;
    SetBool(walker->animator.Get(), "walk", true);
    // Switches DistanceCheck on for the length of the walk; the callback switches it off before
    // the chat begins.
    walker->IsWalkingPath = true;
    Ref<FashionStoreStageController> stage(self);
    Ref<FashionStoreWalkingEmployee> walkerRef(walker);
    StageWalk::Run(walker->mover.Get(), walker->path.Get(), StageWalk::Walk().Lerp(false).Owner(self).Done([stage, walkerRef] {
        FashionStoreWalkingEmployee* w = walkerRef.Get();
        FashionStoreStageController* s = stage.Get();
        if (!w || !s) return;
        w->IsWalkingPath = false;
        SetBool(w->animator.Get(), "walk", false);
        if (FashionStoreWoman* owner = s->woman.Get()) StageWalk::FaceFlat(w->mover.Get(), owner->transform()->position());
        s->StartCoroutine(WalkingEmpMoveOutRoutine(s));
    }));
}

Engine::Routine FashionStoreStageController::WalkingEmpMoveOutRoutine(FashionStoreStageController* self) {
    Engine::Routine chat = MainTalkRoutine(self);
    co_await std::move(chat);
    FashionStoreWalkingEmployee* walker = self->walkingEmployee.Get();
    if (!walker || !walker->mover || !walker->path) co_return;
    SetBool(walker->animator.Get(), "walk", true);
    walker->IsWalkingPath = true;
    Ref<FashionStoreStageController> stage(self);
    Ref<FashionStoreWalkingEmployee> walkerRef(walker);
    StageWalk::Run(walker->mover.Get(), walker->path.Get(),
                   StageWalk::Walk().Lerp(false).Flipped().Owner(self).Done([stage, walkerRef] {
                       FashionStoreWalkingEmployee* w = walkerRef.Get();
                       FashionStoreStageController* s = stage.Get();
                       if (!w || !s) return;
                       w->IsWalkingPath = false;
                       SetBool(w->animator.Get(), "walk", false);
                       s->StartCoroutine(WalkingEmpWalkRoutine(s));
                   }));
}

// Holds the caller for the length of one chat. Both talk animations are switched on before the
// wait and off after it, while the emoji exchange runs beside it in WomanTalkRoutine.
Engine::Routine FashionStoreStageController::MainTalkRoutine(FashionStoreStageController* self) {
    FashionStoreWalkingEmployee* walker = self->walkingEmployee.Get();
    if (!walker) co_return;
    if (FashionStoreWoman* owner = self->woman.Get()) owner->Talk(true);
    SetBool(walker->animator.Get(), "talk", true);
    // Set before WomanTalkRoutine is started, because that loop ends as soon as it finds the flag
    // false.
    walker->IsTalking = true;
    self->StartCoroutine(WomanTalkRoutine(self));
    auto chat = StageTime::Scaled(self->employeeTalkInterval.Rnd(), self);
    co_await chat;
    if ((walker = self->walkingEmployee.Get())) {
        SetBool(walker->animator.Get(), "talk", false);
        walker->IsTalking = false;
    }
    if (FashionStoreWoman* owner = self->woman.Get()) owner->Talk(false);
}

// Bubbles alternate, his first and then hers. IsTalking is read only at the top of a round, so a
// round under way is finished: with bubbles of 1 and a talkInterval of 2 a round takes 1 + 2 + 1 +
// 2 = 6, and a chat of 10 still gets its second round, which ends at 12.
Engine::Routine FashionStoreStageController::WomanTalkRoutine(FashionStoreStageController* self) {
    for (;;) {
        FashionStoreWalkingEmployee* walker = self->walkingEmployee.Get();
        if (!walker || !walker->IsTalking) co_return;
        EmojiSpawner* his = walker->emoji.Get();
        if (his) his->Spawn(true);
        // A missing spawner counts as a bubble of length 0, so the rhythm of pauses goes on
        // without it.
        auto hisTurn = StageTime::Scaled(his ? his->lifespan : 0.0f, self);
        co_await hisTurn;
        auto hisPause = StageTime::Scaled(self->talkInterval, self);
        co_await hisPause;
        EmojiSpawner* hers = self->woman ? self->woman->emoji.Get() : nullptr;
        if (hers) hers->Spawn(true);
        auto herTurn = StageTime::Scaled(hers ? hers->lifespan : 0.0f, self);
        co_await herTurn;
        auto herPause = StageTime::Scaled(self->talkInterval, self);
        co_await herPause;
    }
}

// FashionStoreCustomer

void FashionStoreCustomer::Init() {
    IsMovingOut = false;
    IsShopping = false;
    SetBool(animator.Get(), "idle", false);
    SetBool(animator.Get(), "shop", false);
    Show(inStoreBag.Get(), true);
    Show(buyBag.Get(), false);
    Show(shopBag.Get(), false);
}

void FashionStoreCustomer::OnEnable() {
    FashionStoreStageController* stage = StageController.Get();
    // The browsing time starts again in full from the stored draw, not from what was left. The
    // customer at the checkout is left out because the stage restarts the payment itself.
    if (stage && stage->CurrentCheckoutCustomer.Get() != this && IsShopping) StartCoroutine(ShopRoutine(this, time, false));
}

Engine::Routine FashionStoreCustomer::ShopRoutine(FashionStoreCustomer* self, float time, bool checkOut) {
    self->time = time;
    self->Shop(true, checkOut);
    auto browse = StageTime::Scaled(time, self->StageController.Get());
    co_await browse;
    self->Shop(false, checkOut);
}

// Start and end of browsing or paying. Browsing shows only the shopping bag and sets "shop";
// paying shows no bag and sets "idle". The end of either shows the in-store and the bought bag
// together, and Checkout or Purchase then corrects that for a customer at the checkout.
void FashionStoreCustomer::Shop(bool shop, bool checkOut) {
    Show(inStoreBag.Get(), !shop);
    Show(buyBag.Get(), !shop);
    Show(shopBag.Get(), shop && !checkOut);
    SetBool(animator.Get(), checkOut ? "idle" : "shop", shop);
    IsShopping = shop;
}

void FashionStoreCustomer::Checkout() {
    Show(inStoreBag.Get(), false);
    Show(buyBag.Get(), false);
}

void FashionStoreCustomer::Purchase() {
    Show(inStoreBag.Get(), false);
    Show(buyBag.Get(), true);
}

// FashionStoreEmployee

void FashionStoreEmployee::DisplayShirt() {
    if (!shirts.empty()) {
        Show(shirts[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(shirts.size())))].Get(), true);
    }
    SetBool(animator.Get(), "work", true);
}

void FashionStoreEmployee::HideShirt() {
    // Hides the whole list because DisplayShirt does not record which shirt it drew.
    for (auto& shirt : shirts) Show(shirt.Get(), false);
    SetBool(animator.Get(), "work", false);
}

// FashionStoreWalkingEmployee

void FashionStoreWalkingEmployee::Update() { DistanceCheck(); }

// Stops the employee while a customer is inside his view cone and lets him go on when it is empty.
// With the defaults of 45 degrees and 1.5, a customer 1 ahead and 0.5 to the side is at distance
// 1.12 and 26.6 degrees, so he stops; one 0.5 ahead and 1 to the side is at 63.4 degrees and is
// ignored.
void FashionStoreWalkingEmployee::DistanceCheck() {
    FashionStoreStageController* stage = StageController.Get();
    SimplePathMover* m = mover.Get();
    if (!stage || !m || !IsWalkingPath) return;
    const Vector3 from = m->transform()->position();
    const Vector3 forward = transform()->rotation() * Vector3::forward();
    bool inView = false;
    for (const auto& customer : stage->CurrentCustomers) {
        if (!customer) continue;
        const Vector3 offset = customer->transform()->position() - from;
        const float distance = offset.magnitude();
        // Avoids dividing by zero when both stand on the same point. The zero direction gives a
        // dot product of 0 and so 90 degrees, which is outside the default cone.
        const Vector3 direction = distance > 1e-5f ? offset / distance : Vector3::zero();
        const float dot = std::clamp(Vector3::Dot(direction, forward), -1.0f, 1.0f);
        // The factor turns radians into degrees, the unit of maxAngle.
        const float angle = std::acos(dot) * 57.29578f;
        if (std::fabs(angle) <= maxAngle && distance <= maxDistance) {
            inView = true;
            break;
        }
    }
    // IsMoving remembers the last decision, so the mover is paused or resumed only when the view
    // changes and not on every frame.
    if (inView && IsMoving) {
        SetBool(animator.Get(), "walk", false);
        IsMoving = false;
        m->PauseMove();
    } else if (!inView && !IsMoving) {
        SetBool(animator.Get(), "walk", true);
        IsMoving = true;
        m->ResumeMove();
    }
}

// FashionStoreWoman

void FashionStoreWoman::Start() { waveTime = waveInterval.Rnd(); }

void FashionStoreWoman::Update() {
    waveTime -= Engine::Time::unscaledDeltaTime();
    // The timer is not drawn again here. The trigger is therefore set on every frame from zero on,
    // until OnAnimationStateExit draws a new waveTime.
    if (waveTime <= 0.0f) {
        if (Animator* a = animator.Get()) a->SetTrigger("wave");
    }
}

void FashionStoreWoman::Talk(bool talk) { SetBool(animator.Get(), "talk", talk); }

void FashionStoreWoman::OnAnimationStateExit(Animator*, Engine::Animation::AnimatorStateInfo, int) {
    waveTime = waveInterval.Rnd();
    // Those repeated settings can leave the trigger raised after the wave has used it up; clearing
    // it keeps a second wave from following directly.
    if (Animator* a = animator.Get()) a->ResetTrigger("wave");
}
