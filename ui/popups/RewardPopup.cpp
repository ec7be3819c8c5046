/*
 * Carries a reward from Show() into the popup as a boxed RewardData, then displays it and, if
 * asked, grants it. OnBeginShow stores the data, notifies the bound views and runs BonusEffect,
 * which pays the world and prepares the flight. The flight waits in the effect member until the
 * dismissal, or a further showing, releases it.
 */
#include "ui/popups/RewardPopup.h"

#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "economy/time/TimeUtils.h"
#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Reflection.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/PopupFlights.h"

ENGINE_REFLECT(RewardPopup) {
    reflect.Base<Popup>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(ShowGoldContainer);
    ENGINE_PROPERTY(ShowDiamondContainer);
    ENGINE_PROPERTY(ShowMoneyBoostContainer);
    ENGINE_PROPERTY(DurationString);
    ENGINE_PROPERTY(ValueString);
}

RewardPopup* RewardPopup::Show(RewardType type, Vesk::SecuredDouble value, Vesk::SecuredDouble duration,
                               Engine::MediaRef icon, bool autoAdd) {
    RewardData d;
    d.type = type;
    d.value = value;
    d.duration = duration;
    d.icon = std::move(icon);
    d.autoAdd = autoAdd;
    PopupController* controller = PopupController::Instance();
    // Without a controller no popup opens, and since the grant is made while showing, autoAdd adds
    // nothing either.
    if (!controller) return nullptr;
    return controller->Show<RewardPopup>(true, Engine::Any(d), false, true);
}

Engine::Any RewardPopup::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& RewardPopup::BindingFilters() const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::string> filters{"default", "progress", "upgrade"};
    return filters;
}

std::string RewardPopup::DurationString() const { return TimeUtils::FormatTimeSpan(data.duration.Value()); }

std::string RewardPopup::ValueString() const { return data.value.ToString(); }

void RewardPopup::OnBeginShow(const Engine::Any& shown, bool animated) {
    Popup::OnBeginShow(shown, animated);
    // Releases a flight still held from an earlier showing before BonusEffect overwrites the
    // member; otherwise that flight would never be played.
    PlayHeldEffect();
    if (const auto* given = shown.TryGet<RewardData>()) {
        data = *given;
    } else {
        // A payload of another type must not leave the previous reward in place. The default has
        // autoAdd off, so nothing is granted.
        data = RewardData();
    }
    // Only a gold reward with an icon of its own replaces the sprite; otherwise the image keeps
    // the one it has.
    if (data.type == RewardType::Gold && data.icon) {
        if (Engine::UI::Image* image = goldIcon.Get()) image->SetSprite(data.icon.name);
    }
    // Must follow the assignment of data, because the bound properties read their values from it.
    OnDataChangedEvent.Invoke(this, 1, GetData());
    BonusEffect();
}

void RewardPopup::OnBeginDismiss(bool animated, float duration) {
    Popup::OnBeginDismiss(animated, duration);
    PlayHeldEffect();
}

void RewardPopup::BonusEffect() {
    Vesk::World* world = Vesk::World::Current();
    switch (data.type) {
        case RewardType::Gold:
            if (data.autoAdd && world) world->AddGold(data.value);
            // Prepared whatever autoAdd says, so a popup that only displays a reward sends its
            // coins too.
            effect = PopupFlights::HeldCash(*this, data.value, 20, 300.0f, true);
            break;
        case RewardType::Diamond:
            if (data.autoAdd && world) world->AddDiamond(data.value);
            effect = PopupFlights::HeldGems(*this, data.value, 20, 300.0f, true);
            break;
        case RewardType::MoneyBoost: {
            // A boost has no flight, and without autoAdd there is nothing left to do: whoever
            // opened the popup has seen to the extension.
            if (!data.autoAdd || !world) break;
            Vesk::PowerUpManager* powerUps = world->PowerUpManager();
            Vesk::PowerUp* gold = powerUps ? powerUps->goldPowerUp.Get() : nullptr;
            if (!gold) {
                Logger::Error("RewardPopup", "No gold power-up in the current world for a money boost");
                break;
            }
            gold->ExtendDuration(data.duration);
            break;
        }
    }
}

void RewardPopup::PlayHeldEffect() {
    // Every dismissal road (close, back key, another popup closing this one, closing them all)
    // plays the held flight once, so the header never stays short by an amount left in flight.
    Engine::Tween::Sequence held = effect;
    // Emptied before playing, so a second call, such as a dismissal after a new showing, finds no
    // active sequence and does nothing.
    effect = Engine::Tween::Sequence();
    if (held.IsActive()) held.Play();
}
