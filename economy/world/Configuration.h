#pragma once
// Configuration: the static game-mode configuration, kept in the engine's preference store for
// good once decided.
//
// - GameMode: the integer preference "_ab_game_mode_" (default -1 = not decided) read once and
//   cached; SelectedGender: "_ab_selected_gender_" (default -1 = not chosen, 0 man, 1 woman),
//   set by the character selection. A stored mode outside the enumeration is kept unchanged and
//   matches no rule.
// - RequireCharacterSelection: Selective and no character chosen. IsForceFemale: Selective and
//   the woman chosen. IsWomanLateUnlock: the mode is not Both. HasWorldSwitch: always true.
// The universe reads GameMode and SelectedGender when it picks the start world. Main thread only.
#include <cstdint>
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

    static ::GameMode GameMode();
    static void SetGameMode(::GameMode mode);
    static std::int32_t SelectedGender();
    static void SetSelectedGender(std::int32_t gender);

    static bool RequireCharacterSelection() { return GameMode() == ::GameMode::Selective && SelectedGender() < 0; }
    static bool HasWorldSwitch() { return true; }
    static bool IsWomanLateUnlock() { return GameMode() != ::GameMode::Both; }
    static bool IsForceFemale() { return GameMode() == ::GameMode::Selective && SelectedGender() == 1; }

    // Forgets the cached preferences, as a fresh process would start.
    static void ResetForTests();
};
