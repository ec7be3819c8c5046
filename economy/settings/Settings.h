#pragma once
// Settings: the static facade through which the game keeps small values between launches.
//
// - Typed access to the engine's preference store (Engine::PlayerPrefs): its own int, float and
//   text slots, plus text encodings for booleans ("1"/"0", read as an integer above 0),
//   64-bit integers (decimal text), doubles (shortest round-trip text) and 3-component vectors
//   ("x|y|z"). Numbers in texts always use the invariant format, never the device's, so a value
//   written under one locale reads back under another. A stored text that does not parse gives
//   the caller's default and one error line, never an exception: preferences are outside input.
// - Scrambled preferences: key and value both go through the scrambler (Cryptor.h) and are stored
//   as Base64 text. A stored text that does not unscramble into the kind asked for (invalid Base64,
//   too few bytes) also gives the default and one error line.
// - "universe.dat" (UniversalSettings), opened on first use and kept for the process, with the
//   once-per-interval stamp (TodayChecked / CheckToday) and the tap count.
// - The launch bookkeeping (Initialize), the version texts and the first-launch test.
// - The switches for music, sound effects, vibration and notifications and the volumes, cached
//   in KeyedValues (a store change behind their back is not seen); the prize wheel's keys.
//
// The scrambler key is a setting whose default must never change between releases (stored keys
// and values depend on it); SetScramblerKey exists for configuration and tests.
//
// Neighbours reached through small hooks until their owners provide them: the app's version code
// and name (default: the native plugin through Vesk::UtilsAndroid) and the VIP reminder interval
// in seconds (no default: reading VipTodayReminded before the VIP configuration installs its
// source is a programming error, std::logic_error).
//
// Main thread only; no locks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "economy/secured/SecuredDouble.h"
#include "economy/secured/SecuredInt.h"
#include "economy/settings/CachedValue.h"
#include "economy/settings/Cryptor.h"
#include "economy/storage/BinaryDataStorage.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/GlobalState.h"

namespace Vesk {

class Settings {
public:
    Settings() = delete;

    static constexpr std::string_view KeyCurrentVersion = "__current_version__";
    static constexpr std::string_view KeyGameLaunchCount = "__launch_count__";
    static constexpr std::string_view KeyMusicVolume = "__music_volume__";
    static constexpr std::string_view KeySfxVolume = "__sfx_volume__";
    static constexpr std::string_view KeyMusicEnabled = "__music_enabled__";
    static constexpr std::string_view KeySfxEnabled = "__sfx_enabled__";
    static constexpr std::string_view KeyVibrateEnabled = "__vibrate_enabled__";
    static constexpr std::string_view KeyNotificationEnabled = "__vnotification_enabled__";
    static inline const std::string SPIN_JACKPOT_VALUE = "SPIN_JACKPOT_VALUE";
    static inline const std::string SPIN_LAST_TIME_RESET = "SPIN_LAST_TIME_RESET";
    static inline const std::string SPIN_COUNT = "SPIN_COUNT";
    static inline const std::string FREE_SPIN_COUNT = "FREE_SPIN_COUNT";
    static constexpr std::string_view KeyVipReminded = "vip-reminded";
    static constexpr std::string_view KeyTaps = "__taps__";
    static constexpr std::string_view UniversalFileName = "universe.dat";
    static constexpr bool IsDebugMode = false;
    static constexpr bool China = false;
    static constexpr std::string_view DefaultScramblerKey = "Vq7RmT2xLp9KdW4c";

    // Launch bookkeeping: remembers the stored version as PreviousVersion, stores the current
    // version code, counts the launch and flushes the store.
    static void Initialize();

    static std::int32_t CurrentVersion();
    static void SetCurrentVersion(std::int32_t value);
    static std::int32_t LaunchCount();
    static void SetLaunchCount(std::int32_t value);
    static std::int32_t PreviousVersion() { return previousVersion; }
    static void SetPreviousVersion(std::int32_t value) { previousVersion = value; }
    static bool GameFirstLaunch() { return previousVersion < 0; }
    static bool GameUpdated();

    static std::int32_t VersionCode();
    static std::string VersionName();
    // "{name}-{code}".
    static std::string VersionString();
    // True when nothing of either world file is in the document folder: neither the file nor its
    // "-tmp" or "-bak" sibling nor a damaged copy set aside (a save that opening recovers is not
    // a first launch).
    static bool HardCodedFirstLaunch();

    static BinaryDataStorage& UniversalSettings();

    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float SfxVolume();
    static void SetSfxVolume(float value);
    static bool MusicEnabled();
    static void SetMusicEnabled(bool value);
    static bool SfxEnabled();
    static void SetSfxEnabled(bool value);
    static bool VibrateEnabled();
    static void SetVibrateEnabled(bool value);
    static bool NotificationEnabled();
    static void SetNotificationEnabled(bool value);

    static SecuredDouble SpinJackpotValue();
    static void SetSpinJackpotValue(SecuredDouble value);
    static std::int64_t LastTimeResetSpinTicks();
    static void SetLastTimeResetSpinTicks(std::int64_t ticks);
    static double LastTimeResetSpin();
    static void SetLastTimeResetSpin(double seconds);
    static SecuredInt SpinCount();
    static void SetSpinCount(SecuredInt value);
    static bool IsFreeSpin();
    static void SetIsFreeSpin(bool value);

    static bool VipTodayReminded();
    // True marks the reminder as shown for the current window; false changes nothing (the window
    // cannot be taken back).
    static void SetVipTodayReminded(bool value);

    static std::int64_t Taps();
    static void SetTaps(std::int64_t value);

    static bool TodayChecked(std::string_view key, double interval);
    static void CheckToday(std::string_view key, double interval);

    static bool PrefsGetBool(std::string_view key, bool defaultValue);
    static void PrefsSetBool(std::string_view key, bool value);
    static std::int64_t PrefsGetLong(std::string_view key, std::int64_t defaultValue);
    static void PrefsSetLong(std::string_view key, std::int64_t value);
    static double PrefsGetDouble(std::string_view key, double defaultValue);
    static void PrefsSetDouble(std::string_view key, double value);
    // A missing or unreadable text reads as the zero vector.
    static Engine::Vector3 PrefsGetVector3(std::string_view key);
    static void PrefsSetVector3(std::string_view key, const Engine::Vector3& point);

    static std::int32_t SecuredPrefsGetInt(std::string_view key, std::int32_t defaultValue);
    static void SecuredPrefsSetInt(std::string_view key, std::int32_t value);
    static std::int64_t SecuredPrefsGetLong(std::string_view key, std::int64_t defaultValue);
    static void SecuredPrefsSetLong(std::string_view key, std::int64_t value);
    static float SecuredPrefsGetFloat(std::string_view key, float defaultValue);
    static void SecuredPrefsSetFloat(std::string_view key, float value);
    static double SecuredPrefsGetDouble(std::string_view key, double defaultValue);
    static void SecuredPrefsSetDouble(std::string_view key, double value);
    static bool SecuredPrefsGetBool(std::string_view key, bool defaultValue);
    static void SecuredPrefsSetBool(std::string_view key, bool value);
    // The default may be none; a stored text is always returned as a value.
    static std::optional<std::string> SecuredPrefsGetString(std::string_view key,
                                                            std::optional<std::string> defaultValue);
    static void SecuredPrefsSetString(std::string_view key, std::string_view value);
    static bool SecuredPrefsHasKey(std::string_view key);
    static void SecuredPrefsDeleteKey(std::string_view key);
    // The key under which a scrambled preference is stored.
    static std::string ScrambledKey(std::string_view key);

    static const std::string& Key() { return scramblerKey; }
    static const AbstractCryptor& Cryptor();
    static void SetScramblerKey(std::string key);

    static void SetAppVersionSource(std::function<std::int32_t()> code, std::function<std::string()> name);
    static void SetVipRemindIntervalSource(std::function<double()> seconds);

    // Developer self-tests, run by hand (nothing calls them). TestSecuredPrefs writes and reads
    // back through the scrambled preferences one boolean under "a_bool" and 10,000 random values
    // each under "a_int", "a_float", "a_long", "a_double" and "a_string" (a number in
    // [-1,000,000, 1,000,000] written "0.00000000"), logs each mismatch as the error
    // "{0} {1} vs {2}" (key, written, read; "a_bool" alone for the boolean), flushes the store and
    // logs "Finish Testing". PerformanceTests scrambles one array of 100 random bytes 10,000 times
    // with a StandardCryptor and a SimpleCryptor on a test key of their own and logs
    // "{0}: {1}/{2}" with "Standard" or "Simple", the elapsed ticks (100 ns) and seconds.
    static void TestSecuredPrefs();
    static void PerformanceTests();

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    static inline std::int32_t previousVersion = 0;
    static inline std::string scramblerKey{DefaultScramblerKey};
};

}  // namespace Vesk
