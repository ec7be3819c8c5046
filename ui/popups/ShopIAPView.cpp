/*
 * Drives the shop's item views: a shared base grants an item's reward, and the derived views
 * decide how it is paid for. The booster view charges diamonds and the free view plays a rewarded
 * video, and both then call GiveReward(). The product view only passes its product id on to its
 * parts. Texts and states are computed from the item on demand, so the views need a rebind when
 * the diamond balance changes.
 */
#include "ui/popups/ShopIAPView.h"

#include <cmath>

#include "economy/items/PowerUp.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/localization/T.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "services/analytics/Analytics.h"
#include "ui/popups/RewardPopup.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(ShopIAPView) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_METHOD(BindInit);
    ENGINE_METHOD(BindDynamic);
    ENGINE_METHOD(BindAll);
}

ENGINE_REFLECT(ShopIAPProductView) {
    reflect.Base<ShopIAPView>();
    ENGINE_FIELD(productID);
    ENGINE_METHOD(BindInitData);
}

ENGINE_REFLECT(ShopIAPBoosterView) {
    reflect.Base<ShopIAPView>();
    ENGINE_PROPERTY(Cost);
    ENGINE_PROPERTY(Affordable);
    ENGINE_PROPERTY(IsCash);
    ENGINE_PROPERTY(Desc);
    ENGINE_PROPERTY(TimeTravelString);
    ENGINE_METHOD(OnBuyPressed);
}

ENGINE_REFLECT(ShopIAPFreeView) {
    reflect.Base<ShopIAPView>();
    ENGINE_PROPERTY(RewardInGem);
    ENGINE_PROPERTY(VideoType);
    ENGINE_PROPERTY(Desc);
    ENGINE_METHOD(OnVideoPressed);
}

namespace {

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

// The sound manager has no purchase clip yet: the button click stands for it.
void PurchaseSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace

// ---- ShopIAPView

const std::vector<std::string>& ShopIAPView::BindingFilters() const {
    static const std::vector<std::string> filters{"init", "dynamic"};
    return filters;
}

Engine::Any ShopIAPView::GetData() { return BindableObjects::Box(this); }

// Null when there is no item or the item names no power-up; callers must test the result.
Vesk::PowerUp* ShopIAPView::BoostPowerUp() const {
    const IAPItem* item = iapItem.Get();
    return item ? item->moneyBoostPowerup.Value() : nullptr;
}

// Gold and diamonds are granted by the popup itself through autoAdd, so adding them here as well
// would pay twice. False means that the item or its boost power-up is missing.
bool ShopIAPView::GiveReward() {
    const IAPItem* item = iapItem.Get();
    const Vesk::SecuredDouble none(0.0);
    if (!item) return false;
    switch (item->type) {
        case IAPItem::Type::Diamond:
            RewardPopup::Show(RewardType::Diamond, item->diamondValue, none, {}, true);
            return true;
        case IAPItem::Type::TimeTravel:
            RewardPopup::Show(RewardType::Gold, item->TimeTravelGold(), none, {}, true);
            return true;
        case IAPItem::Type::Cash:
            RewardPopup::Show(RewardType::Gold, item->cashValue, none, {}, true);
            return true;
        case IAPItem::Type::MoneyBoost: {
            Vesk::PowerUp* powerUp = BoostPowerUp();
            if (!powerUp) return false;
            const Vesk::SecuredDouble duration(static_cast<double>(item->moneyBoostDuration));
            // Extends the power-up that the item names, while the popup's own grant would go to
            // the current world's gold power-up. That is why the popup is opened with autoAdd off.
            powerUp->ExtendDuration(duration);
            RewardPopup::Show(RewardType::MoneyBoost, powerUp->factor, duration, {}, false);
            return true;
        }
        case IAPItem::Type::None:
            break;
    }
    RewardPopup::Show(RewardType::Gold, none, none, {}, true);
    return true;
}

// ---- ShopIAPProductView

const std::vector<std::string>& ShopIAPProductView::BindingFilters() const {
    static const std::vector<std::string> filters{"init"};
    return filters;
}

// Both parts get the same id, so the text shown and the product bought belong together. Either
// part may be absent.
void ShopIAPProductView::Awake() {
    if (ProductDataProvider* data = productData.Get()) data->SetProductId(productID);
    if (ProductButton* button = productButton.Get()) button->SetProductId(productID);
}

// ---- ShopIAPBoosterView

Vesk::SecuredDouble ShopIAPBoosterView::Cost() const {
    const IAPItem* item = iapItem.Get();
    return item ? item->diamondCost : Vesk::SecuredDouble(0.0);
}

// True also guarantees that the item and the universe exist, which OnBuyPressed relies on when it
// uses both without a test.
bool ShopIAPBoosterView::Affordable() const {
    const Universe* universe = Universe::Instance();
    return universe && iapItem && universe->Diamond() >= Cost();
}

bool ShopIAPBoosterView::IsCash() const { return iapItem && iapItem->type == IAPItem::Type::TimeTravel; }

// Picks the largest unit that reaches 1 and keeps the fraction. In the long form 5400 seconds
// gives "Common/X hours" with 1.5, 3600 gives "Common/1 hour", and 90 gives "Common/X mins" with
// 1.5. The short form has one key per unit, so 5400 gives "Common/Xh".
ShopIAPBoosterView::Duration ShopIAPBoosterView::DurationKey(double seconds, bool longForm) {
    const double hours = seconds / 3600.0;
    const double minutes = seconds / 60.0;
    if (hours >= 1.0) {
        return {longForm ? (hours > 1.0 ? "Common/X hours" : "Common/1 hour") : "Common/Xh", static_cast<float>(hours)};
    }
    if (minutes >= 1.0) {
        return {longForm ? (minutes > 1.0 ? "Common/X mins" : "Common/1 min") : "Common/Xm", static_cast<float>(minutes)};
    }
    return {longForm ? (seconds > 1.0 ? "Common/X secs" : "Common/1 sec") : "Common/Xs", static_cast<float>(seconds)};
}

std::string ShopIAPBoosterView::DurationText(double seconds, bool longForm) {
    const Duration d = DurationKey(seconds, longForm);
    // A missing translation falls back to the key, which then serves as the format text.
    return Engine::Format(T::_(d.key).value_or(d.key), d.value);
}

std::string ShopIAPBoosterView::Desc() const {
    const IAPItem* item = iapItem.Get();
    if (!item) return {};
    if (item->type == IAPItem::Type::TimeTravel) {
        const std::string format = T::_("Shop/X of production").value_or("Shop/X of production");
        // Formats twice: the duration becomes a text first, and that text fills the production
        // phrase. For 7200 seconds the inner text comes from "Common/X hours" with 2.
        return Engine::Format(format, DurationText(item->timeTravelValue, true));
    }
    return DurationText(item->moneyBoostDuration, true);
}

std::string ShopIAPBoosterView::TimeTravelString() const {
    const IAPItem* item = iapItem.Get();
    return item ? DurationText(item->timeTravelValue, false) : std::string();
}

void ShopIAPBoosterView::OnEnable() {
    // Removing first keeps a repeated enable from registering twice. The lambda handed over is
    // empty, since the owner and the name "DiamondChanged" identify the handler; both must match
    // the registration below.
    Vesk::EventDispatcher::Instance().RemoveListener(Vesk::EventType::DiamondChanged,
                                                     Vesk::EventDispatcher::Handler(this, "DiamondChanged", [](Vesk::EventType, const Engine::Any&) {}));
    Vesk::EventDispatcher::Instance().AddListener(
        Vesk::EventType::DiamondChanged,
        Vesk::EventDispatcher::Handler(this, "DiamondChanged", [this](Vesk::EventType, const Engine::Any&) { BindDynamic(); }));
    // Changes of the balance while the view was disabled went unheard, so everything is bound
    // afresh.
    BindAll();
}

void ShopIAPBoosterView::OnDisable() {
    Vesk::EventDispatcher::Instance().RemoveListener(Vesk::EventType::DiamondChanged,
                                                     Vesk::EventDispatcher::Handler(this, "DiamondChanged", [](Vesk::EventType, const Engine::Any&) {}));
}

// The click answers every press, even one that buys nothing. All the checks come before the
// diamonds are taken, because nothing after that point gives them back.
void ShopIAPBoosterView::OnBuyPressed() {
    ButtonSound();
    if (!Affordable()) return;
    const IAPItem* item = iapItem.Get();
    // A boost without its power-up could not be given: keep the diamonds.
    if (item->type == IAPItem::Type::MoneyBoost && !BoostPowerUp()) return;
    Universe* universe = Universe::Instance();
    // Affordable() has ensured that the balance covers the cost, so it cannot drop below zero: 20
    // diamonds against a cost of 20 leave 0.
    universe->SetDiamond(universe->Diamond() - Cost());
    GiveReward();
    PurchaseSound();
}

// ---- ShopIAPFreeView

bool ShopIAPFreeView::RewardInGem() const { return iapItem && iapItem->type == IAPItem::Type::Diamond; }

// Uses the same test as Desc(), so the reason given for the video agrees with the reward shown.
// Everything but diamonds counts as gold.
Mediation::RewardType ShopIAPFreeView::VideoType() const {
    return RewardInGem() ? Mediation::RewardType::ShopDiamond : Mediation::RewardType::ShopGold;
}

std::string ShopIAPFreeView::Desc() const {
    const IAPItem* item = iapItem.Get();
    if (!item) return {};
    return RewardInGem() ? item->diamondValue.ToString() : item->TimeTravelGold().ToString();
}

void ShopIAPFreeView::OnVideoPressed() {
    if (!videoing) {
        // Set before the request: if a callback ran at once, setting the flag afterwards would
        // leave it on for good. The callbacks reach it without capturing a view, so it is shared,
        // and one pending video holds back the other free views too.
        videoing = true;
        const Mediation::RewardType type = VideoType();
        Analytics::OnVideoAttempt(type);
        // The callback may run long after the press, so it holds a Ref and tests it instead of
        // relying on a raw pointer to the view.
        Engine::Ref<ShopIAPFreeView> self(this);
        Mediation::ShowRewardedVideoIfAvailable(
            type,
            [self] {
                // Cleared before the view is tested, so the flag is released even when the view is
                // gone.
                videoing = false;
                if (ShopIAPFreeView* view = self.Get()) {
                    view->GiveReward();
                    PurchaseSound();
                }
            },
            [] { videoing = false; }, [] { videoing = false; });
    }
    ButtonSound();
}
