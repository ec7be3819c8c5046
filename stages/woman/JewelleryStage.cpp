/*
 * Plays an endless series of sales, one customer being served at a time. A customer walks in, the
 * saleswoman comes over and chats, the employee brings and wraps a piece, and the customer puts it
 * on and leaves while the next one is already spawned. Walk callbacks move the sale on, and
 * WaitForEmployee ties it together by polling HasEmployeeArrived and HasDonePackaging. Those flags
 * outlive a sale, so MoveOut and DisplayItem have to reset them before the next one reads them.
 * Pieces and customers are pooled, which is why both are stripped and set up again on reuse.
 */
#include "stages/woman/JewelleryStage.h"

#include <cfloat>
#include <memory>
#include <utility>

#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "stages/common/ParticleSteps.h"
#include "stages/common/StageSpawn.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;
using Engine::Animation::Animator;

ENGINE_REFLECT(JewelleryStageController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &JewelleryStageController::TimeScale, &JewelleryStageController::SetTimeScale);
    ENGINE_METHOD(SpawnCustomer);
}
ENGINE_REFLECT(JewelleryItem) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Wear);
    ENGINE_METHOD(Display);
    ENGINE_METHOD(Disable);
    ENGINE_METHOD(Shine);
}
ENGINE_REFLECT(JewelleryCustomer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Talk);
    ENGINE_METHOD(Idle);
    ENGINE_METHOD(Walk);
}
ENGINE_REFLECT(JewellerySideCustomer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Walk);
    ENGINE_METHOD(Stop);
}
ENGINE_REFLECT(JewelleryMainWoman) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Init);
    ENGINE_METHOD(Talk);
    ENGINE_METHOD(Walk);
    ENGINE_METHOD(Idle);
}
ENGINE_REFLECT(JewelleryEmployee) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Walk);
}
ENGINE_REFLECT(JewelleryDisplayItem) { reflect.Base<Engine::Behaviour>(); }

namespace {

void Show(Engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
T* PickTemplate(const std::vector<Ref<T>>& templates) {
    // Null comes back for an empty list and also when the drawn entry is an empty reference, so
    // callers have to test it. The draw is used as an index, which relies on the upper bound being
    // excluded.
    if (templates.empty()) return nullptr;
    return templates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(templates.size())))].Get();
}

// Puts the object exactly onto its parent's origin without rotation. The local scale is left
// alone, so WearJewellery sets it separately.
void Parent(Engine::Transform* t, Engine::Transform* parent) {
    t->SetParent(parent, false);
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalRotation(Engine::Quaternion::identity());
}

}  // namespace

// JewelleryStageController

const CustomerProperty* JewelleryStageController::Route(int route) const {
    // The -1 that MoveOut stores for no route ends up here and gives null, which callers treat as
    // nothing to do.
    if (route < 0 || route >= static_cast<int>(properties.size())) return nullptr;
    return &properties[static_cast<std::size_t>(route)];
}

void JewelleryStageController::Awake() {
    // The employee takes the time scale for wrapping from this reference, and customers reach the
    // employee's stock of pieces through the stage.
    if (JewelleryEmployee* e = employee.Get()) e->StageController = Ref<JewelleryStageController>(this);
    for (auto& display : displayItems) {
        if (JewelleryDisplayItem* d = display.Get()) d->StageController = Ref<JewelleryStageController>(this);
    }
}

// Besides subscribing the saleswoman, this picks up a sale that hiding the stage interrupted: the
// chat, the wait for the employee and the employee's walk are started again from the stored state.
void JewelleryStageController::OnEnable() {
    JewelleryMainWoman* saleswoman = woman.Get();
    if (!saleswoman) return;
    saleswoman->StageController = Ref<JewelleryStageController>(this);
    saleswoman->Init();
    JewelleryCustomer* customer = saleswoman->CurrentCustomer.Get();
    if (saleswoman->HasCustomer && customer) {
        StartTalk(customer);
        // CurrentProperty is set only when the saleswoman reaches the spot, servingRoute already
        // when the customer arrives. After an arrival on route 2 during her walk they are -1 and
        // 2, so the wait continues with 2.
        if (!customer->HasCompletedShopping) StartWait(customer, CurrentProperty >= 0 ? CurrentProperty : servingRoute);
    }
    if (CurrentProperty >= 0) StartEmployeeWalk();
}

void JewelleryStageController::Start() { SpawnCustomer(); }

void JewelleryStageController::SpawnCustomer() {
    if (IsSpawning || properties.empty()) return;
    // Stays set while the customer is on the way in and is cleared by OnCustomerArrived, so
    // MoveOut cannot send in a second one meanwhile.
    IsSpawning = true;
    const int route = Engine::Random::Range(0, static_cast<int>(properties.size()));
    JewelleryCustomer* customer = SpawnMainCustomer(route);
    // Runs after the main customer is set up, because it stores the companion in SideMan, which
    // the customer's Init clears.
    SpawnSideCustomer(route, customer);
}

JewelleryCustomer* JewelleryStageController::SpawnMainCustomer(int route) {
    const CustomerProperty* r = Route(route);
    JewelleryCustomer* chosen = PickTemplate(customers);
    if (!r || !chosen) return nullptr;
    JewelleryCustomer* customer = StageSpawn::Spawn(*chosen, transform(), StageWalk::FirstPoint(r->inPath.Get()), Engine::Quaternion::identity());
    if (!customer) return nullptr;
    // Has to come before Init, which finds the employee through the stage in order to return old
    // pieces and to fetch a new one.
    customer->StageController = Ref<JewelleryStageController>(this);
    customer->Init();
    customer->Walk();
    Ref<JewelleryStageController> self(this);
    Ref<JewelleryCustomer> ref(customer);
    if (customer->mover && r->inPath) {
        StageWalk::Run(customer->mover.Get(), r->inPath.Get(), StageWalk::Walk().Owner(this).Done([self, ref, route] {
            if (self && ref) self->OnCustomerArrived(ref.Get(), route);
        }));
    }
    return customer;
}

// Adds a companion by chance, who walks in on companyIn and then turns to the route's
// mainPosition. Without a customer there is nobody to accompany and nothing is drawn.
void JewelleryStageController::SpawnSideCustomer(int route, JewelleryCustomer* customer) {
    const CustomerProperty* r = Route(route);
    if (!r || !customer) return;
    const float draw = Engine::Random::Range(0.0f, 100.0f);
    // companyChance is a percentage: at 30, a draw of 12.5 brings a companion and a draw of 45.5
    // does not.
    if (!(companyChance >= draw)) return;
    JewellerySideCustomer* chosen = PickTemplate(sideCustomers);
    if (!chosen || !r->companyIn) return;
    JewellerySideCustomer* side = Engine::Pool::Spawn(*chosen, StageWalk::FirstPoint(r->companyIn.Get()), Engine::Quaternion::identity(), transform());
    if (!side) return;
    customer->SideMan = Ref<JewellerySideCustomer>(side);
    StageSpawn::Restart(side->sceneObject());
    side->Walk();
    Ref<JewellerySideCustomer> sideRef(side);
    Ref<Engine::Transform> facing = r->mainPosition;
    if (side->mover) {
        StageWalk::Run(side->mover.Get(), r->companyIn.Get(), StageWalk::Walk().Owner(this).Done([sideRef, facing] {
            JewellerySideCustomer* s = sideRef.Get();
            if (!s) return;
            s->Stop();
            if (facing) StageWalk::FaceNow(s, s->mover.Get(), facing->position());
        }));
    }
}

// Opens the sale. The wait for the employee starts at once, although the employee is sent only
// after the saleswoman has reached the spot; until then the wait just polls.
void JewelleryStageController::OnCustomerArrived(JewelleryCustomer* customer, int route) {
    const CustomerProperty* r = Route(route);
    IsSpawning = false;
    servingRoute = route;
    StartWait(customer, route);
    JewelleryMainWoman* saleswoman = woman.Get();
    // A route without a mainPosition uses the stage's own position as the meeting point.
    const Vector3 spot = r && r->mainPosition ? r->mainPosition->position() : transform()->position();
    if (saleswoman && saleswoman->mover) {
        Ref<JewelleryStageController> self(this);
        StageWalk::StraightTo(saleswoman->mover.Get(), spot, StageWalk::Walk().Owner(this).Done([self, route] {
            if (self) self->OnWomanAtSpot(route);
        }));
    }
    customer->Idle();
    // The saleswoman's ServeCustomer listens to this and stores the customer; OnWomanAtSpot and a
    // later OnEnable find the customer only through that.
    onCustomerArrive.Invoke(customer);
    StageWalk::FaceNow(customer, customer->mover.Get(), spot);
    // She plays the walk only if there is a distance to cover. FLT_TRUE_MIN is the smallest
    // positive float, so in practice the test asks whether the distance is not zero.
    if (saleswoman && (saleswoman->transform()->position() - spot).magnitude() > FLT_TRUE_MIN) saleswoman->Walk();
}

void JewelleryStageController::OnWomanAtSpot(int route) {
    // Stored before StartEmployeeWalk, because EmployeeWalk takes its route from CurrentProperty
    // and not from an argument.
    CurrentProperty = route;
    JewelleryMainWoman* saleswoman = woman.Get();
    JewelleryCustomer* customer = saleswoman ? saleswoman->CurrentCustomer.Get() : nullptr;
    if (saleswoman && customer) StageWalk::FaceNow(saleswoman, saleswoman->mover.Get(), customer->transform()->position());
    if (customer) StartTalk(customer);
    StartEmployeeWalk();
}

void JewelleryStageController::StartTalk(JewelleryCustomer* customer) {
    // One chat at a time: a show during her walk has started one already.
    if (talkRoutineStarted) StopCoroutine(talkRoutine);
    talkRoutine = StartCoroutine(TalkRoutine(this, Ref<JewelleryCustomer>(customer)));
}

// Replaces a wait that is still marked as running, so that DoneShopping and MoveOut are not
// carried out twice for one customer.
void JewelleryStageController::StartWait(JewelleryCustomer* customer, int route) {
    if (waitRoutineStarted) StopCoroutine(waitRoutine);
    waitRoutine = StartCoroutine(WaitForEmployee(this, Ref<JewelleryCustomer>(customer), route));
}

// The employee walk has no started flag; the last handle is stopped each time, so two walks never
// wait for the employee side by side.
void JewelleryStageController::StartEmployeeWalk() {
    StopCoroutine(employeeWalkRoutine);
    employeeWalkRoutine = StartCoroutine(EmployeeWalk(this));
}

// Shows bubbles in turn, the saleswoman's first. It is normally cut off in mid-round by
// DoneTalking as soon as the employee has arrived.
Engine::Routine JewelleryStageController::TalkRoutine(JewelleryStageController* self, Ref<JewelleryCustomer> customer) {
    self->talkRoutineStarted = true;
    if (JewelleryMainWoman* saleswoman = self->woman.Get()) saleswoman->Talk();
    if (JewelleryCustomer* c = customer.Get()) c->Talk();
    for (;;) {
        // Matters on a show while the piece is being wrapped: the employee has already arrived, so
        // the restarted chat ends before its first bubble.
        if (self->HasEmployeeArrived) {
            self->talkRoutineStarted = false;
            co_return;
        }
        EmojiSpawner* hers = self->woman ? self->woman->emoji.Get() : nullptr;
        if (hers) hers->Spawn(true);
        auto herTurn = StageTime::Scaled(hers ? hers->lifespan : 0.0f, self);
        co_await herTurn;
        auto herPause = StageTime::Scaled(self->talkInterval, self);
        co_await herPause;
        EmojiSpawner* theirs = customer ? customer->emoji.Get() : nullptr;
        if (theirs) theirs->Spawn(true);
        auto theirTurn = StageTime::Scaled(theirs ? theirs->lifespan : 0.0f, self);
        co_await theirTurn;
        auto theirPause = StageTime::Scaled(self->talkInterval, self);
        co_await theirPause;
    }
}

// The thread of one sale: wait for the employee, end the chat, wait for the wrapping, hand over
// the piece and send everyone away. The customer is tested after each wait, as it may have gone in
// between.
Engine::Routine JewelleryStageController::WaitForEmployee(JewelleryStageController* self, Ref<JewelleryCustomer> customer,
                                                          int route) {
    self->waitRoutineStarted = true;
    Ref<JewelleryStageController> stage(self);
    Engine::WaitUntil arrived([stage] { return !stage || stage->HasEmployeeArrived; });
    co_await arrived;
    if (!customer) co_return;
    self->DoneTalking(customer.Get(), route);
    Ref<JewelleryEmployee> employee = self->employee;
    // HasDonePackaging may still be true from the last sale. The walk callback that reports the
    // arrival also calls DisplayItem, which sets it to false before this wait can read it.
    Engine::WaitUntil wrapped([employee] { return !employee || employee->HasDonePackaging; });
    co_await wrapped;
    if (!customer) co_return;
    self->DoneShopping(customer.Get());
    self->MoveOut(customer.Get(), route);
    self->waitRoutineStarted = false;
}

// Sends the employee out with a new piece, once back from the last sale. IsAvailable becomes true
// again at the end of the return walk that MoveOut starts.
Engine::Routine JewelleryStageController::EmployeeWalk(JewelleryStageController* self) {
    Ref<JewelleryEmployee> employee = self->employee;
    Engine::WaitUntil available([employee] { return !employee || employee->IsAvailable; });
    co_await available;
    JewelleryEmployee* e = employee.Get();
    // Read after the wait, since the sale may have ended meanwhile. MoveOut leaves -1, which gives
    // no route, and the routine ends before a piece is spawned.
    const CustomerProperty* r = self->Route(self->CurrentProperty);
    if (!e || !r) co_return;
    JewelleryItem* piece = e->EmployeeSpawnItem();
    e->IsAvailable = false;
    Ref<JewelleryStageController> stage(self);
    Ref<Engine::Transform> place = r->itemPosition;
    e->Walk(true);
    if (e->mover && r->employeePath) {
        Ref<JewelleryItem> pieceRef(piece);
        StageWalk::Run(e->mover.Get(), r->employeePath.Get(), StageWalk::Walk().Owner(self).Done([stage, employee, pieceRef, place] {
            JewelleryEmployee* live = employee.Get();
            if (!stage || !live) return;
            stage->HasEmployeeArrived = true;
            if (JewelleryItem* p = pieceRef.Get()) {
                // Takes the piece out of sight before it changes its parent; DisplayItem shows it
                // again when the route has a place for it.
                p->Disable();
                live->DisplayItem(p, place.Get());
            }
        }));
    }
}

// Turns the customer to the piece and stops the chat wherever it stands in its round. On a
// repeated call, as after a show, there may be no chat left to stop, which the flag covers.
void JewelleryStageController::DoneTalking(JewelleryCustomer* customer, int route) {
    const CustomerProperty* r = Route(route);
    if (customer && r && r->itemPosition) StageWalk::FaceNow(customer, customer->mover.Get(), r->itemPosition->position());
    if (JewelleryMainWoman* saleswoman = woman.Get()) {
        if (Animator* a = saleswoman->animator.Get()) a->SetBool("talk", false);
    }
    if (talkRoutineStarted) {
        StopCoroutine(talkRoutine);
        talkRoutineStarted = false;
    }
}

void JewelleryStageController::DoneShopping(JewelleryCustomer* customer) {
    if (!customer) return;
    if (EmojiSpawner* e = customer->emoji.Get()) e->Spawn(specialEmoji.Value(), true);
    // The piece wrapped by the employee becomes the customer's own CurrentItem; MoveOut's walk
    // callback later returns it to the pool from there.
    if (JewelleryEmployee* e = employee.Get()) customer->WearJewellery(e->CurrentItem.Get());
    // Keeps OnEnable from starting a second wait for a customer who has already been served.
    customer->HasCompletedShopping = true;
}

// Ends the sale and overlaps it with the next: customer, companion and employee leave at the same
// time, and a new customer is spawned without waiting for them.
void JewelleryStageController::MoveOut(JewelleryCustomer* customer, int route) {
    const CustomerProperty* r = Route(route);
    // Both route numbers are cleared before the test below, so OnEnable cannot resume a sale that
    // is over, even when the customer is gone.
    CurrentProperty = -1;
    servingRoute = -1;
    if (!customer || !r) return;
    Ref<JewelleryStageController> self(this);
    Ref<JewelleryCustomer> ref(customer);
    Ref<JewelleryEmployee> employeeRef = employee;
    if (customer->mover && r->outPath) {
        // Idle also makes the saleswoman forget the customer. Otherwise a show during the walk out
        // would start the chat again with someone who is leaving.
        if (JewelleryMainWoman* saleswoman = woman.Get()) saleswoman->Idle();
        customer->Walk();
        StageWalk::Run(customer->mover.Get(), r->outPath.Get(), StageWalk::Walk().Owner(this).Done([ref, employeeRef] {
            JewelleryCustomer* c = ref.Get();
            if (!c) return;
            // The piece hangs below the customer in the hierarchy, so it goes back to the pool on
            // its own before the customer does.
            if (JewelleryEmployee* e = employeeRef.Get()) e->DespawnItem(c->CurrentItem.Get());
            c->CurrentItem = nullptr;
            Engine::Pool::Despawn(c->sceneObject());
        }));
    }
    if (JewellerySideCustomer* side = customer->SideMan.Get(); side && side->mover && r->companyOut) {
        side->Walk();
        Ref<JewellerySideCustomer> sideRef(side);
        StageWalk::Run(side->mover.Get(), r->companyOut.Get(), StageWalk::Walk().Owner(this).Done([sideRef] {
            if (sideRef) Engine::Pool::Despawn(sideRef->sceneObject());
        }));
    }
    if (!IsSpawning) SpawnCustomer();
    // Reset in the same step in which the next customer is spawned; left at true, it would end the
    // next WaitForEmployee at once and skip the chat.
    HasEmployeeArrived = false;
    if (JewelleryEmployee* e = employee.Get(); e && e->mover && r->employeePath) {
        e->Walk(true);
        // The way back is the same employeePath walked in reverse. Only its end makes the employee
        // available, so an EmployeeWalk for the next customer waits until then.
        StageWalk::Run(e->mover.Get(), r->employeePath.Get(), StageWalk::Walk().Flipped().Owner(this).Done([employeeRef] {
            if (JewelleryEmployee* live = employeeRef.Get()) {
                live->IsAvailable = true;
                live->Walk(false);
            }
        }));
    }
}

// JewelleryItem

void JewelleryItem::Wear() {
    // The two models of a piece exclude each other: Wear shows the worn one, Display the one on
    // show, and Disable neither.
    if (wearObject) Show(wearObject.Get(), true);
    Show(displayObject.Get(), false);
}

void JewelleryItem::Display() {
    if (wearObject) Show(wearObject.Get(), false);
    Show(displayObject.Get(), true);
}

void JewelleryItem::Disable() {
    Show(wearObject.Get(), false);
    Show(displayObject.Get(), false);
}

void JewelleryItem::Shine() {
    for (auto& system : particles) {
        if (system) system->Play();
    }
}

// JewelleryCustomer

void JewelleryCustomer::Init() {
    JewelleryStageController* stage = StageController.Get();
    JewelleryEmployee* employee = stage ? stage->employee.Get() : nullptr;
    // A reused customer can still carry pieces from an earlier visit, so they are returned first.
    // Inactive objects are searched too, and DespawnItem passes over those that are switched off.
    for (JewelleryItem* worn : sceneObject()->GetComponentsInChildren<JewelleryItem>(true)) {
        if (employee) employee->DespawnItem(worn);
    }
    SideMan = nullptr;
    CurrentItem = nullptr;
    HasCompletedShopping = false;
    if (employee) {
        // Customers arrive already wearing a piece. It comes from SpawnItem and not
        // EmployeeSpawnItem, so the employee's CurrentItem is not overwritten.
        if (JewelleryItem* piece = employee->SpawnItem()) {
            piece->Wear();
            WearJewellery(piece);
        }
    }
    // Has to come last, because WearJewellery switches the bag on and a customer walking in has
    // bought nothing yet.
    Show(bag.Get(), false);
}

// Puts a piece on the matching body anchor and makes it CurrentItem. The choice between worn and
// display model is not made here, so Wear has to be called on the piece beforehand.
void JewelleryCustomer::WearJewellery(JewelleryItem* piece) {
    if (!piece) return;
    JewelleryStageController* stage = StageController.Get();
    JewelleryEmployee* employee = stage ? stage->employee.Get() : nullptr;
    for (JewelleryItem* worn : sceneObject()->GetComponentsInChildren<JewelleryItem>(true)) {
        // Only a piece of the same type is replaced. Someone who arrives with a necklace and buys
        // a necklace hands back the old one; with a bracelet both stay on, and the necklace is
        // removed by the next Init.
        if (worn != piece && worn->Type() == piece->Type() && employee) employee->DespawnItem(worn);
    }
    CurrentItem = Ref<JewelleryItem>(piece);
    Engine::Transform* anchor = nullptr;
    switch (piece->Type()) {
        case JewelleryType::Earring:
            anchor = earring.Get();
            break;
        case JewelleryType::Necklace:
            anchor = necklace.Get();
            break;
        case JewelleryType::Bracelet:
            anchor = bracelet.Get();
            break;
        case JewelleryType::NotWearable:
            break;
    }
    Engine::Transform* t = piece->transform();
    // A missing anchor, or a type that has none, falls back to the customer's own transform.
    Parent(t, anchor ? anchor : transform());
    t->SetLocalScale(Vector3::one());
    // Something that cannot be worn is hidden, and the bag alone shows that it was bought.
    if (piece->Type() == JewelleryType::NotWearable) piece->Disable();
    Show(bag.Get(), true);
}

void JewelleryCustomer::Talk() {
    if (Animator* a = animator.Get()) {
        // Talk, Idle and Walk each write both flags, so no animation is left over from the state
        // before.
        a->SetBool("talk", true);
        a->SetBool("walk", false);
    }
}

void JewelleryCustomer::Idle() {
    if (Animator* a = animator.Get()) {
        a->SetBool("talk", false);
        a->SetBool("walk", false);
    }
}

void JewelleryCustomer::Walk() {
    if (Animator* a = animator.Get()) {
        a->SetBool("talk", false);
        a->SetBool("walk", true);
    }
}

// JewellerySideCustomer

void JewellerySideCustomer::Walk() {
    if (Animator* a = animator.Get()) a->SetBool("walk", true);
}

void JewellerySideCustomer::Stop() {
    if (Animator* a = animator.Get()) a->SetBool("walk", false);
}

// JewelleryMainWoman

void JewelleryMainWoman::Init() {
    JewelleryStageController* stage = StageController.Get();
    if (!stage) return;
    // Removed before it is added, because Init runs on every show and a second subscription would
    // call ServeCustomer twice for each arrival.
    stage->onCustomerArrive.Remove<&JewelleryMainWoman::ServeCustomer>(this);
    stage->onCustomerArrive.Add<&JewelleryMainWoman::ServeCustomer>(this);
}

void JewelleryMainWoman::ServeCustomer(JewelleryCustomer* customer) {
    HasCustomer = true;
    CurrentCustomer = Ref<JewelleryCustomer>(customer);
}

void JewelleryMainWoman::Talk() {
    if (JewelleryCustomer* customer = CurrentCustomer.Get()) {
        // Taken from the mover's transform where there is one, otherwise from the customer itself.
        const Vector3 target = customer->mover ? customer->mover->transform()->position() : customer->transform()->position();
        StageWalk::TurnFlat(this, target, 0.5f);
    }
    if (Animator* a = animator.Get()) {
        a->SetBool("talk", true);
        a->SetBool("walk", false);
    }
}

void JewelleryMainWoman::Walk() {
    if (Animator* a = animator.Get()) {
        a->SetBool("talk", false);
        a->SetBool("walk", true);
    }
}

// More than an animation change: it drops the customer as well, so it belongs at the end of a sale
// and not in a pause during one.
void JewelleryMainWoman::Idle() {
    HasCustomer = false;
    CurrentCustomer = nullptr;
    if (Animator* a = animator.Get()) {
        a->SetBool("talk", false);
        a->SetBool("walk", false);
    }
}

// JewelleryEmployee

void JewelleryEmployee::OnEnable() {
    // Wrapping that was cut off by hiding starts again with its full time, using the place
    // DisplayItem stored. Without this HasDonePackaging would stay false and WaitForEmployee would
    // not end.
    if (!HasDonePackaging && CurrentItem) StartCoroutine(PackageRoutine(this, CurrentItem, itemPlace));
}

// Creates a piece at the item anchor in its display look and returns null when no template can be
// drawn. It leaves CurrentItem alone, which is why customers can use it too.
JewelleryItem* JewelleryEmployee::SpawnItem() {
    JewelleryItem* chosen = PickTemplate(itemPrefabs);
    if (!chosen) return nullptr;
    JewelleryItem* piece = StageSpawn::Spawn(*chosen, item.Get(), item ? item->position() : transform()->position(),
                                             Engine::Quaternion::identity());
    if (!piece) return nullptr;
    Parent(piece->transform(), item.Get());
    piece->Display();
    return piece;
}

JewelleryItem* JewelleryEmployee::EmployeeSpawnItem() {
    JewelleryItem* piece = SpawnItem();
    // Records the piece as the one being sold; DoneShopping hands over exactly this one.
    CurrentItem = Ref<JewelleryItem>(piece);
    return piece;
}

void JewelleryEmployee::DespawnItem(JewelleryItem* piece) {
    // An inactive object counts as already returned, so a piece reached by two clean-up steps is
    // not put into the pool twice.
    if (!piece || !piece->sceneObject()->activeSelf()) return;
    Engine::Pool::Despawn(piece->sceneObject());
}

// Lays the piece at its place on the counter side of the route and begins the wrapping. The place
// is stored first so that OnEnable can repeat the wrapping after an interruption.
void JewelleryEmployee::DisplayItem(JewelleryItem* piece, Engine::Transform* place) {
    itemPlace = Ref<Engine::Transform>(place);
    if (place) StageWalk::FaceNow(this, mover.Get(), place->position());
    if (piece && place) {
        Parent(piece->transform(), place);
        piece->Display();
    }
    if (place) {
        if (auto* system = place->sceneObject()->GetComponentInChildren<Engine::Render::ParticleSystem>()) {
            // Stopped first so that an effect still running from an earlier piece begins anew.
            system->Stop();
            system->Play();
        }
    }
    // Has to be false before PackageRoutine starts and before WaitForEmployee polls again, or the
    // customer would leave with the piece unwrapped.
    HasDonePackaging = false;
    if (Animator* a = animator.Get()) a->SetBool("walk", false);
    Show(pad.Get(), false);
    StartCoroutine(PackageRoutine(this, Ref<JewelleryItem>(piece), Ref<Engine::Transform>(place)));
}

Engine::Routine JewelleryEmployee::PackageRoutine(JewelleryEmployee* self, Ref<JewelleryItem> piece, Ref<Engine::Transform> place) {
    // The stage's time scale, read at each poll (1 without a stage).
    auto wrap = StageTime::Scaled(2.0f, self->StageController.Get());
    co_await wrap;
    // WaitForEmployee sees this only at its next poll, after the lines below have run without a
    // wait, so the piece already has its worn look when the customer puts it on.
    self->HasDonePackaging = true;
    if (JewelleryItem* p = piece.Get()) {
        for (auto& system : p->particles) {
            if (system) system->Play();
        }
        p->Wear();
    }
    if (Engine::Transform* t = place.Get()) {
        if (auto* system = t->sceneObject()->GetComponentInChildren<Engine::Render::ParticleSystem>()) {
            system->Stop();
            system->Play();
        }
    }
}

void JewelleryEmployee::Walk(bool walk) {
    if (Animator* a = animator.Get()) a->SetBool("walk", walk);
    // The pad is carried only while walking, on the way to the customer and on the way back alike.
    Show(pad.Get(), walk);
}

// JewelleryDisplayItem

void JewelleryDisplayItem::OnEnable() { StartCoroutine(SparkleLoop(this)); }

// Follows the stage's time scale: particles start when it rises above 1 and stop when it is back
// at 1 or below. Going from 1 to 2 plays them once, from 2 to 3 changes nothing, and back to 1
// stops them.
Engine::Routine JewelleryDisplayItem::SparkleLoop(JewelleryDisplayItem* self) {
    // Copied once at the start, so the stage has to be set before the loop begins; without one the
    // first wait never ends.
    Ref<JewelleryStageController> stage = self->StageController;
    for (;;) {
        Engine::WaitUntil boosted([stage] { return stage && stage->timeScale > 1.0f; });
        co_await boosted;
        self->IsPlaying = true;
        for (auto& system : self->particles) {
            if (system) system->Play();
        }
        // A stage that has gone also ends this wait, so the particles do not play on without it.
        Engine::WaitUntil calm([stage] { return !stage || stage->timeScale <= 1.0f; });
        co_await calm;
        self->IsPlaying = false;
        for (auto& system : self->particles) {
            if (system) system->Stop();
        }
    }
}

