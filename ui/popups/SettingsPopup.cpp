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
    reflect.Property("SfxEnabled", &SettingsPopup::SfxEnabled);
    reflect.Property("MusicEnabled", &SettingsPopup::MusicEnabled);
    reflect.Property("VibrateEnabled", &SettingsPopup::VibrateEnabled);
    reflect.Property("Version", &SettingsPopup::Version);
    reflect.Property("ShowPrivacySettings", &SettingsPopup::ShowPrivacySettings);
    reflect.Property("ShowDataSettings", &SettingsPopup::ShowDataSettings);
    reflect.Method("ToggleSfx", &SettingsPopup::ToggleSfx);
    reflect.Method("ToggleMusic", &SettingsPopup::ToggleMusic);
    reflect.Method("ToggleVibrate", &SettingsPopup::ToggleVibrate);
    reflect.Method("PlayBtnSound", &SettingsPopup::PlayBtnSound);
    reflect.Method("ShowGameInfoPopup", &SettingsPopup::ShowGameInfoPopup);
    reflect.Method("PrivacySettings", &SettingsPopup::PrivacySettings);
    reflect.Method("DataSettings", &SettingsPopup::DataSettings);
}

const std::vector<std::string>& SettingsPopup::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

Engine::Any SettingsPopup::GetData() { return BindableObjects::Box(this); }

bool SettingsPopup::SfxEnabled() const { return Vesk::Settings::SfxEnabled(); }
bool SettingsPopup::MusicEnabled() const { return Vesk::Settings::MusicEnabled(); }
bool SettingsPopup::VibrateEnabled() const { return Vesk::Settings::VibrateEnabled(); }

std::string SettingsPopup::Version() const {
    return Engine::Format("{0}-{1}{2}", Vesk::Utils::GetAppVersionName(), Vesk::Utils::GetAppVersionCode(), std::string());
}

void SettingsPopup::BindAll() { OnDataChangedEvent.Invoke(this, -1, GetData()); }

void SettingsPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    BindAll();
}

void SettingsPopup::ToggleSfx() {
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
        popups->Show<GameInfoPopup>(true, Engine::Any(), false, true);
    }
}

void SettingsPopup::PrivacySettings() { Engine::Sdk::PublisherSdk::OpenPrivacyPage(); }

void SettingsPopup::DataSettings() { Engine::Sdk::PublisherSdk::RequestTrackingAuthorization([](Engine::Sdk::TrackingStatus) {}); }
