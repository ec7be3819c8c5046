/*
 * Pays out the gold earned while the player was away. OnBeginShow copies the amount from the
 * popup's data into Bonus; closing pays it once, and a completed rewarded video pays it twice
 * over. Both routes dismiss the popup and then go through DoBonus, which credits the world and
 * starts the coin flight.
 */
#include "ui/popups/OfflineCashPopup.h"

#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Reflection.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "ui/popups/PopupFlights.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(OfflineCashPopup) {
    reflect.Base<Popup>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(BonusString);
    ENGINE_PROPERTY(DoubleBonusString);
    ENGINE_METHOD(Close);
    ENGINE_METHOD(OnVideoButtonPressed);
}

Vesk::SecuredDouble OfflineCashPopup::Amount() const {
    // Reads the popup's data directly, not the copy in Bonus; data of another type counts as 0.
    if (const auto* amount = Data().TryGet<Vesk::SecuredDouble>()) return *amount;
    return Vesk::SecuredDouble(0.0);
}

Engine::Any OfflineCashPopup::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& OfflineCashPopup::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

void OfflineCashPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    const auto* amount = data.TryGet<Vesk::SecuredDouble>();
    Bonus = amount ? *amount : Vesk::SecuredDouble(0.0);
    // Cleared on each opening, so a request left over from an earlier showing doesn't block the
    // button.
    videoing = false;
    OnDataChangedEvent.Invoke(this, -1, GetData());
}

void OfflineCashPopup::Close() {
    Dismiss();
    DoBonus(1);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

void OfflineCashPopup::DoBonus(int multi) {
    // For a bonus of 500, Close passes 1 and pays 500, while the video passes 2 and pays 1000.
    const Vesk::SecuredDouble amount = Bonus * Vesk::SecuredDouble(static_cast<double>(multi));
    // Without a current world no gold is added, but the coin flight still starts.
    if (Vesk::World* world = Vesk::World::Current()) world->AddGold(amount);
    PopupFlights::Cash(*this, amount, 40, 400.0f, true);
}

void OfflineCashPopup::OnVideoButtonPressed() {
    if (videoing) {
        Logger::Error<OfflineCashPopup>("Don't try to double tap!!!");
        return;
    }
    // Set before the request, so that a callback which runs at once has the last word on the flag.
    videoing = true;
    Analytics::OnVideoAttempt(Mediation::RewardType::Offline);
    Engine::Ref<OfflineCashPopup> self(this);
    // Passed for both remaining callbacks, it lets the player try again without closing the popup
    // or paying anything.
    auto clear = [self] {
        if (OfflineCashPopup* popup = self.Get()) popup->videoing = false;
    };
    Mediation::ShowRewardedVideoIfAvailable(
        Mediation::RewardType::Offline,
        [self] {
            OfflineCashPopup* popup = self.Get();
            if (!popup) return;
            popup->Dismiss();
            popup->DoBonus(2);
            popup->videoing = false;
        },
        clear, clear);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}
