/*
 * Runs a checkout loop in which a customer goes from spawn through the line and the counter to the
 * exit. Two signals carry control between the actors: onCustomerArrive starts the cashier's part,
 * and clearing her HasCustomer flag lets CustomerRoutine send the customer off and call
 * MoveCustomer for the next. OnEnable has to wire the cashier before the first arrival, since that
 * event is what raises the flag. Customers, items and bags go back to a pool, so Init,
 * ResetTrolley and the despawn calls restore parents and clear references between uses. The shelf
 * worker and the sign keep their own state beside this loop.
 */
#include "stages/woman/SupermarketStage.h"

#include <algorithm>
#include <utility>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/core/SceneEvent.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "stages/common/ParticleSteps.h"
#include "stages/common/StageSpawn.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;
using Engine::Animation::Animator;

ENGINE_REFLECT(SupermarketStageController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &SupermarketStageController::TimeScale, &SupermarketStageController::SetTimeScale);
    ENGINE_METHOD(MoveCustomer);
}
ENGINE_REFLECT(SupermarketTrolley) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &SupermarketTrolley::TimeScale, &SupermarketTrolley::SetTimeScale);
    ENGINE_METHOD(Trolley);
    ENGINE_METHOD(ResetTransform);
}
ENGINE_REFLECT(SupermarketCustomer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(GrabFromCounter);
    ENGINE_METHOD(ResetTrolley);
    ENGINE_METHOD(DespawnItem);
}
ENGINE_REFLECT(SupermarketMainWoman) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Init);
    Engine::SceneMethod<&SupermarketMainWoman::OnAnimatorWaveStateExit>(reflect, "OnAnimatorWaveStateExit");
}
ENGINE_REFLECT(SupermarketEmployee) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &SupermarketEmployee::TimeScale, &SupermarketEmployee::SetTimeScale);
}
ENGINE_REFLECT(SupermarketTrolleyMan) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Move);
}
ENGINE_REFLECT(SupermarketSign) {
    reflect.Base<Engine::Behaviour>();
    // Going through the setter matters for the sign: SetTimeScale also refreshes the target scale
    // and the effect, which a plain write to the field would not do.
    ENGINE_PROPERTY(TimeScale, SetTimeScale);
    ENGINE_METHOD(UpdateTimeScale);
}

namespace {

void Show(Engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Picks one entry at random. Range leaves out its upper bound for integers, so a list of 3 gives
// index 0, 1 or 2. The result is null for an empty list or an unset entry, so callers have to
// check it.
template <class T>
T* PickTemplate(const std::vector<Ref<T>>& templates) {
    if (templates.empty()) return nullptr;
    return templates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(templates.size())))].Get();
}

}  // namespace

// SupermarketStageController

void SupermarketStageController::OnEnable() {
    SupermarketMainWoman* cashier = woman.Get();
    if (!cashier) return;
    // Init finds the arrival event through this reference and returns early without it, so it has
    // to be set first.
    cashier->StageController = Ref<SupermarketStageController>(this);
    cashier->Init();
    // The customer at the counter starts again: the chat only while the sale runs, the wait to
    // leave also when the sale ended while hidden (else it would stand there for good).
    SupermarketCustomer* customer = currentCustomer.Get();
    // A customer still walking to the counter has atCounter false and is skipped here;
    // OnArrivedAtCounter starts its routines later.
    if (customer && customer->atCounter && !customer->leaving) StartSaleRoutines(customer, cashier->HasCustomer);
}

// With three waiting spots the customers get the indices 0, 1 and 2; the move below then sends 0
// to the counter and 1 and 2 to spots 0 and 1. An unset spot is skipped and uses up no index.
void SupermarketStageController::Start() {
    for (auto& spot : waitingPos) {
        if (spot) SpawnCustomer(spot->position());
    }
    MoveCustomer();
}

// The queue's size before the append becomes the index, so a customer joining two others gets 2.
// When there is no template or the spawn gives nothing, the result is null and the queue is
// unchanged.
SupermarketCustomer* SupermarketStageController::SpawnCustomer(const Vector3& position) {
    SupermarketCustomer* chosen = PickTemplate(customers);
    if (!chosen) return nullptr;
    SupermarketCustomer* customer =
        StageSpawn::Spawn(*chosen, transform(), position, Engine::Quaternion::identity());
    if (!customer) return nullptr;
    customer->StageController = Ref<SupermarketStageController>(this);
    customer->Init(static_cast<int>(customerQueue.size()));
    if (inPoint) customer->LookAt(inPoint->position());
    customerQueue.emplace_back(customer);
    return customer;
}

// Moves the line up by one place. It does not check whether the counter is free: a customer with
// index 0 is sent there regardless, so callers should call it once for each time the counter comes
// free.
void SupermarketStageController::MoveCustomer() {
    // Dead references go first, because SpawnCustomer takes the queue's size as the next index and
    // a stale entry would push a newcomer one place too far back.
    std::erase_if(customerQueue, [](const Ref<SupermarketCustomer>& c) { return !c; });
    // The loop runs over a copy, so a change to customerQueue while walks are being started cannot
    // invalidate the iteration.
    const std::vector<Ref<SupermarketCustomer>> line = customerQueue;
    Ref<SupermarketStageController> self(this);
    for (const auto& entry : line) {
        SupermarketCustomer* customer = entry.Get();
        if (!customer || !customer->mover) continue;
        Ref<SupermarketCustomer> ref(customer);
        if (customer->WaitingIndex <= 0) {
            // Set when the walk starts, not on arrival, so that the exit callback in
            // CustomerRoutine can tell that somebody is already on the way.
            currentCustomer = ref;
            customer->Move(true);
            const Vector3 target = inPoint ? inPoint->position() : customer->transform()->position();
            StageWalk::StraightTo(customer->mover.Get(), target, StageWalk::Walk().Owner(this).Done([self, ref] {
                if (self && ref) self->OnArrivedAtCounter(ref.Get());
            }));
            continue;
        }
        // The index drops before it is used as a spot number: 2 becomes 1 and leads to
        // waitingPos[1]. If that spot is out of range or unset, the target is the customer's own
        // position.
        customer->WaitingIndex -= 1;
        customer->Move(true);
        const auto spot = static_cast<std::size_t>(customer->WaitingIndex);
        const Vector3 target = spot < waitingPos.size() && waitingPos[spot] ? waitingPos[spot]->position()
                                                                            : customer->transform()->position();
        StageWalk::StraightTo(customer->mover.Get(), target, StageWalk::Walk().Owner(this).Done([ref] {
            if (ref) ref->Move(false);
        }));
    }
    // The customer sent to the counter leaves the line here. Left in, it would be sent again by
    // the next call and would raise the index given to the next newcomer.
    SupermarketCustomer* current = currentCustomer.Get();
    std::erase_if(customerQueue, [current](const Ref<SupermarketCustomer>& c) { return c.Get() == current; });
}

// The order matters: the event reaches OnCustomerArrive, which raises HasCustomer, and only then
// do the routines start. Started sooner, CustomerRoutine could find the flag false, take the sale
// for finished and send the customer straight out.
void SupermarketStageController::OnArrivedAtCounter(SupermarketCustomer* customer) {
    customer->atCounter = true;
    customer->PlaceOnCounter(itemPos ? itemPos->position() : transform()->position(), woman.Get());
    onCustomerArrive.Invoke(customer);
    StartSaleRoutines(customer, true);
}

// The leave routine starts in either case, since it is what takes the customer away from the
// counter; the chat is optional.
void SupermarketStageController::StartSaleRoutines(SupermarketCustomer* customer, bool chat) {
    StartCoroutine(CustomerRoutine(this, Ref<SupermarketCustomer>(customer)));
    if (chat) StartCoroutine(TalkRoutine(this, Ref<SupermarketCustomer>(customer)));
}

// Exchanges the item on the counter for a bag. The item goes back to the pool first, even when no
// bag template is set and the result is null.
Engine::SceneObject* SupermarketStageController::SpawnBag() {
    if (SupermarketMainWoman* cashier = woman.Get()) {
        if (SupermarketCustomer* customer = cashier->currentCustomer.Get()) customer->DespawnItem();
    }
    Engine::SceneObject* bagTemplate = bag.Get();
    if (!bagTemplate) return nullptr;
    return StageSpawn::Spawn(*bagTemplate, transform(), bagTemplate->transform()->position(),
                             Engine::Quaternion::identity());
}

void SupermarketStageController::DespawnCustomer(SupermarketCustomer* customer) {
    if (customer) Engine::Pool::Despawn(customer->sceneObject());
}

// Null and a bag that is already back in the pool are both ignored, so a repeated call does no
// second despawn.
void SupermarketStageController::DespawnBag(Engine::SceneObject* bagObject) {
    if (bagObject && Engine::Pool::IsSpawned(bagObject)) Engine::Pool::Despawn(bagObject);
}

Engine::Routine SupermarketStageController::CustomerRoutine(SupermarketStageController* self,
                                                            Ref<SupermarketCustomer> customer) {
    Ref<SupermarketMainWoman> cashier = self->woman;
    // A missing cashier counts as the end of the sale, so the customer is not held at the counter
    // waiting for a flag nobody can clear.
    Engine::WaitUntil saleOver([cashier] { return !cashier || !cashier->HasCustomer; });
    co_await saleOver;
    SupermarketCustomer* live = customer.Get();
    // A routine that finds the customer gone or already leaving ends here, which keeps the exit
    // walk from being started twice.
    if (!live || live->leaving) co_return;
    live->leaving = true;
    live->atCounter = false;
    live->GrabFromCounter();
    Ref<SupermarketStageController> stage(self);
    const Vector3 exit = self->outPoint ? self->outPoint->position() : live->transform()->position();
    StageWalk::StraightTo(live->mover.Get(), exit, StageWalk::Walk().Owner(self).Done([stage, customer] {
        SupermarketStageController* s = stage.Get();
        SupermarketCustomer* c = customer.Get();
        if (!s || !c) return;
        // The trolley was moved out from under the customer when it rolled off. It has to come
        // back before the customer is pooled, or it would stay behind in the stage.
        if (c->state == 1) c->ResetTrolley();
        // GetBag attached the bag to the customer, so it is returned as an object of its own
        // before its holder goes.
        s->DespawnBag(c->handedBag.Get());
        c->handedBag = nullptr;
        s->DespawnCustomer(c);
        if (!s->waitingPos.empty() && s->waitingPos.back()) s->SpawnCustomer(s->waitingPos.back()->position());
        // A line that was empty when the counter came free has nobody walking there: the
        // newcomer goes at once rather than waiting for good.
        SupermarketCustomer* current = s->currentCustomer.Get();
        // Comparing with c is needed besides the leaving flag: if the pool hands out the object
        // just despawned, Init has already set its leaving back to false.
        if (!current || current == c || current->leaving) s->MoveCustomer();
    }));
    // The line steps up as soon as the customer sets off, so the next walk to the counter overlaps
    // the walk out. With an empty line this sends nobody, and the callback above takes care of the
    // newcomer.
    self->MoveCustomer();
}

// Alternates emojis, the cashier first, and checks the sale at the top of each round. With a
// lifespan of 2 on both sides and a talkInterval of 1, a round takes 2 + 1 + 2 + 1 = 6 seconds at
// time scale 1.
Engine::Routine SupermarketStageController::TalkRoutine(SupermarketStageController* self,
                                                        Ref<SupermarketCustomer> customer) {
    Ref<SupermarketMainWoman> cashier = self->woman;
    for (;;) {
        if (!cashier || !cashier->HasCustomer) co_return;
        EmojiSpawner* hers = cashier->emoji.Get();
        if (hers) hers->Spawn(true);
        // Without a spawner the turn has zero length, and the round goes on with the pause.
        auto herTurn = StageTime::Scaled(hers ? hers->lifespan : 0.0f, self);
        co_await herTurn;
        auto herPause = StageTime::Scaled(self->talkInterval, self);
        co_await herPause;
        // The customer is looked up again after the waits, because it may have gone in the
        // meantime.
        EmojiSpawner* theirs = customer ? customer->emoji.Get() : nullptr;
        if (theirs) theirs->Spawn(true);
        auto theirTurn = StageTime::Scaled(theirs ? theirs->lifespan : 0.0f, self);
        co_await theirTurn;
        auto theirPause = StageTime::Scaled(self->talkInterval, self);
        co_await theirPause;
    }
}

// SupermarketTrolley

void SupermarketTrolley::Trolley() {
    SupermarketCustomer* owner = Customer.Get();
    SupermarketStageController* stage = owner ? owner->StageController.Get() : nullptr;
    if (!stage || !mover) return;
    // The world pose is kept so the trolley does not jump, and the new parent stops it from
    // following the customer from here on.
    transform()->SetParent(stage->other.Get(), true);
    Ref<SupermarketStageController> stageRef(stage);
    const Vector3 exit = stage->outPoint ? stage->outPoint->position() : transform()->position();
    StageWalk::StraightTo(mover.Get(), exit, StageWalk::Walk().Owner(this).Done([stageRef] {
        if (stageRef && stageRef->trolleyMan) stageRef->trolleyMan->Move();
    }));
}

void SupermarketTrolley::ResetTransform() {
    // A roll still under way is cut off: the trolley belongs to its customer again.
    if (mover) mover->Stop();
    SupermarketCustomer* owner = Customer.Get();
    Engine::Transform* parent = owner ? (owner->animator ? owner->animator->transform() : owner->transform()) : nullptr;
    // The parent is set first because the position and rotation below are relative to it; zero
    // then puts the trolley at the origin of its carrier.
    transform()->SetParent(parent, false);
    transform()->SetLocalPosition(Vector3::zero());
    transform()->SetLocalRotation(Engine::Quaternion::identity());
}

// SupermarketCustomer

void SupermarketCustomer::Init(int index) {
    // The upper bound is left out, so the draw is 0 or 1. The same number goes into moveBlend,
    // which ties the walk animation to what the customer carries.
    state = Engine::Random::Range(0, 2);
    WaitingIndex = index;
    atCounter = false;
    leaving = false;
    handedBag = nullptr;
    if (Animator* a = animator.Get()) {
        a->SetFloat("moveBlend", static_cast<float>(state));
        a->SetBool("talk", false);
    }
    // Reset and hidden for both states, because a reused customer may have had the trolley on its
    // last visit and draw the basket now.
    if (trolley) {
        trolley->ResetTransform();
        Show(trolley->sceneObject(), false);
    }
    Show(basket.Get(), false);
    Engine::Transform* anchor = nullptr;
    if (state == 0) {
        Show(basket.Get(), true);
        anchor = basketItem.Get();
    } else if (trolley) {
        Show(trolley->sceneObject(), true);
        // Trolley() finds the stage, and with it the exit, through this reference, and does
        // nothing without it.
        trolley->Customer = Ref<SupermarketCustomer>(this);
        anchor = trolleyItem.Get();
    }
    Move(false);
    // Cleared before the pick, so that with no prefab or a failed spawn the customer carries
    // nothing.
    item = nullptr;
    if (Engine::SceneObject* chosen = PickTemplate(itemPrefabs)) {
        Engine::SceneObject* spawned = StageSpawn::Spawn(*chosen, anchor ? anchor : transform(), Vector3::zero(),
                                                         Engine::Quaternion::identity());
        if (spawned) {
            // The local pose is zeroed after the spawn so that the item sits exactly on its
            // anchor, wherever that is in the world.
            spawned->transform()->SetLocalPosition(Vector3::zero());
            spawned->transform()->SetLocalRotation(Engine::Quaternion::identity());
            item = Ref<Engine::SceneObject>(spawned);
        }
    }
}

void SupermarketCustomer::PlaceOnCounter(const Vector3& position, SupermarketMainWoman* cashier) {
    SupermarketStageController* stage = StageController.Get();
    // The item changes parent before the basket is hidden or the trolley rolls off, since an item
    // left on its anchor would go on following it. The pose is set in world space afterwards.
    if (Engine::SceneObject* carried = item.Get()) {
        Engine::Transform* t = carried->transform();
        t->SetParent(stage ? stage->other.Get() : nullptr, true);
        t->SetPosition(position);
        t->SetRotation(Engine::Quaternion::identity());
    }
    if (cashier) LookAt(cashier->transform()->position());
    if (state == 0) {
        Show(basket.Get(), false);
    } else if (trolley) {
        trolley->Trolley();
    }
    if (Animator* a = animator.Get()) {
        a->SetBool("talk", true);
        a->SetBool("move", false);
        // Draws 0 or 1, one end of the talk blend or the other.
        a->SetFloat("talkBlend", static_cast<float>(Engine::Random::Range(0, 2)));
    }
}

void SupermarketCustomer::GrabFromCounter() {
    if (Animator* a = animator.Get()) {
        // The trolley has rolled off by itself, so a customer with state 1 now walks out with the
        // blend value of state 0. The state itself stays 1, because ResetTrolley needs it at the
        // exit.
        a->SetFloat("moveBlend", 0.0f);
        a->SetBool("talk", false);
        a->SetBool("move", true);
    }
}

// A null bag changes nothing: handedBag stays null from Init, and the exit then has no bag to
// return.
void SupermarketCustomer::GetBag(Engine::SceneObject* bagObject) {
    if (!bagObject) return;
    handedBag = Ref<Engine::SceneObject>(bagObject);
    Engine::Transform* t = bagObject->transform();
    t->SetParent(bag.Get(), false);
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalRotation(Engine::Quaternion::identity());
}

void SupermarketCustomer::PlaceBasket(Engine::Transform* anchor) {
    if (!basket || !anchor) return;
    Engine::Transform* t = basket->transform();
    t->SetParent(anchor, false);
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalRotation(Engine::Quaternion::identity());
}

// Switches the animator flag and the basket's anchor together: basketWrapper while walking,
// basketIdle while standing. If the anchor is unset, the basket stays where it is.
void SupermarketCustomer::Move(bool move) {
    if (Animator* a = animator.Get()) a->SetBool("move", move);
    PlaceBasket(move ? basketWrapper.Get() : basketIdle.Get());
}

void SupermarketCustomer::ResetTrolley() {
    if (state == 1 && trolley) trolley->ResetTransform();
}

void SupermarketCustomer::DespawnItem() {
    Engine::SceneObject* carried = item.Get();
    // Cleared before the despawn, so a second call finds no item and does nothing.
    item = nullptr;
    if (carried && Engine::Pool::IsSpawned(carried)) Engine::Pool::Despawn(carried);
}

void SupermarketCustomer::LookAt(const Vector3& point) { StageWalk::FaceNow(this, mover.Get(), point); }

// SupermarketMainWoman

void SupermarketMainWoman::Init() {
    SupermarketStageController* stage = StageController.Get();
    if (!stage) return;
    // Init runs on every show of the stage. Removing the listener before adding it keeps one
    // registration; with two, each arrival would be handled twice.
    stage->onCustomerArrive.Remove<&SupermarketMainWoman::OnCustomerArrive>(this);
    stage->onCustomerArrive.Add<&SupermarketMainWoman::OnCustomerArrive>(this);
}

void SupermarketMainWoman::OnCustomerArrive(SupermarketCustomer* customer) {
    currentCustomer = Ref<SupermarketCustomer>(customer);
    HasCustomer = true;
    // This trigger sets off the animator states whose exits drive the rest of the sale.
    if (Animator* a = animator.Get()) a->SetTrigger("work");
    SupermarketStageController* stage = StageController.Get();
    if (stage && stage->itemPos) LookFlat(stage->itemPos->position(), 0.125f);
}

// Each branch runs as the animator leaves the named state. The match is by hash of the short name,
// so renaming a state in the animator without changing the string here would silently drop that
// step.
void SupermarketMainWoman::OnAnimatorWaveStateExit(Animator*, Engine::Animation::AnimatorStateInfo info, int) {
    SupermarketStageController* stage = StageController.Get();
    if (info.shortNameHash == Animator::StringToHash("idle")) {
        ParticleSteps::Restart(smokeFX.Get());
        if (barcodeReader) Show(barcodeReader->sceneObject(), true);
    } else if (info.shortNameHash == Animator::StringToHash("price check")) {
        ParticleSteps::Restart(smokeFX.Get());
        // Kept until the "type" exit, a later call, hands it to the customer.
        bag = Ref<Engine::SceneObject>(stage ? stage->SpawnBag() : nullptr);
        if (barcodeReader) Show(barcodeReader->sceneObject(), false);
        if (keyboard) LookFlat(keyboard->position(), 0.25f);
    } else if (info.shortNameHash == Animator::StringToHash("type")) {
        // The bag is handed over before HasCustomer is cleared, since the cleared flag lets
        // CustomerRoutine start the walk out.
        if (SupermarketCustomer* customer = currentCustomer.Get()) customer->GetBag(bag.Get());
        if (stage && stage->itemPos) LookFlat(stage->itemPos->position(), 0.25f);
        HasCustomer = false;
        ParticleSteps::Restart(cashFX.Get());
    } else if (info.shortNameHash == Animator::StringToHash("wave")) {
        if (Animator* a = animator.Get()) a->ResetTrigger("work");
    }
}

void SupermarketMainWoman::LookFlat(const Vector3& point, float duration) { StageWalk::TurnFlat(this, point, duration); }

// SupermarketEmployee

void SupermarketEmployee::OnEnable() { StartCoroutine(WorkLoop(this)); }

Engine::Routine SupermarketEmployee::WorkLoop(SupermarketEmployee* self) {
    for (;;) {
        Ref<SimplePathMover> mover = self->mover;
        // A missing mover counts as stopped, so the loop does not hang on it.
        Engine::WaitUntil stopped([mover] { return !mover || !mover->isMoving(); });
        co_await stopped;
        if (SimplePathMover* m = self->mover.Get()) {
            m->SetTargetForward(self->lookDir);
        }
        if (Animator* a = self->animator.Get()) a->SetBool("walk", false);
        auto work = StageTime::Scaled(self->workInterval.Rnd(), self);
        co_await work;
        SimplePathMover* m = self->mover.Get();
        Engine::Transform* point = PickTemplate(self->workPoints);
        // With nowhere to go the loop gives up the frame before it tries again, so it cannot spin
        // within one frame even if the waits above take no time.
        if (!m || !point) {
            co_await Engine::NextFrame{};
            continue;
        }
        if (Animator* a = self->animator.Get()) a->SetBool("walk", true);
        // No Done callback is set: arrival is noticed by the isMoving poll at the top of the loop.
        StageWalk::StraightTo(m, point->position(), StageWalk::Walk());
        // The walk starts in this frame; the wait above sees it from the next poll on.
        co_await Engine::NextFrame{};
    }
}

// SupermarketTrolleyMan

void SupermarketTrolleyMan::Move() {
    // Calls that come while he is on his path are dropped, not queued.
    if (!available || !path || !mover) return;
    // With a walkChance of 50 the draws 0 to 50 pass, 51 of 101. A failed draw leaves him
    // available for the next trolley.
    if (static_cast<float>(Engine::Random::Range(0, 101)) > walkChance) return;
    available = false;
    Ref<SupermarketTrolleyMan> self(this);
    StageWalk::Run(mover.Get(), path.Get(), StageWalk::Walk().Owner(this).Done([self] {
        if (self) self->available = true;
    }));
}

// SupermarketSign

void SupermarketSign::Awake() {
    // Needed because Update returns early while currScale and targetScale are both 0, so it would
    // not write the starting scale.
    if (sign) sign->SetLocalScale(Vector3::zero());
}

void SupermarketSign::SetTimeScale(float s) {
    timeScale_ = s;
    UpdateTimeScale();
}

void SupermarketSign::UpdateTimeScale() {
    // A time scale of exactly 1 does not count as a boost.
    const bool boosted = timeScale_ > 1.0f;
    targetScale = boosted ? 1.0f : 0.0f;
    Show(fx.Get(), boosted);
}

// Brings the effect back if the boost is still on, since OnDisable hides it without touching the
// time scale.
void SupermarketSign::OnEnable() { UpdateTimeScale(); }

void SupermarketSign::OnDisable() { Show(fx.Get(), false); }

void SupermarketSign::Update() {
    // The exact comparison works because MoveTowards stops on the target and does not overshoot.
    // At 0.02 unscaled seconds a frame the step is 0.08, so going from 0 to 1 takes 13 frames, the
    // last one cut short.
    if (currScale == targetScale) return;
    currScale = Engine::Mathf::MoveTowards(currScale, targetScale, 4.0f * Engine::Time::unscaledDeltaTime());
    if (sign) sign->SetLocalScale(Vector3::one() * scaleCurve.Evaluate(currScale));
}

