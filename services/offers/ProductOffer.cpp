/*
 * Runs a special offer as a stored state machine. A Waiting offer is activated when its trigger
 * condition is met, then alternates between Activated and Expired, and a purchase ends it as
 * Purchased. Begin picks up the stored state and registers the listeners; a half-second routine
 * then calls Step, which compares the end time with the clock and makes the timed changes. State
 * and end time are cached in memory and written through to the preferences, and Wakeup drops the
 * caches, so it belongs before Begin.
 */
#include "services/offers/ProductOffer.h"

#include "economy/settings/Settings.h"
#include "economy/time/TimeUtils.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/localization/T.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeName.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/analytics/Analytics.h"
#include "services/executors/Executor.h"
#include "services/store/Store.h"

ENGINE_REFLECT(ProductOffer::TriggerCondition) {
    ENGINE_SERIALIZE_FIELD(target);
    ENGINE_SERIALIZE_FIELD(category);
    ENGINE_SERIALIZE_FIELD(value);
    reflect.Factory();
}

ENGINE_REFLECT(ProductOffer) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(key);
    ENGINE_SERIALIZE_FIELD(productId);
    ENGINE_SERIALIZE_FIELD(nameKey);
    ENGINE_SERIALIZE_FIELD(analyticsName);
    ENGINE_SERIALIZE_FIELD(offerDuration);
    ENGINE_SERIALIZE_FIELD(triggerCondition);
    reflect.Factory();
}

namespace {
// Adding and removing both build the handler here, so that RemoveListener is given the same
// binding that AddListener got.
Vesk::EventDispatcher::Handler PurchaseHandlerOf(ProductOffer* offer) {
    return Vesk::EventDispatcher::Handler::Bind<&ProductOffer::HandleOnPurchased>(offer);
}
}  // namespace

ProductOffer::ProductOffer() = default;
// The bus skips handlers whose target is gone; the trigger is another asset and must be told.
ProductOffer::~ProductOffer() { RegisterTriggerCondition(false); }

// Null both for an empty target and for an asset that is not an offer trigger; callers must check.
IOfferTrigger* ProductOffer::TriggerCondition::Target() const { return dynamic_cast<IOfferTrigger*>(target.Get()); }

bool ProductOffer::TriggerCondition::Meets() const {
    IOfferTrigger* t = Target();
    return t && t->GetConditionValue(category) >= value;
}

std::string ProductOffer::TriggerCondition::ToString() const {
    IOfferTrigger* t = Target();
    // Names the asset's actual type even when it is not a trigger, in which case the progress is
    // printed as 0. Progress 3 towards a value of 5 reads "value 3/5".
    const std::string type = target ? Engine::TypeNameOf(typeid(*target.Get())) : std::string("None");
    return Engine::Format("{0}: category {1}, value {2}/{3}", type, category, t ? t->GetConditionValue(category) : 0, value);
}

std::string ProductOffer::DisplayName() const { return T::_(nameKey).value_or(std::string()); }

Inventory::Product* ProductOffer::Product() const {
    Inventory* inventory = Inventory::Instance();
    return inventory ? inventory->Find(productId) : nullptr;
}

void ProductOffer::Wakeup() {
    // Read at first use, as the preferences may be replaced between wake-ups in tests.
    _state.reset();
    _endTime.reset();
}

bool ProductOffer::Prerequisite() const { return !Store::HasBought(productId); }

ProductOffer::State ProductOffer::CurrentState() const {
    if (!_state) _state = static_cast<State>(Engine::PlayerPrefs::GetInt(key + "_state", 0));
    return *_state;
}

void ProductOffer::SetCurrentState(State state) {
    _state = state;
    Engine::PlayerPrefs::SetInt(key + "_state", static_cast<std::int32_t>(state));
}

double ProductOffer::EndTime() const {
    if (!_endTime) _endTime = Vesk::Settings::PrefsGetDouble(key + "_endtime", 0.0);
    return *_endTime;
}

void ProductOffer::SetEndTime(double seconds) {
    _endTime = seconds;
    Vesk::Settings::PrefsSetDouble(key + "_endtime", seconds);
}

// Negative once the end has passed. The end time has two meanings: in Activated it closes the
// offer, in Expired it closes the pause before the offer starts again.
double ProductOffer::RemainingTime() const { return EndTime() - TimeUtils::CurrentSeconds(); }

void ProductOffer::Begin() {
    const std::string name = DisplayName();
    Logger::Log<ProductOffer>("{0}: Beginning with state {1} ...", name, Engine::Enums::Text(CurrentState()));
    if (CurrentState() == State::Purchased) {
        Logger::Log<ProductOffer>(name + ": Purchased. Do nothing");
        return;
    }
    if (!Prerequisite()) {
        Logger::Log<ProductOffer>(name + ": Non Prerequisite. Do nothing");
        // A product that was already bought closes the offer for good: the stored state makes
        // later calls of Begin return at the first check.
        SetCurrentState(State::Purchased);
        return;
    }
    // Registered before the state is examined, because a purchase of the product ends the offer
    // whether it is waiting, active or expired.
    Vesk::EventDispatcher::Instance().AddListener(Vesk::EventType::PurchaseSuccess, PurchaseHandlerOf(this), 0);
    if (CurrentState() == State::Waiting) {
        if (triggerCondition.Meets()) {
            Activate();
        } else {
            RegisterTriggerCondition(true);
        }
    }
    // The pause ran out while the offer was not being stepped, so it restarts at once. An
    // Activated offer whose time has run out is left to the first Step, which raises the usual
    // expiry events.
    if (CurrentState() == State::Expired && RemainingTime() < 0.0) Activate();
    if (CurrentState() == State::Activated || CurrentState() == State::Expired) StartTimer();
}

void ProductOffer::Purchase() {
    Store* store = Store::Instance();
    if (!store) {
        Logger::Error<ProductOffer>("Store not initialized");
        return;
    }
    store->Purchase(productId);
}

void ProductOffer::Activate() {
    const std::string name = DisplayName();
    const State state = CurrentState();
    if (state != State::Waiting && state != State::Expired) {
        Logger::Error<ProductOffer>("{0}: There may be something wrong ... ({1})", name, Engine::Enums::Text(state));
    }
    Logger::Log<ProductOffer>(name + ": Offer started");
    // State and end time are set before the event, so its listeners already read the new remaining
    // time. At second 10,000 with a duration of 3,600 the end time is 13,600.
    SetCurrentState(State::Activated);
    SetEndTime(TimeUtils::CurrentSeconds() + offerDuration);
    OnActivated.Invoke(*this, true);
    StartTimer();
    Analytics::OnOfferStarted(this);
}

void ProductOffer::Deactivate() {
    const std::string name = DisplayName();
    if (CurrentState() != State::Activated) {
        Logger::Error<ProductOffer>(name + ": There MUST be something wrong ...");
        return;
    }
    Logger::Log<ProductOffer>(name + ": Offer stopped");
    // The timer is left running on purpose of the next phase: Step needs it to notice the end of
    // the pause, which is WarmingDuration seconds from now.
    SetCurrentState(State::Expired);
    OnActivated.Invoke(*this, false);
    SetEndTime(TimeUtils::CurrentSeconds() + WarmingDuration);
}

void ProductOffer::StartTimer() {
    // Begin can reach this twice, once through Activate and once directly; the check keeps a
    // single routine per offer.
    if (timer.IsRunning()) return;
    Executor* executor = Executor::Instance();
    if (!executor) {
        Logger::Error<ProductOffer>(DisplayName() + ": No Executor, the offer's time does not run");
        return;
    }
    timer = executor->StartCoroutine(StepRoutine(Engine::Ref<ProductOffer>(this)));
}

void ProductOffer::StopTimer() {
    if (timer.IsRunning()) {
        if (Executor* executor = Executor::Instance()) executor->StopCoroutine(timer);
    }
    timer = Engine::RoutineHandle();
}

Engine::Routine ProductOffer::StepRoutine(Engine::Ref<ProductOffer> self) {
    while (true) {
        co_await Engine::WaitForSecondsRealtime(0.5f);
        // The offer may have been destroyed during the wait, so the reference is resolved again
        // after it and the routine ends when nothing is left.
        ProductOffer* offer = self.Get();
        if (!offer) co_return;
        const State state = offer->CurrentState();
        if (state == State::Waiting || state == State::Purchased) {
            // Empties the handle before ending, so that a later StartTimer is not held back by it.
            offer->timer = Engine::RoutineHandle();
            co_return;
        }
        offer->Step();
    }
}

void ProductOffer::Step() {
    if (CurrentState() == State::Expired) {
        if (RemainingTime() < 0.0) Activate();
        return;
    }
    if (CurrentState() == State::Activated) {
        // Listeners get a last timer update, then OnExpired while the state is still Activated,
        // and only then the change to Expired. Deactivate refuses other states, so nothing may
        // change the state before it. A remaining time of exactly 0 still counts as running.
        OnTimerChanged.Invoke(*this);
        if (RemainingTime() < 0.0) {
            OnExpired.Invoke(*this);
            Deactivate();
        }
    }
}

void ProductOffer::RegisterTriggerCondition(bool add) {
    IOfferTrigger* t = triggerCondition.Target();
    if (!t) {
        // Reported only when adding; the destructor and the other removals pass through here
        // quietly with no valid target.
        if (add) Logger::Error<ProductOffer>(DisplayName() + ": Trigger Condition is not valid");
        return;
    }
    // The lambda is new on each call, so the owner and the name are what identify the handler for
    // removal.
    const IOfferTrigger::ConditionEvent::Handler handler(
        this, "OnConditionChanged", [this](std::int32_t c, std::int32_t v) { OnConditionChanged(c, v); });
    if (add) {
        // Removing first keeps a second registration from delivering the same change twice.
        t->RemoveConditionChanged(handler);
        t->AddConditionChanged(handler);
    } else {
        t->RemoveConditionChanged(handler);
    }
}

void ProductOffer::OnConditionChanged(std::int32_t category, std::int32_t value) {
    Logger::Log<ProductOffer>("{0}: OnConditionChanged({1}, {2})", DisplayName(), category, value);
    if (!triggerCondition.Meets(category, value)) return;
    // The trigger may still be registered after a purchase made while waiting; the state check
    // keeps such an offer from starting. Once the condition is met the handler is dropped in
    // either case.
    if (CurrentState() == State::Waiting) Activate();
    RegisterTriggerCondition(false);
}

void ProductOffer::HandleOnPurchased(Vesk::EventType, const Engine::Any& data) {
    const std::string* id = data.TryGet<std::string>();
    // Purchases of other products arrive on the same event and are ignored, as is data that is not
    // a string.
    if (!id || !CompareProductId(*id)) return;
    Logger::Log<ProductOffer>(DisplayName() + ": Offer Purchased!");
    OnPurchased.Invoke(*this);
    // Deactivate works only from Activated, so it must run before the state becomes Purchased. It
    // raises OnActivated(false), which hides the offer button, and its Expired state is
    // overwritten by the next line.
    if (CurrentState() == State::Activated) Deactivate();
    SetCurrentState(State::Purchased);
    StopTimer();
    Analytics::OnOfferPurchased(this);
}

// Undoes the registrations made in Begin; removing the trigger handler is also requested when the
// condition was met earlier and it is already gone.
void ProductOffer::Shudown() {
    RegisterTriggerCondition(false);
    Vesk::EventDispatcher::Instance().RemoveListener(Vesk::EventType::PurchaseSuccess, PurchaseHandlerOf(this));
}
