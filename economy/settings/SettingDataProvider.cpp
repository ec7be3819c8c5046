#include "economy/settings/SettingDataProvider.h"

#include "economy/settings/Settings.h"
#include "platform/runtime/Reflection.h"

// The settings are registered here, next to the only code that exposes them by name.
ENGINE_REFLECT(Vesk::Settings) {
    using S = Vesk::Settings;
    reflect.Property("MusicEnabled", &S::MusicEnabled, &S::SetMusicEnabled);
    reflect.Property("SfxEnabled", &S::SfxEnabled, &S::SetSfxEnabled);
    reflect.Property("VibrateEnabled", &S::VibrateEnabled, &S::SetVibrateEnabled);
    reflect.Property("NotificationEnabled", &S::NotificationEnabled, &S::SetNotificationEnabled);
    reflect.Property("MusicVolume", &S::MusicVolume, &S::SetMusicVolume);
    reflect.Property("SfxVolume", &S::SfxVolume, &S::SetSfxVolume);
    reflect.Property("LaunchCount", &S::LaunchCount, &S::SetLaunchCount);
    reflect.Property("CurrentVersion", &S::CurrentVersion, &S::SetCurrentVersion);
    reflect.Property("GameUpdated", &S::GameUpdated);
    reflect.Property("VersionString", &S::VersionString);
    reflect.Property("IsFreeSpin", &S::IsFreeSpin, &S::SetIsFreeSpin);
    reflect.Property("VipTodayReminded", &S::VipTodayReminded, &S::SetVipTodayReminded);
    reflect.Property("Taps", &S::Taps, &S::SetTaps);
}

ENGINE_REFLECT(SettingDataProvider) { reflect.Base<StaticDataProvider>(); }

std::optional<std::type_index> SettingDataProvider::GetDataType() { return typeid(Vesk::Settings); }
