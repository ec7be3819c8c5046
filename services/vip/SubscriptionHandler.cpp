/*
 * Turns the state of a subscription product into running daily and weekly reward counters. Wakeup
 * finds the product and follows it, the clock and the counters; Begin or a product change then
 * leads to HandleSubscribed, which sets the reference times and starts a coroutine that steps both
 * counters. Changes in a counter come back through OnRewardChanged and go out as this handler's
 * own events. Wakeup has to come before Begin, because without a product HandleSubscribed does
 * nothing. Shutdown undoes the registrations and stops the coroutine.
 */
#include "services/vip/SubscriptionHandler.h"

#include "economy/settings/Settings.h"
#include "economy/storage/CommonDataStorageExtension.h"
#include "economy/time/TimeController.h"
#include "economy/time/TimeUtils.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "services/executors/Executor.h"
#include "services/utils/GeoLocator.h"

ENGINE_REFLECT(Vesk::SubscriptionHandler) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(productId);
    ENGINE_SERIALIZE_FIELD(firstWeeklyInterval);
    ENGINE_SERIALIZE_FIELD(firstWeeklyIntervalDebug);
    ENGINE_SERIALIZE_FIELD(dailyReward);
    ENGINE_SERIALIZE_FIELD(weeklyReward);
    reflect.Factory();
}

namespace Vesk {

namespace {
const char* Answer(bool value) { return value ? "True" : "False"; }
}  // namespace

SubscriptionHandler::SubscriptionHandler() = default;
// The registered callbacks capture this object, so they have to be removed before it goes.
SubscriptionHandler::~SubscriptionHandler() { Shutdown(); }

bool SubscriptionHandler::Available() { return !GeoLocator::IsIsrael(); }

TimeController& SubscriptionHandler::Clock() const { return clock ? *clock : TimeController::Instance(); }

double SubscriptionHandler::CurrentServerSeconds() const { return Clock().CurrentServerSeconds(); }

bool SubscriptionHandler::Paid() const {
    if (!_paid) _paid = CommonDataStorageExtension::GetBool(Settings::UniversalSettings(), productId + "-paid", false);
    return *_paid;
}

void SubscriptionHandler::SetPaid(bool value) {
    _paid = value;
    CommonDataStorageExtension::SetBool(Settings::UniversalSettings(), productId + "-paid", value);
}

// The returned reference points into the cache and lasts until Wakeup resets it or SetTrackedOrder
// replaces the value.
const std::string& SubscriptionHandler::TrackedOrder() const {
    if (!_trackedOrder) {
        _trackedOrder = CommonDataStorageExtension::GetString(Settings::UniversalSettings(), productId + "-tracked", "xxx");
    }
    return *_trackedOrder;
}

void SubscriptionHandler::SetTrackedOrder(const std::string& value) {
    _trackedOrder = value;
    CommonDataStorageExtension::SetString(Settings::UniversalSettings(), productId + "-tracked", value);
}

// Chooses how a schedule is aligned: lengths above 86300 s, such as a day of 86400 s, go by the
// start of the local day, while shorter ones, such as 300 s, go by the minute.
double SubscriptionHandler::Offset(double length) const {
    const Engine::DateTime now = Clock().GetLocalTime(CurrentServerSeconds());
    return length > 86300.0 ? TimeUtils::DayOffset(now) : TimeUtils::MinuteOffset(now);
}

void SubscriptionHandler::Wakeup() {
    _paid.reset();
    _trackedOrder.reset();
    // The counters get the same clock as the handler, so their reference times and the handler's
    // now are on one time scale.
    dailyReward.SetClock(&Clock());
    weeklyReward.SetClock(&Clock());
    dailyReward.Wakeup();
    weeklyReward.Wakeup();
    Inventory* inventory = Inventory::Instance();
    product = inventory ? inventory->Find(productId) : nullptr;
    if (!product || !product->IsSubscription()) {
        // A null product is what keeps the handler idle: HandleSubscribed and OnProductChanged
        // both return early on it.
        product = nullptr;
        Logger::Error<SubscriptionHandler>("Invalid Product " + productId);
        return;
    }
    TimeController& controller = Clock();
    timeSynced = controller.Synced();
    if (!timeSynced) {
        controller.Changed().Add(this, "OnTimeSynced", [this](TimeController& c) { OnTimeSynced(c); });
        // Remembered so that Shutdown removes the callback from the very clock it was added to.
        awaitedClock = &controller;
    }
    catalogue = Engine::Ref<Inventory>(inventory);
    product->Changed.Add(this, "OnProductChanged", [this] { OnProductChanged(); });
    dailyReward.Changed.Add(this, "OnRewardChanged", [this](RewardCounter& c) { OnRewardChanged(c); });
    weeklyReward.Changed.Add(this, "OnRewardChanged", [this](RewardCounter& c) { OnRewardChanged(c); });
    // Sets the state without raising Changed or starting the coroutine; Begin does the starting.
    currentState = product->Subscribed() ? State::Subscribed : State::NotSubscribed;
}

// Runs again on each product change while subscribed, so the steps below must not restart a
// schedule that is already running.
void SubscriptionHandler::HandleSubscribed() {
    if (!Subscribed() || !product) return;
    const std::string transaction = product->TransactionId().value_or(std::string());
    Logger::Log<SubscriptionHandler>("HandleSubscribed: {0}/{1}/{2}", transaction, Answer(product->Subscribed()),
                                     Answer(product->FreeTrial()));
    const bool trial = product->FreeTrial();
    // Once paid, the flag stays set, even if the product later reports a free trial.
    SetPaid(Paid() || !trial);
    const double now = CurrentServerSeconds();
    if (trial) {
        // The stored order makes the reset happen once per trial: after a restart the same
        // transaction is found as tracked and the reference times stay. An empty transaction is
        // not tracked either.
        if (!transaction.empty() && transaction != TrackedOrder()) {
            Logger::Log<SubscriptionHandler>("TrackedOrder: " + transaction);
            if (!timeSynced) Logger::Error<SubscriptionHandler>("Subscribed while time not synced");
            SetTrackedOrder(transaction);
            // The reference is placed so that adding the weekly interval gives the first due time.
            // At 36000 s into the day, with a weekly interval of 604800 and a first interval of
            // 259200, it lies 345600 s before the start of today, so the reward is due 259200 s
            // after that start.
            weeklyReward.SetReferenceTimestamp(now - weeklyReward.Interval() + FirstWeeklyInterval() - Offset(FirstWeeklyInterval()), false);
            // Here the due time is the start of the current day or minute itself, so the reward is
            // due as soon as the counter steps past it.
            dailyReward.SetReferenceTimestamp(now - dailyReward.Interval() - Offset(dailyReward.Interval()), false);
        } else {
            Logger::Log<SubscriptionHandler>("Order already tracked: " + transaction);
        }
    } else {
        // Passed as optional, so a trial that turns into a paid subscription keeps its running
        // schedule.
        weeklyReward.SetReferenceTimestamp(now - weeklyReward.Interval() - Offset(FirstWeeklyInterval()), true);
        dailyReward.SetReferenceTimestamp(now - dailyReward.Interval() - Offset(dailyReward.Interval()), true);
    }
    Executor* executor = Executor::Instance();
    if (!executor) {
        Logger::Error<SubscriptionHandler>("No Executor: the rewards are not counted");
        return;
    }
    // An earlier routine is stopped first, otherwise two would step the counters and raise the
    // timer events twice a second.
    if (stepper.IsRunning()) executor->StopCoroutine(stepper);
    stepper = Engine::RoutineHandle();
    stepper = executor->StartCoroutine(StepRoutine(Engine::Ref<SubscriptionHandler>(this)));
}

// Static and given a reference instead of this, so the routine can find out that the handler is
// gone and end.
Engine::Routine SubscriptionHandler::StepRoutine(Engine::Ref<SubscriptionHandler> self) {
    Logger::Log<SubscriptionHandler>("Enter Stepping...");
    while (true) {
        SubscriptionHandler* handler = self.Get();
        if (!handler) co_return;
        if (handler->currentState != State::Subscribed) {
            handler->dailyReward.ResetNewReward();
            handler->weeklyReward.ResetNewReward();
            // The routine drops its own handle as it ends, so the handler no longer points at a
            // finished routine.
            handler->stepper = Engine::RoutineHandle();
            Logger::Log<SubscriptionHandler>("Exit Stepping...");
            co_return;
        }
        co_await Engine::WaitForSecondsRealtime(1.0f);
        // The handler may have been destroyed during the wait, so the pointer from before it must
        // not be used.
        handler = self.Get();
        if (!handler) co_return;
        // The subscription may also have ended during the wait; the next pass then takes the exit
        // branch above. While the clock is not synced the routine keeps waiting without stepping.
        if (handler->timeSynced && handler->currentState == State::Subscribed) {
            handler->dailyReward.Step(1.0f);
            handler->weeklyReward.Step(1.0f);
            handler->WeeklyTimerChanged.Invoke(*handler, handler->weeklyReward);
            // The daily countdown is silent while its reward is new, as the time left would be
            // below 0. The weekly one is raised regardless, so its listeners must cope with
            // negative times.
            if (!handler->dailyReward.HasNewReward()) handler->DailyTimerChanged.Invoke(*handler, handler->dailyReward);
        }
    }
}

void SubscriptionHandler::OnProductChanged() {
    if (!product) return;
    Logger::Log<SubscriptionHandler>("OnProductChanged: {0}/{1}/{2}", product->TransactionId().value_or(std::string()),
                                     Answer(product->Subscribed()), Answer(product->FreeTrial()));
    // The state has to be updated before HandleSubscribed, which tests it. When the subscription
    // has ended that call returns at once, and the coroutine notices the new state and stops by
    // itself.
    currentState = product->Subscribed() ? State::Subscribed : State::NotSubscribed;
    HandleSubscribed();
    Changed.Invoke(*this);
}

void SubscriptionHandler::OnTimeSynced(TimeController& controller) {
    // The callback stays registered through other clock changes until the state is Synced.
    timeSynced = controller.CurrentState() == TimeController::State::Synced;
    if (timeSynced) {
        controller.Changed().Remove(this, "OnTimeSynced");
        awaitedClock = nullptr;
    }
}

void SubscriptionHandler::OnRewardChanged(RewardCounter& counter) {
    Logger::Log<SubscriptionHandler>("OnRewardChanged: {0}/{1}", counter.Key(), Answer(counter.HasNewReward()));
    Changed.Invoke(*this);
    // Changed also comes when a reward is consumed or when one falls due with none left; neither
    // is pending, so RewardAvailable is not raised for them.
    if (counter.HasPendingReward()) RewardAvailable.Invoke(counter);
}

// Clears what it releases, so a second call, such as the one from the destructor, finds no
// product, clock or routine to let go.
void SubscriptionHandler::Shutdown() {
    if (awaitedClock) awaitedClock->Changed().Remove(this, "OnTimeSynced");
    awaitedClock = nullptr;
    dailyReward.Changed.Remove(this, "OnRewardChanged");
    weeklyReward.Changed.Remove(this, "OnRewardChanged");
    // The product is a raw pointer owned by the catalogue, so it is touched only while the
    // catalogue still exists.
    if (product && catalogue) product->Changed.Remove(this, "OnProductChanged");
    product = nullptr;
    if (stepper.IsRunning()) {
        if (Executor* executor = Executor::Instance()) executor->StopCoroutine(stepper);
    }
    stepper = Engine::RoutineHandle();
}

void SubscriptionHandler::Clear() {
    StorageDictionaryStorage& storage = Settings::UniversalSettings();
    storage.Remove(productId + "-paid");
    for (RewardCounter* counter : {&dailyReward, &weeklyReward}) {
        storage.Remove(counter->Key() + "-ts");
        storage.Remove(counter->Key() + "-count");
    }
    _paid.reset();
}

std::vector<std::string> SubscriptionHandler::DebugTexts() const {
    const TimeController& c = Clock();
    return {Engine::Format("Subscribed: {0}", Subscribed()),
            Engine::Format("First Weekly Interval: {0}", firstWeeklyInterval.TimeSpan().ToString()),
            Engine::Format("Time Synced: {0}", timeSynced),
            Engine::Format("Now (Local):  {0}", TimeUtils::SecondsToDateTime(TimeUtils::CurrentSeconds()).ToString()),
            Engine::Format("Now (Synced): {0}", c.GetLocalTime(CurrentServerSeconds()).ToString()),
            Engine::Format("Server Now:   {0}", c.ServerNow().ToString())};
}

}  // namespace Vesk
