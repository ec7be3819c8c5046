#pragma once
// VipRewardPopup: the subscriber's pending rewards (filter "default"; the data is the popup). The
// daily reward pays dailyGems diamonds and the gold fixed when the popup opened; the weekly one
// dresses the avatar in the next style. After a claim the popup shows the next pending reward, or
// closes at once when none is left.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "services/vip/SubscriptionView.h"
#include "ui/popups/Popup.h"
#include "ui/vip/VIPConfig.h"

class VipRewardPopup : public Popup, public IDataProvider {
public:
    Engine::Ref<Engine::Transform> claimLocator;
    Engine::Ref<Vesk::SubscriptionView> subscriptionView;
    Vesk::SecuredDouble DailyGold;
    DataChangedEvent OnDataChangedEvent;

    bool HasWeeklyReward() const;
    bool HasDailyReward() const;
    // The style the next weekly claim gives, or null.
    const VIPConfig::Style* WeeklyStyle() const;
    // The sprite of that style in the current world, empty without one.
    std::string WeeklyStyleIcon() const;
    std::int32_t DailyGems() const;
    Vesk::SecuredDouble DailyGoldValue() const { return DailyGold; }
    bool EnableWeekly() const { return HasWeeklyReward(); }
    bool EnableDaily() const { return HasDailyReward() && !HasWeeklyReward(); }
    bool NoMoreReward() const { return !HasDailyReward() && !HasWeeklyReward(); }

    void ClaimDaily();
    void ClaimWeekly();
    void TriggerChange(std::int32_t mask) { OnDataChangedEvent.Invoke(this, mask, GetData()); }
    void OnNewReward() { TriggerChange(-1); }

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(VipRewardPopup); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;

private:
    void AfterClaim();
};
