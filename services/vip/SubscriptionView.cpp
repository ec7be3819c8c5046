/*
 * Presents the subscription handler's state to bound UI and turns its events into data change
 * masks. OnEnable registers with the handler and OnDisable unregisters; in between, counter and
 * product changes refresh everything, while the timer events refresh only the weekly or daily
 * part. The getters read the handler afresh, except for the two remaining times, which are kept
 * here and change with the timer events. Consuming is passed straight to the counters.
 */
#include "services/vip/SubscriptionView.h"

#include <algorithm>
#include <cmath>

#include "foundation/binding/BindableObjects.h"
#include "foundation/logging/Logger.h"
#include "platform/core/SceneObject.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"
#include "services/utils/GeoLocator.h"
#include "ui/popups/TopPopupController.h"

ENGINE_REFLECT(Vesk::SubscriptionView) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_SERIALIZE_FIELD(triggerOnEnable);
    ENGINE_SERIALIZE_FIELD(observeProgress);
    ENGINE_PROPERTY(Available);
    ENGINE_PROPERTY(Subscribed);
    ENGINE_PROPERTY(HasReward);
    ENGINE_PROPERTY(HasWeeklyReward);
    ENGINE_PROPERTY(HasPendingWeeklyReward);
    ENGINE_PROPERTY(HasDailyReward);
    ENGINE_PROPERTY(WeeklyRewardIndex);
    ENGINE_PROPERTY(DailyRewardIndex);
    ENGINE_PROPERTY(NoMoreWeeklyReward);
    ENGINE_PROPERTY(TimeToNextWeeklyReward);
    ENGINE_PROPERTY(TimeToNextDailyReward);
}

namespace Vesk {

// Looked up on each use and null without an inventory; the getters then answer as if there were no
// subscription.
SubscriptionHandler* SubscriptionView::Handler() {
    Inventory* inventory = Inventory::Instance();
    return inventory ? inventory->SubscriptionHandler() : nullptr;
}

Engine::Any SubscriptionView::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& SubscriptionView::BindingFilters() const {
    // The position of a filter gives its mask bit, so the order must match the masks passed to
    // TriggerChange: "weekly" at index 1 is 2 and "daily" at index 2 is 4. The list is static
    // because a reference to it is returned.
    static const std::vector<std::string> filters{"default", "weekly", "daily"};
    return filters;
}

bool SubscriptionView::Available() const { return !GeoLocator::IsIsrael(); }

bool SubscriptionView::Subscribed() const {
    SubscriptionHandler* handler = Handler();
    return handler && handler->Subscribed();
}

bool SubscriptionView::HasWeeklyReward() const {
    SubscriptionHandler* handler = Handler();
    return handler && handler->WeeklyCounter().HasPendingReward();
}

bool SubscriptionView::HasDailyReward() const {
    SubscriptionHandler* handler = Handler();
    return handler && handler->DailyCounter().HasPendingReward();
}

// The subscription is tested as well because the counters' flags can stay set for a moment after
// it ends, until the handler's coroutine clears them.
bool SubscriptionView::HasReward() const { return Subscribed() && (HasWeeklyReward() || HasDailyReward()); }

std::int32_t SubscriptionView::WeeklyRewardIndex() const {
    SubscriptionHandler* handler = Handler();
    return handler ? handler->WeeklyCounter().RewardedCount() : 0;
}

std::int32_t SubscriptionView::DailyRewardIndex() const {
    SubscriptionHandler* handler = Handler();
    return handler ? handler->DailyCounter().RewardedCount() : 0;
}

bool SubscriptionView::NoMoreWeeklyReward() const {
    SubscriptionHandler* handler = Handler();
    // Without a handler there is nothing left to earn, so the answer is true.
    return !handler || !handler->WeeklyCounter().HasNonConsumedReward();
}

bool SubscriptionView::ConsumeDailyReward() {
    SubscriptionHandler* handler = Handler();
    // The counter raises Changed while consuming, so an enabled view sends a full refresh before
    // this returns.
    return handler && handler->DailyCounter().ConsumePendingReward();
}

bool SubscriptionView::ConsumeWeeklyReward() {
    SubscriptionHandler* handler = Handler();
    return handler && handler->WeeklyCounter().ConsumePendingReward();
}

void SubscriptionView::OpenSubscribePopup() {
    if (TopPopupController* top = TopPopupController::Instance()) top->ShowVipPopUp();
}

// A mask of -1 has every bit set and so matches all filters.
void SubscriptionView::TriggerChange(std::int32_t mask) { OnDataChangedEvent.Invoke(this, mask, GetData()); }

void SubscriptionView::OnEnable() {
    if (GeoLocator::IsIsrael()) return;
    SubscriptionHandler* handler = Handler();
    if (!handler) return;
    timeToNextWeeklyReward = 86401.0;
    _detailedTimer = false;
    // No day count can equal -1, since counts start at 1, so the first weekly timer event gets
    // through.
    _weeklyRemainDays = -1;
    // Means that this view follows the handler's events, not that the player has a subscription.
    // It stays false on the early returns above, and OnDisable then has nothing to undo.
    subscribed = true;
    handler->Changed.Add(this, "OnChanged", [this](SubscriptionHandler&) { TriggerChange(-1); });
    handler->RewardAvailable.Add(this, "OnRewardAvailable", [this](RewardCounter& c) { OnRewardAvailable(c); });
    if (observeProgress) {
        handler->WeeklyTimerChanged.Add(this, "OnWeeklyTimer",
                                        [this](SubscriptionHandler& h, RewardCounter& c) { OnWeeklyTimer(h, c); });
        handler->DailyTimerChanged.Add(this, "OnDailyTimer",
                                       [this](SubscriptionHandler& h, RewardCounter& c) { OnDailyTimer(h, c); });
    }
    // A reward that fell due before this view was enabled has already had its RewardAvailable
    // event, so it is looked for here.
    if (triggerOnEnable) {
        if (HasDailyReward()) onNewDailyReward.Invoke();
        if (HasWeeklyReward()) onNewWeeklyReward.Invoke();
    }
    TriggerChange(-1);
}

void SubscriptionView::OnDisable() {
    if (!subscribed) return;
    subscribed = false;
    SubscriptionHandler* handler = Handler();
    // The inventory, and the handler with it, can be gone by the time the view is disabled.
    if (!handler) return;
    handler->Changed.Remove(this, "OnChanged");
    handler->RewardAvailable.Remove(this, "OnRewardAvailable");
    // The timers are removed whatever observeProgress says, since it is a public field that may
    // have changed after OnEnable.
    handler->WeeklyTimerChanged.Remove(this, "OnWeeklyTimer");
    handler->DailyTimerChanged.Remove(this, "OnDailyTimer");
}

// Works in two modes: the detailed timer passes on the seconds at every event, the plain one only
// whole days.
void SubscriptionView::OnWeeklyTimer(SubscriptionHandler&, RewardCounter& counter) {
    if (_detailedTimer) {
        timeToNextWeeklyReward = std::max(0.0, counter.TimeToNextReward());
        TriggerChange(2);
        return;
    }
    // Days are rounded down but never below 1: 200000 s gives 2 days, shown as 172800 s, while
    // 50000 s or an overdue reward gives 1 day, shown as 86400 s.
    const auto days = static_cast<std::int32_t>(std::max(1.0, std::trunc(counter.TimeToNextReward() / 86400.0)));
    if (days == _weeklyRemainDays) return;
    _weeklyRemainDays = days;
    timeToNextWeeklyReward = days * 86400.0;
    TriggerChange(2);
}

void SubscriptionView::OnDailyTimer(SubscriptionHandler&, RewardCounter& counter) {
    // Cut off at 0 so that the screen never counts below zero.
    timeToNextDailyReward = std::max(0.0, counter.TimeToNextReward());
    TriggerChange(4);
}

void SubscriptionView::OnRewardAvailable(RewardCounter& counter) {
    Logger::Log<SubscriptionView>(sceneObject(), "OnRewardAvailable: {0}/{1}", counter.Key(), counter.HasPendingReward());
    SubscriptionHandler* handler = Handler();
    if (!handler) return;
    // The counters are members of the handler, so the address tells which one it is without
    // relying on the authored keys.
    if (&counter == &handler->DailyCounter()) {
        onNewDailyReward.Invoke();
    } else if (&counter == &handler->WeeklyCounter()) {
        onNewWeeklyReward.Invoke();
    }
}

}  // namespace Vesk
