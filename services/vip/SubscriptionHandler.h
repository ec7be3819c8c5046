#pragma once
// Vesk::SubscriptionHandler: follows the VIP subscription product and counts its daily and weekly
// rewards on the network-synced clock. A data asset referenced by the catalogue; the store wakes
// and begins it when it is constructed.
//
// - Wakeup: the stored "-paid" ("productId-paid", default false) and "-tracked" (default "xxx")
//   values of the universe file's settings, both counters woken; the product looked up ("Invalid
//   Product " + id when missing or not a subscription: the handler stays idle); TimeSynced from
//   the clock (and a wait for its first sync); the product's and the counters' Changed followed.
// - HandleSubscribed (Begin and every product change while subscribed): a new free-trial order
//   resets both references (weekly due FirstWeeklyInterval after the start of today, daily at
//   once); a paid subscription sets them only when never set (both due at once). The step routine
//   (re)starts on the Executor: every real second while subscribed and synced, the counters step
//   and the timer events are raised; once not subscribed it clears both flags and ends.
// - Nothing becomes due while the clock is not synced; reference times are server seconds.
// Available is false for the cached country Israel. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/time/TimeSpanPicker.h"
#include "platform/assets/Asset.h"
#include "platform/runtime/Event.h"
#include "platform/time/Routine.h"
#include "services/store/Inventory.h"
#include "services/vip/RewardCounter.h"

namespace Vesk {

class TimeController;

class SubscriptionHandler : public Engine::Asset {
public:
    enum class State : std::int32_t { NotSubscribed = 0, Subscribed = 1 };

    SubscriptionHandler();
    ~SubscriptionHandler() override;

    // Authored.
    std::string productId;
    TimeSpanPicker firstWeeklyInterval;
    TimeSpanPicker firstWeeklyIntervalDebug;
    RewardCounter dailyReward;
    RewardCounter weeklyReward;

    Engine::Event<SubscriptionHandler&> Changed;
    Engine::Event<RewardCounter&> RewardAvailable;
    Engine::Event<SubscriptionHandler&, RewardCounter&> DailyTimerChanged;
    Engine::Event<SubscriptionHandler&, RewardCounter&> WeeklyTimerChanged;

    static bool Available();
    bool Subscribed() const { return currentState == State::Subscribed; }
    double CurrentServerSeconds() const;
    bool TimeSynced() const { return timeSynced; }
    bool Paid() const;
    const std::string& TrackedOrder() const;
    State CurrentState() const { return currentState; }
    double FirstWeeklyInterval() const { return firstWeeklyInterval.Seconds(); }
    Inventory::Product* Product() const { return product; }
    RewardCounter& DailyCounter() { return dailyReward; }
    RewardCounter& WeeklyCounter() { return weeklyReward; }

    // The synced clock (TimeController::Instance() unless a test gives its own); set before Wakeup.
    void SetClock(TimeController* controller) { clock = controller; }

    void Wakeup();
    void Begin() { HandleSubscribed(); }
    void HandleSubscribed();
    void OnProductChanged();
    void OnTimeSynced(TimeController& controller);
    void OnRewardChanged(RewardCounter& counter);
    void Shutdown();
    void Clear();
    std::vector<std::string> DebugTexts() const;

private:
    static Engine::Routine StepRoutine(Engine::Ref<SubscriptionHandler> self);
    TimeController& Clock() const;
    double Offset(double length) const;
    void SetPaid(bool value);
    void SetTrackedOrder(const std::string& value);

    TimeController* clock = nullptr;
    // What this handler follows, so that Shutdown touches only those (the catalogue asset holds
    // the product; the clock's first sync is awaited only while not synced).
    TimeController* awaitedClock = nullptr;
    Engine::Ref<Inventory> catalogue;
    bool timeSynced = false;
    mutable std::optional<bool> _paid;
    mutable std::optional<std::string> _trackedOrder;
    State currentState = State::NotSubscribed;
    Inventory::Product* product = nullptr;
    Engine::RoutineHandle stepper;
};

}  // namespace Vesk
