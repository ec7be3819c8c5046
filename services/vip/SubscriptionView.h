#pragma once
// Vesk::SubscriptionView: the data provider of the VIP screens over the catalogue's subscription
// handler (filters "default", "weekly", "daily": masks 1, 2, 4).
//
// When enabled (and the player is not in Israel) it follows the handler's Changed (mask -1),
// RewardAvailable (the daily or weekly scene event) and, with observeProgress, the timers: the
// weekly one as whole days (at least 1; raised only when the number changes) unless the detailed
// timer is on, the daily one in seconds. ConsumeDailyReward / ConsumeWeeklyReward tell the caller
// whether to grant. Main thread only.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "services/vip/SubscriptionHandler.h"

namespace Vesk {

class SubscriptionView : public Engine::Behaviour, public IDataProvider {
public:
    DataChangedEvent OnDataChangedEvent;
    bool triggerOnEnable = false;
    bool observeProgress = true;
    Engine::SceneEvent<> onNewDailyReward;
    Engine::SceneEvent<> onNewWeeklyReward;

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(SubscriptionView); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

    static SubscriptionHandler* Handler();
    bool Available() const;
    bool Subscribed() const;
    bool HasReward() const;
    bool HasWeeklyReward() const;
    bool HasPendingWeeklyReward() const { return HasWeeklyReward(); }
    bool HasDailyReward() const;
    std::int32_t WeeklyRewardIndex() const;
    std::int32_t DailyRewardIndex() const;
    bool NoMoreWeeklyReward() const;
    double TimeToNextWeeklyReward() const { return timeToNextWeeklyReward; }
    double TimeToNextDailyReward() const { return timeToNextDailyReward; }
    bool DetailedTimer() const { return _detailedTimer; }

    bool ConsumeDailyReward();
    bool ConsumeWeeklyReward();
    void OpenSubscribePopup();
    void ToggleDetailedTimer() { _detailedTimer = !_detailedTimer; }
    void TriggerChange(std::int32_t mask);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWeeklyTimer(SubscriptionHandler& handler, RewardCounter& counter);
    void OnDailyTimer(SubscriptionHandler& handler, RewardCounter& counter);
    void OnRewardAvailable(RewardCounter& counter);

    std::int32_t _weeklyRemainDays = -1;
    bool _detailedTimer = false;
    double timeToNextWeeklyReward = 0.0;
    double timeToNextDailyReward = 0.0;
    bool subscribed = false;
};

}  // namespace Vesk
