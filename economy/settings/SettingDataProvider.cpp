/*
 * Registers the members of Vesk::Settings by name and gives that type to the binding layer through
 * SettingDataProvider. Each entry pairs a getter with its setter where there is one, so a bound
 * write runs the same code as a direct call.
 */
#include "economy/settings/SettingDataProvider.h"

#include "economy/settings/Settings.h"
#include "platform/runtime/Reflection.h"

// The settings are registered here, next to the only code that exposes them by name.
ENGINE_REFLECT(Vesk::Settings) {
    ENGINE_PROPERTY(MusicEnabled, SetMusicEnabled);
    ENGINE_PROPERTY(SfxEnabled, SetSfxEnabled);
    ENGINE_PROPERTY(VibrateEnabled, SetVibrateEnabled);
    ENGINE_PROPERTY(NotificationEnabled, SetNotificationEnabled);
    ENGINE_PROPERTY(MusicVolume, SetMusicVolume);
    ENGINE_PROPERTY(SfxVolume, SetSfxVolume);
    ENGINE_PROPERTY(LaunchCount, SetLaunchCount);
    ENGINE_PROPERTY(CurrentVersion, SetCurrentVersion);
    // This and VersionString are computed values; Settings has no setter for either.
    ENGINE_PROPERTY(GameUpdated);
    ENGINE_PROPERTY(VersionString);
    ENGINE_PROPERTY(IsFreeSpin, SetIsFreeSpin);
    ENGINE_PROPERTY(VipTodayReminded, SetVipTodayReminded);
    ENGINE_PROPERTY(Taps, SetTaps);
}

ENGINE_REFLECT(SettingDataProvider) { reflect.Base<StaticDataProvider>(); }

std::optional<std::type_index> SettingDataProvider::GetDataType() { return typeid(Vesk::Settings); }
