/*
 * Shows and flips the player's switches without keeping a copy of them: the getters read Settings
 * each time, and the toggles write there. After a write, BindAll tells the bound views to read
 * again, and the sound manager is brought into line where the switch concerns it. The remaining
 * buttons open the game information or call the publisher SDK.
 */
#include "ui/popups/SettingsPopup.h"

#include "economy/settings/Settings.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/bridge/Utils.h"
#include "ui/popups/GameInfoPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(SettingsPopup) {
    reflect.Base<Popup>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(SfxEnabled);
    ENGINE_PROPERTY(MusicEnabled);
    ENGINE_PROPERTY(VibrateEnabled);
    ENGINE_PROPERTY(Version);
    ENGINE_PROPERTY(ShowPrivacySettings);
    ENGINE_PROPERTY(ShowDataSettings);
    ENGINE_METHOD(ToggleSfx);
    ENGINE_METHOD(ToggleMusic);
    ENGINE_METHOD(ToggleVibrate);
    ENGINE_METHOD(PlayBtnSound);
    ENGINE_METHOD(ShowGameInfoPopup);
    ENGINE_METHOD(PrivacySettings);
    ENGINE_METHOD(DataSettings);
}

const std::vector<std::string>& SettingsPopup::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

Engine::Any SettingsPopup::GetData() { return BindableObjects::Box(this); }

// These three read through to Settings, so a bound view sees the new value as soon as it is told
// to refresh.
bool SettingsPopup::SfxEnabled() const { return Vesk::Settings::SfxEnabled(); }
bool SettingsPopup::MusicEnabled() const { return Vesk::Settings::MusicEnabled(); }
bool SettingsPopup::VibrateEnabled() const { return Vesk::Settings::VibrateEnabled(); }

std::string SettingsPopup::Version() const {
    return Engine::Format("{0}-{1}{2}", Vesk::Utils::GetAppVersionName(), Vesk::Utils::GetAppVersionCode(), std::string());
}

// Has to run after any change to a setting: the views learn of it through this event alone, as the
// getters raise none.
void SettingsPopup::BindAll() { OnDataChangedEvent.Invoke(this, -1, GetData()); }

void SettingsPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    // Refreshes on every opening, so the views start from the stored switches.
    BindAll();
}

void SettingsPopup::ToggleSfx() {
    // Written first, because both calls below work from the stored value: the views read it again
    // and the sound manager applies it.
    Vesk::Settings::SetSfxEnabled(!Vesk::Settings::SfxEnabled());
    BindAll();
    ApplySwitches();
}

void SettingsPopup::ToggleMusic() {
    Vesk::Settings::SetMusicEnabled(!Vesk::Settings::MusicEnabled());
    BindAll();
    ApplySwitches();
}

void SettingsPopup::ApplySwitches() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->ToggleOnOff();
        sound->PlayButtonSound();
    }
}

// Vibration does not concern the sound manager's own switches, so a plain click replaces
// ApplySwitches().
void SettingsPopup::ToggleVibrate() {
    Vesk::Settings::SetVibrateEnabled(!Vesk::Settings::VibrateEnabled());
    BindAll();
    PlayBtnSound();
}

void SettingsPopup::PlayBtnSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

void SettingsPopup::ShowGameInfoPopup() {
    if (PopupController* popups = PopupController::Instance()) {
        // The false third argument lays the popup over this one, where SettingsButton passes true
        // to close what is open.
        popups->Show<GameInfoPopup>(true, Engine::Any(), false, true);
    }
}

void SettingsPopup::PrivacySettings() { Engine::Sdk::PublisherSdk::OpenPrivacyPage(); }

// The answer is ignored: nothing in this popup depends on the tracking status.
void SettingsPopup::DataSettings() { Engine::Sdk::PublisherSdk::RequestTrackingAuthorization([](Engine::Sdk::TrackingStatus) {}); }
