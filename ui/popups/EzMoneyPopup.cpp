/*
 * Offers a gold bonus in exchange for a rewarded video. OnBeginShow turns the income passed as
 * data into Bonus, and the video button requests the ad, whose success callback closes the popup
 * and pays that stored amount. The videoing flag spans the time from tap to callback, so one
 * request is pending at a time.
 */
#include "ui/popups/EzMoneyPopup.h"

#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "ui/popups/PopupFlights.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(EzMoneyPopup) {
    reflect.Base<Popup>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(BonusString);
    ENGINE_METHOD(OnVideoButtonPressed);
}

Engine::Any EzMoneyPopup::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& EzMoneyPopup::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

void EzMoneyPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    double value = 0.0;
    // Data of another type leaves the value at 0, and the offer falls back to the minimum.
    if (const auto* d = data.TryGet<double>()) value = *d;
    // With boostSeconds at 300, an income of 2.5 gives 750, while 0.2 gives 60 and is raised to
    // 100 below.
    Bonus = Vesk::SecuredDouble(value * static_cast<double>(boostSeconds)).Round();
    if (!(Bonus > Vesk::SecuredDouble(MinimumBonus))) Bonus = Vesk::SecuredDouble(MinimumBonus);
    videoing = false;
    OnDataChangedEvent.Invoke(this, -1, GetData());
}

void EzMoneyPopup::OnVideoButtonPressed() {
    if (videoing) return;
    // Set before the request, so a callback that runs at once can clear it without being
    // overwritten.
    videoing = true;
    Analytics::OnVideoAttempt(Mediation::RewardType::TimeTravel);
    // The callbacks hold a Ref instead of a raw pointer, because the popup may be destroyed before
    // the video ends.
    Engine::Ref<EzMoneyPopup> self(this);
    auto clear = [self] {
        if (EzMoneyPopup* popup = self.Get()) popup->videoing = false;
    };
    Mediation::ShowRewardedVideoIfAvailable(
        Mediation::RewardType::TimeTravel,
        [self] {
            EzMoneyPopup* popup = self.Get();
            if (!popup) return;
            popup->Dismiss();
            if (Vesk::World* world = Vesk::World::Current()) world->AddGold(popup->Bonus);
            PopupFlights::Cash(*popup, popup->Bonus, 40, 400.0f, false);
            popup->videoing = false;
        },
        clear, clear);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}
