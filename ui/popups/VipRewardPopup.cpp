/*
 * Shows a subscriber's waiting rewards to bound views and pays them out. The getters read
 * SubscriptionView and VIPConfig afresh on each call, while the daily gold is fixed in
 * OnBeginShow. Both claim methods first consume the reward through the view, grant it only if that
 * succeeds, and end in AfterClaim, which either closes the popup or makes the bindings read
 * everything again. The weekly reward goes first: EnableDaily stays false while a weekly one is
 * pending.
 */
#include "ui/popups/VipRewardPopup.h"

#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"
#include "services/analytics/Analytics.h"
#include "services/vip/SubscriptionHandler.h"
#include "ui/main/CommonUI.h"
#include "ui/popups/ShopPopupContentCustomize.h"
#include "services/executors/Executor.h"
#include "ui/vip/VIPConfig.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(VipRewardPopup) {
    reflect.Base<Popup>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(HasWeeklyReward);
    ENGINE_PROPERTY(HasDailyReward);
    ENGINE_PROPERTY(WeeklyStyleIcon);
    ENGINE_PROPERTY(DailyGems);
    // Registered by hand because the bound name DailyGold already belongs to the field, so its
    // getter has to be called DailyGoldValue.
    reflect.Property("DailyGold", &VipRewardPopup::DailyGoldValue);
    ENGINE_PROPERTY(EnableWeekly);
    ENGINE_PROPERTY(EnableDaily);
    ENGINE_PROPERTY(NoMoreReward);
    ENGINE_METHOD(ClaimDaily);
    ENGINE_METHOD(ClaimWeekly);
    ENGINE_METHOD(OnNewReward);
}

namespace {

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

// Where the claimed rewards fly from: the claim locator, else the popup itself.
Engine::Vector3 ClaimPosition(const VipRewardPopup& popup) {
    if (const Engine::Transform* locator = popup.claimLocator.Get()) return locator->position();
    return popup.transform()->position();
}

// The style's clothes, then its hairs, become the avatar's.
void Wear(const VIPConfig::Style& style) {
    // Null entries in a style are skipped. An item is marked as bought before it is selected.
    auto wear = [](Customization* item) {
        if (!item) return;
        item->SetIsBought(true);
        item->Select();
    };
    for (const auto& clothes : style.clothes) wear(clothes.Get());
    for (const auto& hair : style.hairs) wear(hair.Get());
}

}  // namespace

const std::vector<std::string>& VipRewardPopup::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

Engine::Any VipRewardPopup::GetData() { return BindableObjects::Box(this); }

// Without a view this reads as no reward, as does HasDailyReward, so NoMoreReward is then true and
// the next AfterClaim closes the popup.
bool VipRewardPopup::HasWeeklyReward() const {
    const Vesk::SubscriptionView* view = subscriptionView.Get();
    return view && view->HasWeeklyReward();
}

bool VipRewardPopup::HasDailyReward() const {
    const Vesk::SubscriptionView* view = subscriptionView.Get();
    return view && view->HasDailyReward();
}

// Null both when the configuration is not loaded and when it has no next style; callers treat the
// two alike.
const VIPConfig::Style* VipRewardPopup::WeeklyStyle() const {
    const VIPConfig* config = VIPConfig::Instance();
    return config ? config->NextStyleToReceive() : nullptr;
}

std::string VipRewardPopup::WeeklyStyleIcon() const {
    const VIPConfig::Style* style = WeeklyStyle();
    return style ? style->CurrentIcon().name : std::string();
}

std::int32_t VipRewardPopup::DailyGems() const {
    const VIPConfig* config = VIPConfig::Instance();
    return config ? config->DailyGems() : 0;
}

void VipRewardPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayPopupSound();
    const VIPConfig* config = VIPConfig::Instance();
    // Fixed here so that ClaimDaily pays the same figure even if the income changes while the
    // popup is open. Without a configuration it is 0.
    DailyGold = config ? config->DailyIncome() : Vesk::SecuredDouble(0.0);
    // DailyGold must be set before this, because handlers read it during the call. A mask of -1
    // has all bits set.
    TriggerChange(-1);
}

void VipRewardPopup::ClaimDaily() {
    ButtonSound();
    Vesk::SubscriptionView* view = subscriptionView.Get();
    // Consuming the reward is the gate for everything below: if it fails, nothing is paid, no
    // effect is started, and only AfterClaim runs.
    if (view && view->ConsumeDailyReward()) {
        const std::int32_t gems = DailyGems();
        // Copied to a local, so the delayed effect below carries its own value and needs no access
        // to the popup.
        const Vesk::SecuredDouble gold = DailyGold;
        const Engine::Vector3 from = ClaimPosition(*this);
        CommonUI* effects = CommonUI::Current();
        if (Universe* universe = Universe::Instance()) universe->SetDiamond(universe->Diamond() + Vesk::SecuredDouble(gems));
        if (effects) effects->SpawnFlyingGem(Vesk::SecuredDouble(gems), gems, from, 250.0f, false, true);
        // What the popup showed, not today's income: the player claims the figure on the screen.
        if (Vesk::World* world = Vesk::World::Current()) world->AddGold(gold);
        // The balances are already changed at this point, so a missing executor or CommonUI costs
        // only the animation.
        Executor* executor = Executor::Instance();
        if (effects && executor) {
            // The coins follow the gems; the popup may be closed by then, so they hold the effects.
            const Engine::Ref<CommonUI> held(effects);
            // Runs 0.35 s later, when the CommonUI may be gone too, so the reference is resolved
            // again inside the call. The start position was also taken while the popup was still
            // there.
            executor->Delay(0.35f, [held, gold, from] {
                if (CommonUI* live = held.Get()) live->SpawnFlyingCash(gold, 30, from, 400.0f, false, true);
            });
        }
        if (Vesk::SubscriptionHandler* handler = Vesk::SubscriptionView::Handler()) {
            Analytics::OnReceivedDailyReward(handler->DailyCounter().RewardedCount());
        }
    }
    AfterClaim();
}

void VipRewardPopup::ClaimWeekly() {
    ButtonSound();
    Vesk::SubscriptionView* view = subscriptionView.Get();
    // Read before the counter moves on: the claim gives the style the popup showed.
    const VIPConfig::Style* style = WeeklyStyle();
    if (view && view->ConsumeWeeklyReward()) {
        // Without a style the reward is still consumed and saved, but the avatar keeps its
        // clothes.
        if (style) Wear(*style);
        ShopPopupContentCustomize::VipItemsDirty = true;
        // Saved after Wear, so that the save comes when the items are already bought and selected.
        if (Universe* universe = Universe::Instance()) universe->Save(true, nullptr);
        if (Vesk::SubscriptionHandler* handler = Vesk::SubscriptionView::Handler()) {
            Analytics::OnReceivedWeeklyReward(handler->WeeklyCounter().RewardedCount());
        }
    }
    AfterClaim();
}

void VipRewardPopup::AfterClaim() {
    // Asked after the claim has consumed its reward. For example, with both rewards pending,
    // ClaimWeekly leaves the daily one, so the popup stays and EnableDaily turns true.
    if (NoMoreReward()) {
        Dismiss(false, 0.2f);
    } else {
        TriggerChange(-1);
    }
}
