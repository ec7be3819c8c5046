#pragma once
// Configuration: the game mode of this installation (man world only, both worlds, or a
// character choice that selects one world), decided once on the first launch from the
// remote-configuration integer "FemaleCharacter" and kept in the preference store for good.
//
// Preferences (plain integers of the engine's store, read once and cached):
//   "_ab_game_mode_" (GameMode, default -1 = not decided), "_ab_selected_gender_"
//   (SelectedGender: 0 man, 1 woman, -1 not chosen; set by the character selection),
//   "_ab_interstitial_" (InterstitialInterval, default -1; nothing sets it).
// RequireCharacterSelection: Selective and no character chosen. IsForceFemale: Selective and the
// woman chosen. IsWomanLateUnlock: the mode is not Both. HasWorldSwitch: always true. A stored
// mode outside the enumeration is kept unchanged and matches no rule.
//
// Initialize() logs the launch state, then ConfigureGameMode() and ConfigureInterstitial():
// - ConfigureGameMode: a stored mode stays (logged, nothing reported). Otherwise an installation
//   whose world files already exist (an update from a version without modes) gets Both,
//   reported as an old user; a first launch takes the remote value as it stands when it is 0 or
//   more, and Man with an error line when it is negative or absent (the default -1), reported
//   as an error. After a decision the preference store is saved at once; the analytics report
//   waits on the executor until analytics is initialised.
// - ConfigureInterstitial: interstitials are wanted and the interval strategy's interval becomes
//   300 seconds; the remote key "Interstitials" and "_ab_interstitial_" play no part.
//
// The publisher SDK's remote configuration is reached through a source function; this platform
// has no SDK, and the default source answers each caller's default value.
// The universe reads GameMode and SelectedGender when it picks the start world. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/EnumInfo.h"

enum class GameMode : std::int32_t { None = -1, Man = 0, Both = 1, Selective = 2 };
ENGINE_DESCRIBE_ENUM(GameMode, None, Man, Both, Selective)

class Configuration {
public:
    Configuration() = delete;

    static constexpr std::string_view GameModeConfigKey = "FemaleCharacter";
    static constexpr std::string_view InterstitialConfigKey = "Interstitials";
    static constexpr std::string_view GameModeKey = "_ab_game_mode_";
    static constexpr std::string_view SelectedGenderKey = "_ab_selected_gender_";
    static constexpr std::string_view InterstitialKey = "_ab_interstitial_";
    static constexpr double InterstitialIntervalSeconds = 300.0;

    using RemoteConfigSource = std::function<std::int32_t(std::string_view key, std::int32_t defaultValue)>;

    static void Initialize();
    static void ConfigureGameMode();
    static void ConfigureInterstitial();

    static ::GameMode GameMode();
    static void SetGameMode(::GameMode mode);
    static std::int32_t SelectedGender();
    static void SetSelectedGender(std::int32_t gender);
    static std::int32_t InterstitialInterval();
    static void SetInterstitialInterval(std::int32_t seconds);

    static bool RequireCharacterSelection() { return GameMode() == ::GameMode::Selective && SelectedGender() < 0; }
    static bool HasWorldSwitch() { return true; }
    static bool IsWomanLateUnlock() { return GameMode() != ::GameMode::Both; }
    static bool IsForceFemale() { return GameMode() == ::GameMode::Selective && SelectedGender() == 1; }

    static std::int32_t GetConfigValue(std::string_view key, std::int32_t defaultValue);
    // Deletes the stored mode and character and saves the store; nothing calls it.
    static void ClearPrefs();

    // An empty source restores the default one.
    static void SetRemoteConfigSource(RemoteConfigSource source);

private:
    static void OnGameModeConfigured(bool oldUser, bool error);
};
