#include "ui/popups/VipRewardPopup.h"

#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"
#include "services/analytics/Analytics.h"
#include "services/vip/SubscriptionHandler.h"
#include "ui/popups/ShopPopupContentCustomize.h"
#include "ui/vip/VIPConfig.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(VipRewardPopup) {
    reflect.Base<Popup>();
    reflect.Implements<IDataProvider>();
    reflect.Property("HasWeeklyReward", &VipRewardPopup::HasWeeklyReward);
    reflect.Property("HasDailyReward", &VipRewardPopup::HasDailyReward);
    reflect.Property("DailyGems", &VipRewardPopup::DailyGems);
    reflect.Property("DailyGold", &VipRewardPopup::DailyGoldValue);
    reflect.Property("EnableWeekly", &VipRewardPopup::EnableWeekly);
    reflect.Property("EnableDaily", &VipRewardPopup::EnableDaily);
    reflect.Property("NoMoreReward", &VipRewardPopup::NoMoreReward);
    reflect.Method("ClaimDaily", &VipRewardPopup::ClaimDaily);
    reflect.Method("ClaimWeekly", &VipRewardPopup::ClaimWeekly);
    reflect.Method("OnNewReward", &VipRewardPopup::OnNewReward);
}

namespace {

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace

const std::vector<std::string>& VipRewardPopup::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

Engine::Any VipRewardPopup::GetData() { return BindableObjects::Box(this); }

bool VipRewardPopup::HasWeeklyReward() const {
    const Vesk::SubscriptionView* view = subscriptionView.Get();
    return view && view->HasWeeklyReward();
}

bool VipRewardPopup::HasDailyReward() const {
    const Vesk::SubscriptionView* view = subscriptionView.Get();
    return view && view->HasDailyReward();
}

std::int32_t VipRewardPopup::DailyGems() const {
    const VIPConfig* config = VIPConfig::Instance();
    return config ? config->DailyGems() : 0;
}

void VipRewardPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayPopupSound();
    const VIPConfig* config = VIPConfig::Instance();
    DailyGold = config ? config->DailyIncome() : Vesk::SecuredDouble(0.0);
    TriggerChange(-1);
}

void VipRewardPopup::ClaimDaily() {
    ButtonSound();
    Vesk::SubscriptionView* view = subscriptionView.Get();
    if (view && view->ConsumeDailyReward()) {
        const std::int32_t gems = DailyGems();
        if (Universe* universe = Universe::Instance()) universe->SetDiamond(universe->Diamond() + Vesk::SecuredDouble(gems));
        // What the popup showed, not today's income: the player claims the figure on the screen.
        if (Vesk::World* world = Vesk::World::Current()) world->AddGold(DailyGold);
        if (Vesk::SubscriptionHandler* handler = Vesk::SubscriptionView::Handler()) {
            Analytics::OnReceivedDailyReward(handler->DailyCounter().RewardedCount());
        }
    }
    AfterClaim();
}

void VipRewardPopup::ClaimWeekly() {
    ButtonSound();
    Vesk::SubscriptionView* view = subscriptionView.Get();
    if (view && view->ConsumeWeeklyReward()) {
        ShopPopupContentCustomize::VipItemsDirty = true;
        if (Universe* universe = Universe::Instance()) universe->Save(true, nullptr);
        if (Vesk::SubscriptionHandler* handler = Vesk::SubscriptionView::Handler()) {
            Analytics::OnReceivedWeeklyReward(handler->WeeklyCounter().RewardedCount());
        }
    }
    AfterClaim();
}

void VipRewardPopup::AfterClaim() {
    if (NoMoreReward()) {
        Dismiss(false, 0.2f);
    } else {
        TriggerChange(-1);
    }
}
