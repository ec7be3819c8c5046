/*
 * Drives a repeating group trip as one coroutine that switches on the cycle state and, while
 * shopping, on the state of the current visit. Each wait polls arrival or a flag that clip events
 * raise, and the state is written only after the wait is over, so a restarted coroutine repeats
 * the unfinished phase. The route fixes which shops are visited and how many goods are planned at
 * each; paying turns that plan into a new total, which is shared out among the companions. The
 * companions are copied once from the stage's prefab and afterwards only get new avatars.
 * Companions and locators may be missing, and the loops pass over them.
 */
#include "stages/woman/ShoppingTrip.h"

#include <algorithm>
#include <limits>

#include "foundation/math/MathUtils.h"
#include "foundation/scene/ObjectUtils.h"
#include "platform/animation/ClipEvents.h"
#include "platform/core/Object.h"
#include "platform/core/SceneEvent.h"
#include "platform/math/Random.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"

using Engine::Ref;
using Engine::Navigation::NavMeshAgent;

ENGINE_REFLECT(ShoppingShopClerk) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Greet);
}
ENGINE_REFLECT(ShoppingShop) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnMainEnter);
    ENGINE_METHOD(OnMainExit);
}
ENGINE_REFLECT(ShoppingMain) {
    reflect.Base<ShoppingStageSub>();
    ENGINE_METHOD(OnAnimationEvent);
    Engine::SceneMethod<&ShoppingMain::OnAnimationStateEnter>(reflect, "OnAnimationStateEnter");
    ENGINE_METHOD(AnimateWatching);
    ENGINE_METHOD(AnimateIdle);
}

namespace {

// Her paying clips name the event by its text.
const bool clipReceivers = [] {
    // The bool exists only so that this registration runs once while the program's static objects
    // are initialised.
    Engine::Animation::ClipEvents::Register<ShoppingMain>("OnAnimationEvent", &ShoppingMain::OnAnimationEvent);
    return true;
}();

// Wraps the index, so companions beyond the number of locators share them: with 3 locators, index
// 4 gives locator 1. The empty check also keeps the modulo from dividing by zero.
Engine::Transform* Entry(const std::vector<Ref<Engine::Transform>>& locators, std::size_t i) {
    return locators.empty() ? nullptr : locators[i % locators.size()].Get();
}

}  // namespace

// ShoppingShopClerk

void ShoppingShopClerk::Greet(bool) {
    Engine::Animation::Animator* a = animator.Get();
    if (!a) return;
    // The number is set before the trigger, so the greeting that the trigger starts can already
    // read the new draw.
    a->SetInteger("greetid", Engine::Random::Range(0, 2));
    a->SetTrigger("greet");
}

// ShoppingShop

const std::vector<Ref<ShoppingShopClerk>>& ShoppingShop::Clerks() {
    // A separate flag, rather than an empty list, marks the search as done, so a shop without
    // clerks is not searched on every visit. Clerks added after the first call are not picked up.
    if (!clerksFound_) {
        for (ShoppingShopClerk* clerk : GetComponentsInChildren<ShoppingShopClerk>(true)) clerks_.emplace_back(clerk);
        clerksFound_ = true;
    }
    return clerks_;
}

void ShoppingShop::OnMainEnter() {
    for (const auto& clerk : Clerks()) {
        if (clerk) clerk->Greet(false);
    }
}

void ShoppingShop::OnMainExit() {
    for (const auto& clerk : Clerks()) {
        if (clerk) clerk->Greet(true);
    }
}

// ShoppingMain

int ShoppingMain::BoughtCount() const {
    int sum = 0;
    for (const auto& side : Sides) {
        if (side) sum += side->BoughtCount();
    }
    return sum;
}

int ShoppingMain::MaxBoughtCount() const {
    int sum = 0;
    for (const auto& side : Sides) {
        if (side) sum += side->MaxBoughtCount();
    }
    return sum;
}

// Takes the new total for the whole group, not an increase. Missing companions are left out before
// the split, and each one's own maximum is handed over as her capacity.
void ShoppingMain::SetBoughtCount(int n) {
    std::vector<Ref<ShoppingSide>> sides;
    for (const auto& side : Sides) {
        if (side) sides.push_back(side);
    }
    const auto shares = Tolvane::MathUtils::OrderedDistribute<Ref<ShoppingSide>>(
        sides, n, [](const Ref<ShoppingSide>& s) { return s ? s->MaxBoughtCount() : 0; });
    for (const auto& [side, share] : shares) {
        if (ShoppingSide* s = side.Get()) s->SetBoughtCount(share);
    }
}

bool ShoppingMain::IsAtLocator() const { return ShoppingStage::IsNavAtLocator(navAgent.Get(), CurrentLocator.Get()); }

// A missing companion counts as arrived, so she cannot block the group. With no companions at all
// the result depends on the woman alone, or is simply true when she is left out.
bool ShoppingMain::Everyone(bool includingHer) const {
    if (includingHer && !IsAtLocator()) return false;
    return std::all_of(Sides.begin(), Sides.end(), [](const Ref<ShoppingSide>& side) { return !side || side->IsAtLocator(); });
}

void ShoppingMain::UpdateTimeScale() {
    ShoppingStage* stage = Stage();
    pace.Rescale(navAgent.Get(), stage ? stage->TimeScale() : 1.0f);
    for (const auto& side : Sides) {
        if (side) side->UpdateTimeScale();
    }
}

// A null locator clears the stored target but gives the agent no new destination.
void ShoppingMain::SetLocator(Engine::Transform* locator) {
    CurrentLocator = Ref<Engine::Transform>(locator);
    if (!locator) return;
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetDestination(locator->position());
}

void ShoppingMain::AnimateWatching(int i) {
    if (Engine::Animation::Animator* a = animator.Get()) a->SetInteger("watch", i);
}

void ShoppingMain::AnimateIdle() {
    if (Engine::Animation::Animator* a = animator.Get()) a->SetTrigger("idle");
}

void ShoppingMain::OnAnimationStateEnter(Engine::Animation::Animator*, Engine::Animation::AnimatorStateInfo info, int) {
    // An integer parameter keeps its value, unlike a trigger, so it is put back to 0 once the clip
    // has begun; otherwise the same number could start the clip again.
    if (info.shortNameHash == Engine::Animation::Animator::StringToHash("watch1") ||
        info.shortNameHash == Engine::Animation::Animator::StringToHash("watch2")) {
        AnimateWatching(0);
    }
}

void ShoppingMain::OnAnimationEvent(const std::string& text) {
    if (text == "pay") Pay();
    // The coroutine polls this flag in its paying phase; the goods were already handed out by the
    // separate "pay" event.
    if (text == "payDone") donePaying = true;
}

void ShoppingMain::Pay() {
    ShoppingShop* shop = CurrentShopTarget.Get();
    int planned = 0;
    if (shop) {
        // A shop that is not on the route leaves the plan at 0, so the total stays as it was.
        if (const int* count = Route.shops.Find(CurrentShopTarget)) planned = *count;
    }
    // The plan counts this shop only, while SetBoughtCount wants the group's total: with 3 goods
    // in hand and 2 planned here, it gets 5.
    SetBoughtCount(BoughtCount() + planned);
    std::vector<Ref<Engine::SceneObject>> bought;
    for (const auto& side : Sides) {
        if (!side) continue;
        for (const auto& holder : side->boughts) {
            if (!holder) continue;
            // Read after the new total is set. Each list is emptied once copied, so the next
            // payment does not sparkle over the same goods again; this happens even when there is
            // no stage to show the effect.
            bought.insert(bought.end(), holder->NewlyBoughtObjects.begin(), holder->NewlyBoughtObjects.end());
            holder->NewlyBoughtObjects.clear();
        }
    }
    if (ShoppingStage* stage = Stage()) {
        for (const auto& item : bought) {
            Engine::SceneObject* object = item.Get();
            if (!object) continue;
            // The effect goes to the middle of the rendered shape, which can lie away from the
            // object's own origin.
            const Engine::Bounds box = Tolvane::ObjectUtils::GetBounds<Engine::Render::Renderer>(
                object, true, [](Engine::Render::Renderer* r) { return r->bounds(); });
            stage->SpawnBoughtFX(box.center, object->transform());
        }
    }
    if (Engine::Render::ParticleSystem* cash = cashFX.Get()) cash->Emit(Engine::Random::Range(20, 40));
}

void ShoppingMain::Awake() {
    // The cash shower only bursts.
    if (Engine::Render::ParticleSystem* cash = cashFX.Get()) cash->emissionEnabled = false;
}

// The shop with the fewest side places sets the number of companions, so each has a place of her
// own in every shop: shops with 3, 2 and 4 places give 2 companions. The flag is raised first, so
// OnEnable calls this only once.
void ShoppingMain::CreateSides() {
    sidesCreated_ = true;
    ShoppingStage* stage = Stage();
    if (!stage) return;
    std::size_t count = std::numeric_limits<std::size_t>::max();
    for (const auto& shop : stage->Shops()) {
        if (shop) count = std::min(count, shop->sideLocs.size());
    }
    // The largest value still standing means that no shop was seen. Left as it is, it would make
    // the loop below copy companions practically without end.
    if (count == std::numeric_limits<std::size_t>::max()) count = 0;
    const ShoppingSide* original = stage->sidePrefab.Get();
    if (!original) count = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Engine::SceneObject* copy = Engine::Object::Instantiate(*original->sceneObject(), stage->transform());
        // Switched on explicitly, so the original may itself be kept inactive.
        copy->SetActive(true);
        if (ShoppingSide* side = copy->GetComponent<ShoppingSide>()) Sides.emplace_back(side);
    }
    NewSidesAvatar();
}

// Used for fresh copies and again after each trip. Both the present and the delayed target are
// cleared here, so callers must assign waiting places afterwards. Obstacle avoidance comes back on
// after OnTargetShopFinished turned it off for the walk out.
void ShoppingMain::NewSidesAvatar() {
    ShoppingStage* stage = Stage();
    for (const auto& ref : Sides) {
        ShoppingSide* side = ref.Get();
        if (!side) continue;
        side->SetLocator(nullptr);
        side->SetFutureLocator(nullptr, 0.0f);
        side->NewAvatar();
        if (stage && stage->outsideLocator) side->TeleportTo(stage->outsideLocator->position());
        side->SetObstacleAvoiding(true);
    }
}

void ShoppingMain::SendToWaitingPlaces() {
    ShoppingStage* stage = Stage();
    if (!stage) return;
    SetLocator(stage->mainWaitLocator.Get());
    for (std::size_t i = 0; i < Sides.size(); ++i) {
        if (ShoppingSide* side = Sides[i].Get()) side->SetLocator(Entry(stage->sideWaitLocators, i));
    }
}

void ShoppingMain::OnEnable() {
    // The companions must exist before the waiting places are given out below.
    if (!sidesCreated_) CreateSides();
    if (CurrentCycleState == CycleState::None) {
        SendToWaitingPlaces();
        CurrentCycleState = CycleState::WaitingIn;
    }
    // Sends the agent its destination again, since on a later enable the block above is skipped
    // and only the stored locator tells where she was heading.
    SetLocator(CurrentLocator.Get());
    UpdateTimeScale();
    dispatch_ = StartCoroutine(BeginByState(this));
}

void ShoppingMain::Update() {
    if (Engine::Animation::Animator* a = animator.Get())
        ShoppingAgentPace::Walk(navAgent.Get(), a, transform(), CurrentLocator.Get(), Engine::Time::deltaTime());
}

// Plans in rounds: every shop's count grows by a draw, capped at its number of items, until the
// sum reaches the group's capacity. The sum is checked only between rounds, so the plan may
// overshoot: for a capacity of 5 and two shops of 4 items, draws of 1 and 2 give 3, then 3 and 1
// give 4 and 3, which is 7. OnTargetShopFinished ends the trip early once hands are full.
void ShoppingMain::NewRoute() {
    const int target = MaxBoughtCount();
    const int direction = Engine::Random::value() < 0.5f ? -1 : 1;
    std::vector<Ref<ShoppingShop>> order;
    if (ShoppingStage* stage = Stage()) {
        for (const auto& shop : stage->Shops()) {
            if (shop) order.push_back(shop);
        }
    }
    // Multiplying by -1 reverses the order: indexes 0, 1, 2 become 0, -1, -2 and sort as 2, 1, 0.
    // Empty references were filtered out above, so both sides can be dereferenced.
    std::stable_sort(order.begin(), order.end(), [direction](const Ref<ShoppingShop>& a, const Ref<ShoppingShop>& b) {
        return a->circularIndex * direction < b->circularIndex * direction;
    });
    std::vector<int> counts(order.size(), 0);
    for (;;) {
        int sum = 0;
        for (int c : counts) sum += c;
        if (sum >= target) break;
        bool grew = false;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const int most = static_cast<int>(order[i]->items.size());
            const int next = std::min(most, counts[i] + Engine::Random::Range(1, 4));
            if (next != counts[i]) grew = true;
            counts[i] = next;
        }
        // Each draw is at least 1, so a round without growth means every shop is at its item
        // count. Without this exit, too few items would loop forever.
        if (!grew) break;
    }
    Route = ShoppingRoute{};
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Shops with nothing planned are left out, so she does not stop there. The order of adding
        // is the order of visiting.
        if (counts[i] > 0) Route.shops.TryAdd(order[i], counts[i]);
    }
    Route.isValid = true;
}

// Picks the entry after the current target, or the first when there is none: on a route A, B, C
// with B current it picks C. After the last entry the target becomes empty and the locators stay
// unchanged.
void ShoppingMain::TargetNextShop(float delay) {
    if (!Route.isValid) {
        CurrentShopTarget = {};
        return;
    }
    Ref<ShoppingShop> next;
    if (CurrentShopTarget) {
        bool found = false;
        for (const auto& [shop, count] : Route.shops) {
            if (found) {
                next = shop;
                break;
            }
            if (shop == CurrentShopTarget) found = true;
        }
    } else if (!Route.shops.Empty()) {
        next = Route.shops.begin()->first;
    }
    CurrentShopTarget = next;
    CurrentShopState = ShopState::WalkingTo;
    ShoppingShop* shop = next.Get();
    if (!shop) return;
    SetLocator(shop->mainLoc.Get());
    for (std::size_t i = 0; i < Sides.size(); ++i) {
        ShoppingSide* side = Sides[i].Get();
        if (!side) continue;
        Engine::Transform* spot = Entry(shop->sideLocs, i);
        // With a positive delay she sets off first and the companions follow.
        if (delay <= 0.0f) {
            side->SetLocator(spot);
        } else {
            side->SetFutureLocator(spot, delay);
        }
    }
}

void ShoppingMain::OnTargetShopFinished() {
    bool last = true;
    if (CurrentShopTarget && !Route.shops.Empty()) {
        // Each pass overwrites the result, so only the comparison with the final entry counts. If
        // the target or route is gone, it stays true and the trip ends.
        for (const auto& [shop, count] : Route.shops) last = shop == CurrentShopTarget;
    }
    if (BoughtCount() < MaxBoughtCount() && !last) {
        TargetNextShop(defaultSidesDelay);
        return;
    }
    Route = ShoppingRoute{};
    // TargetNextShop starts at the first shop only when no target is set, so the old one must go
    // before the next trip.
    CurrentShopTarget = {};
    CurrentCycleState = CycleState::WaitingOut;
    ShoppingStage* stage = Stage();
    SetLocator(stage ? stage->mainWaitLocator.Get() : nullptr);
    for (const auto& ref : Sides) {
        ShoppingSide* side = ref.Get();
        if (!side) continue;
        side->SetLocator(stage ? stage->outsideLocator.Get() : nullptr);
        side->SetObstacleAvoiding(false);
    }
}

Engine::Routine ShoppingMain::BeginByState(ShoppingMain* self) {
    // The wait conditions hold this reference instead of the raw pointer, so they test false if
    // she no longer exists.
    Ref<ShoppingMain> ref(self);
    for (;;) {
        switch (self->CurrentCycleState) {
            case CycleState::None:
                co_return;
            case CycleState::WaitingIn: {
                Engine::WaitUntil gathered([ref] { return ref && ref->Everyone(true); });
                co_await gathered;
                self->CurrentCycleState = CycleState::Shopping;
                self->NewRoute();
                break;
            }
            case CycleState::Shopping: {
                if (!self->Route.isValid) self->NewRoute();
                if (!self->CurrentShopTarget) self->TargetNextShop(self->defaultSidesDelay);
                // Still no target means an empty route. The coroutine ends here with the state
                // left at Shopping, so the next enable tries again.
                if (!self->CurrentShopTarget) co_return;
                if (self->CurrentShopState == ShopState::WalkingTo) {
                    Engine::WaitUntil arrived([ref] { return ref && ref->IsAtLocator(); });
                    co_await arrived;
                    if (ShoppingShop* shop = self->CurrentShopTarget.Get()) shop->OnMainEnter();
                    self->CurrentShopState = ShopState::Waiting;
                } else if (self->CurrentShopState == ShopState::Waiting) {
                    Engine::WaitUntil joined([ref] { return ref && ref->Everyone(false); });
                    co_await joined;
                    // Cleared before the watching clip starts; the true left from the previous
                    // shop would otherwise end the paying wait at once. It is not cleared in the
                    // paying phase, so a restart there keeps a "payDone" that has already come.
                    self->donePaying = false;
                    self->CurrentShopState = ShopState::Paying;
                    self->AnimateWatching(Engine::Random::Range(1, 3));
                } else {
                    Engine::WaitUntil paid([ref] { return ref && ref->donePaying; });
                    co_await paid;
                    Engine::Log::Info("Paying done", self);
                    // The clerks say goodbye before the next call, which replaces or clears the
                    // current target.
                    if (ShoppingShop* shop = self->CurrentShopTarget.Get()) shop->OnMainExit();
                    self->OnTargetShopFinished();
                }
                break;
            }
            case CycleState::WaitingOut: {
                Engine::WaitUntil out([ref] { return ref && ref->Everyone(true); });
                co_await out;
                self->CurrentCycleState = CycleState::WaitingIn;
                // New avatars come first because that call clears the companions' locators; the
                // other way round, their waiting places would be lost.
                self->NewSidesAvatar();
                self->SendToWaitingPlaces();
                break;
            }
        }
    }
}
