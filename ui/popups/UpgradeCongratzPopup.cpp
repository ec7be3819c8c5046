/*
 * Unpacks the congratulation data, shows it through bindings and pays the bonus when the popup is
 * dismissed. OnBeginShow resets the state of an earlier opening, fills in what the list supplies
 * and then notifies the bindings. bonusMult carries the payout state: 1 on opening, 3 after a
 * completed video, 0 once Grant has paid. The snapshot sprite lives in a registry under one shared
 * name, so ReleaseSnapshot has to run on dismissal and on destruction.
 */
#include "ui/popups/UpgradeCongratzPopup.h"

#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "ui/popups/PopupFlights.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(UpgradeCongratzPopup) {
    reflect.Base<Popup>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(Desc);
    ENGINE_PROPERTY(AspectName);
    ENGINE_PROPERTY(BonusString);
    ENGINE_PROPERTY(TripleBonusString);
    ENGINE_PROPERTY(CaptureSpriteName);
    ENGINE_METHOD(OnVideoButtonPressed);
}

namespace {

// The world whose aspects include this one; the current world when none does.
Vesk::World* WorldOf(const ::Aspect* aspect) {
    if (Universe* universe = Universe::Instance()) {
        for (const auto& ref : universe->allWorlds) {
            Vesk::World* world = ref.Get();
            if (!world) continue;
            for (::Aspect* owned : world->Aspects()) {
                if (owned && owned == aspect) return world;
            }
        }
    }
    // A null aspect matches no world and ends up here too.
    return Vesk::World::Current();
}

}  // namespace

Engine::Any UpgradeCongratzPopup::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& UpgradeCongratzPopup::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

std::string UpgradeCongratzPopup::AspectName() const {
    const ::Aspect* a = aspect.Get();
    return a ? a->DisplayName() : std::string();
}

void UpgradeCongratzPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    ReleaseSnapshot();
    aspect = Engine::Ref<::Aspect>();
    bonus = Vesk::SecuredDouble(0.0);
    // Entries are read by position and type; a missing or mistyped one leaves the default set
    // above, so a short list still opens the popup.
    if (const auto* list = data.TryGet<std::vector<Engine::Any>>()) {
        if (list->size() > 0) {
            if (const auto* raw = (*list)[0].TryGet<::Aspect*>()) {
                aspect = Engine::Ref<::Aspect>(*raw);
            } else if (const auto* ref = (*list)[0].TryGet<Engine::Ref<::Aspect>>()) {
                aspect = *ref;
            }
        }
        if (list->size() > 1) {
            if (const auto* amount = (*list)[1].TryGet<Vesk::SecuredDouble>()) bonus = *amount;
        }
        if (list->size() > 2) {
            if (const auto* tex = (*list)[2].TryGet<std::shared_ptr<Engine::Texture2D>>()) capturedTex = *tex;
        }
    }
    if (capturedTex) {
        const Engine::Rect whole(0.0f, 0.0f, static_cast<float>(capturedTex->width()), static_cast<float>(capturedTex->height()));
        captureSprite = Engine::UI::Sprite::Create(capturedTex, whole, Engine::Vector2(0.5f, 0.5f), 100.0f);
        // Registered before the change event below, so that an image bound to the sprite's name
        // can find it.
        Engine::UI::Sprite::Register(SnapshotSpriteName, captureSprite);
    }
    desc = aspect ? aspect->UpgradeCongratzString() : std::string();
    bonusMult = 1;
    videoing = false;
    OnDataChangedEvent.Invoke(this, 1, GetData());
}

void UpgradeCongratzPopup::OnDismissed() {
    Popup::OnDismissed();
    // Pays while the aspect and bonus are still those of this opening; the interstitial comes
    // after the payout and the cleanup.
    Grant();
    ReleaseSnapshot();
    Mediation::TriggerInterstitialEvent();
}

void UpgradeCongratzPopup::OnDestroy() { ReleaseSnapshot(); }

void UpgradeCongratzPopup::Grant() {
    if (bonusMult <= 0) return;
    const Vesk::SecuredDouble amount(bonus.Value() * static_cast<double>(bonusMult));
    // Zero marks the bonus as paid. With a bonus of 200 and a multiplier of 3, 600 is paid once
    // and a second call returns at the top.
    bonusMult = 0;
    if (Vesk::World* world = WorldOf(aspect.Get())) world->AddGold(amount);
    PopupFlights::Cash(*this, amount, 40, 400.0f, true);
}

void UpgradeCongratzPopup::ReleaseSnapshot() {
    if (captureSprite) {
        // Another popup may have registered its own sprite under the name since, so the entry is
        // removed just when it is still ours.
        if (Engine::UI::Sprite::Find(SnapshotSpriteName) == captureSprite) Engine::UI::Sprite::Unregister(SnapshotSpriteName);
        captureSprite.reset();
    }
    capturedTex.reset();
}

void UpgradeCongratzPopup::OnVideoButtonPressed() {
    if (videoing) return;
    // Set before the request, so a second press is ignored while a video is pending; the failure
    // callbacks clear it for another try.
    videoing = true;
    Analytics::OnVideoAttempt(Mediation::RewardType::Evolve);
    Engine::Ref<UpgradeCongratzPopup> self(this);
    auto clear = [self] {
        if (UpgradeCongratzPopup* popup = self.Get()) popup->videoing = false;
    };
    Mediation::ShowRewardedVideoIfAvailable(
        Mediation::RewardType::Evolve,
        [self] {
            UpgradeCongratzPopup* popup = self.Get();
            if (!popup) return;
            // Has to precede Dismiss: if the dismissal finished at once, Grant would still see 1
            // and pay the single bonus.
            popup->bonusMult = 3;
            popup->Dismiss();
            popup->videoing = false;
        },
        clear, clear);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

// The order here is the contract with OnBeginShow: aspect, bonus, texture.
std::vector<Engine::Any> UpgradeCongratzPopup::MakeData(::Aspect* target, Vesk::SecuredDouble reward,
                                                        std::shared_ptr<Engine::Texture2D> texture) {
    return {Engine::Any(target), Engine::Any(reward), Engine::Any(std::move(texture))};
}
