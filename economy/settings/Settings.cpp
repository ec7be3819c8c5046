/*
 * Implements the Settings facade over two stores: PlayerPrefs for most values, and the universal
 * data file for the tap count and the once-per-interval stamps. Plain preferences use the store's
 * own slots or a text encoding, while the secured ones scramble both key and value on the way in
 * and undo the value on the way out. Caches, hooks, the open file and the scrambler live in one
 * State object reached through S(), and are created or filled on first use. Initialize has to run
 * once per launch before the first-launch and update tests mean anything.
 */
#include "economy/settings/Settings.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "economy/storage/CommonDataStorageExtension.h"
#include "economy/storage/FileUtils.h"
#include "economy/time/TimeUtils.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/Parse.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/bridge/UtilsAndroid.h"

namespace Vesk {

namespace {

using Engine::PlayerPrefs;

// Holds the changeable state apart from previousVersion and scramblerKey, which are static members
// of Settings. The reset at the end of the file replaces it as a whole, so a new field needs a
// start value here.
struct State {
    std::unique_ptr<BinaryDataStorage> universal;
    // Empty until the first read or write of the tap count, so that a stored 0 differs from "not
    // loaded yet".
    std::optional<std::int64_t> taps;
    // Empty until Cryptor() is first called, which builds it from scramblerKey.
    std::unique_ptr<SimpleCryptor> cryptor;
    std::function<std::int32_t()> versionCode = [] { return UtilsAndroid::GetAppVersionCode(); };
    std::function<std::string()> versionName = [] { return UtilsAndroid::GetAppVersionName(); };
    // Starts empty on purpose of VipInterval(), which tests for that before calling it.
    std::function<double()> vipInterval;

    KeyedValue<float> musicVolume{std::string(Settings::KeyMusicVolume),
                                  [](const std::string& k, const float& d) { return PlayerPrefs::GetFloat(k, d); },
                                  [](const std::string& k, const float& v) { PlayerPrefs::SetFloat(k, v); }, 1.0f};
    KeyedValue<float> sfxVolume{std::string(Settings::KeySfxVolume),
                                [](const std::string& k, const float& d) { return PlayerPrefs::GetFloat(k, d); },
                                [](const std::string& k, const float& v) { PlayerPrefs::SetFloat(k, v); }, 1.0f};
    // Music starts switched off, while the three switches below start on.
    KeyedValue<bool> music = Switch(Settings::KeyMusicEnabled, false);
    KeyedValue<bool> sfx = Switch(Settings::KeySfxEnabled, true);
    KeyedValue<bool> vibrate = Switch(Settings::KeyVibrateEnabled, true);
    KeyedValue<bool> notification = Switch(Settings::KeyNotificationEnabled, true);

    // Goes through PrefsGetBool and PrefsSetBool, so the switches are stored as the texts "1" and
    // "0" and share their handling of unreadable text. It is static because the member
    // initialisers above call it while the State is still being built.
    static KeyedValue<bool> Switch(std::string_view key, bool defaultValue) {
        return KeyedValue<bool>(
            std::string(key), [](const std::string& k, const bool& d) { return Settings::PrefsGetBool(k, d); },
            [](const std::string& k, const bool& v) { Settings::PrefsSetBool(k, v); }, defaultValue);
    }
};

// Built on first use and never deleted, so it stays usable for code that runs while other statics
// are destroyed at exit.
State& S() {
    static auto* state = new State();
    return *state;
}

// Only logs; the caller returns the default. The stored text is left as it is, so an uncached
// preference logs again at each read until it is overwritten.
void Unreadable(std::string_view key, std::string_view text, std::string_view kind) {
    Engine::Log::Error(fmt::format("[Settings] The preference {} holds \"{}\", not a {}; the default is used", key,
                                   text, kind));
}

// The text stored under key, or `fallback` when the key is missing or holds a number. The text is
// copied into one string kept for these reads, so that a preference read every second (the prize
// wheel's stamp) costs no allocation; it is good until the next read.
const std::string& StoredText(std::string_view key, std::string_view fallback) {
    thread_local std::string text;
    // The string may still hold the previous key's text, so a failed read has to overwrite it with
    // the fallback.
    if (!PlayerPrefs::TryGetString(key, text)) text.assign(fallback);
    return text;
}

// The scrambled text under the scrambled key, or nothing when absent or empty.
std::optional<std::string> ScrambledText(std::string_view key) {
    // An empty text counts as absent, so the decoders are not called for it and no error is
    // logged.
    std::string text = PlayerPrefs::GetString(Settings::ScrambledKey(key), "");
    if (text.empty()) return std::nullopt;
    return text;
}

// Shared read path of the scrambled numbers and booleans. `decode` returns an optional: an absent
// text gives the default silently, a text that does not decode gives the default and an error
// line.
template <class T, class Decode>
T SecuredGet(std::string_view key, T defaultValue, std::string_view kind, Decode decode) {
    auto text = ScrambledText(key);
    if (!text) return defaultValue;
    auto value = decode(*text);
    if (!value) {
        Unreadable(key, *text, kind);
        return defaultValue;
    }
    return *value;
}

// Scrambles only the key; the caller passes a value that is already scrambled.
void SecuredSet(std::string_view key, const std::string& scrambledValue) {
    PlayerPrefs::SetString(Settings::ScrambledKey(key), scrambledValue);
}

}  // namespace

void Settings::Initialize() {
    // The old version must be read before the next line overwrites it. With 41 stored and code 42
    // running, previousVersion is 41 and GameUpdated() is true; with nothing stored it is -1 and
    // GameFirstLaunch() is true. A second call in the same launch would read 42 back, lose the
    // update and count another launch.
    previousVersion = PlayerPrefs::GetInt(KeyCurrentVersion, -1);
    PlayerPrefs::SetInt(KeyCurrentVersion, VersionCode());
    PlayerPrefs::SetInt(KeyGameLaunchCount, PlayerPrefs::GetInt(KeyGameLaunchCount, 0) + 1);
    PlayerPrefs::Flush();
}

std::int32_t Settings::CurrentVersion() { return PlayerPrefs::GetInt(KeyCurrentVersion, -1); }
void Settings::SetCurrentVersion(std::int32_t value) { PlayerPrefs::SetInt(KeyCurrentVersion, value); }
std::int32_t Settings::LaunchCount() { return PlayerPrefs::GetInt(KeyGameLaunchCount, 0); }
void Settings::SetLaunchCount(std::int32_t value) { PlayerPrefs::SetInt(KeyGameLaunchCount, value); }

// The test for above 0 rules out both -1 (nothing was stored) and 0 (Initialize has not run), so
// neither counts as an update.
bool Settings::GameUpdated() { return previousVersion > 0 && previousVersion != CurrentVersion(); }

// Asks the hook at each call; nothing is cached, so a source installed later takes effect at once.
std::int32_t Settings::VersionCode() { return S().versionCode(); }
std::string Settings::VersionName() { return S().versionName(); }
std::string Settings::VersionString() { return fmt::format("{}-{}", VersionName(), VersionCode()); }

bool Settings::HardCodedFirstLaunch() {
    // Not only the files themselves: a world that recovers from its "-tmp" or "-bak" copy, or
    // whose damaged file was set aside, is an old player's. The same answer before and after the
    // files are opened.
    return !SaveFileSequence::HasAnyCopy(FileUtils::GetDocumentPath("man.dat")) &&
           !SaveFileSequence::HasAnyCopy(FileUtils::GetDocumentPath("woman.dat"));
}

BinaryDataStorage& Settings::UniversalSettings() {
    auto& universal = S().universal;
    // The reference handed out stays valid until the state is reset, which destroys the storage
    // object.
    if (!universal) universal = std::make_unique<BinaryDataStorage>(FileUtils::GetDocumentPath(UniversalFileName));
    return *universal;
}

// The first read of each volume or switch goes to the store and later ones are served from memory.
// Change them through these setters, since a direct PlayerPrefs write would not show here.
float Settings::MusicVolume() { return S().musicVolume.Value(); }
void Settings::SetMusicVolume(float value) { S().musicVolume.SetValue(value); }
float Settings::SfxVolume() { return S().sfxVolume.Value(); }
void Settings::SetSfxVolume(float value) { S().sfxVolume.SetValue(value); }
bool Settings::MusicEnabled() { return S().music.Value(); }
void Settings::SetMusicEnabled(bool value) { S().music.SetValue(value); }
bool Settings::SfxEnabled() { return S().sfx.Value(); }
void Settings::SetSfxEnabled(bool value) { S().sfx.SetValue(value); }
bool Settings::VibrateEnabled() { return S().vibrate.Value(); }
void Settings::SetVibrateEnabled(bool value) { S().vibrate.SetValue(value); }
bool Settings::NotificationEnabled() { return S().notification.Value(); }
void Settings::SetNotificationEnabled(bool value) { S().notification.SetValue(value); }

// -1 stands for a jackpot that has not been stored yet.
SecuredDouble Settings::SpinJackpotValue() { return SecuredDouble(PlayerPrefs::GetFloat(SPIN_JACKPOT_VALUE, -1.0f)); }
void Settings::SetSpinJackpotValue(SecuredDouble value) {
    // The store's slot is a float, so only about 7 significant digits are kept: 16,777,217 reads
    // back as 16,777,216.
    PlayerPrefs::SetFloat(SPIN_JACKPOT_VALUE, static_cast<float>(value.Value()));
}
std::int64_t Settings::LastTimeResetSpinTicks() { return PrefsGetLong(SPIN_LAST_TIME_RESET, 0); }
void Settings::SetLastTimeResetSpinTicks(std::int64_t ticks) { PrefsSetLong(SPIN_LAST_TIME_RESET, ticks); }
// A tick is 100 ns, so 25,000,000 ticks give 2.5 seconds. The cast comes before the division to
// keep the fraction; dividing integers would give 2.
double Settings::LastTimeResetSpin() { return static_cast<double>(LastTimeResetSpinTicks()) / 10'000'000.0; }
void Settings::SetLastTimeResetSpin(double seconds) { SetLastTimeResetSpinTicks(TimeUtils::SecondsToTicks(seconds)); }
SecuredInt Settings::SpinCount() { return SecuredInt(PlayerPrefs::GetInt(SPIN_COUNT, 0)); }
void Settings::SetSpinCount(SecuredInt value) { PlayerPrefs::SetInt(SPIN_COUNT, value.Value()); }

bool Settings::IsFreeSpin() {
    // A player with no stored text has a free spin, because the fallback "1" parses to a number
    // above 0. An unreadable text is answered the same way below.
    const std::string& text = StoredText(FREE_SPIN_COUNT, "1");
    std::int32_t number = 0;
    if (!Engine::TryParseInt32(text, number)) {
        Unreadable(FREE_SPIN_COUNT, text, "whole number");
        return true;
    }
    return number > 0;
}
void Settings::SetIsFreeSpin(bool value) { PlayerPrefs::SetString(FREE_SPIN_COUNT, value ? "1" : "0"); }

namespace {
double VipInterval() {
    // Tested first to give a telling message; calling an empty std::function would throw
    // std::bad_function_call instead.
    if (!S().vipInterval) {
        throw std::logic_error("the VIP reminder interval is read before the VIP configuration provides it");
    }
    return S().vipInterval();
}
}  // namespace

bool Settings::VipTodayReminded() { return TodayChecked(KeyVipReminded, VipInterval()); }
void Settings::SetVipTodayReminded(bool value) {
    if (value) CheckToday(KeyVipReminded, VipInterval());
}

std::int64_t Settings::Taps() {
    auto& taps = S().taps;
    // The file is asked once; afterwards the cached count answers, and SetTaps keeps the two in
    // step.
    if (!taps) taps = CommonDataStorageExtension::Get<std::int64_t>(UniversalSettings(), KeyTaps, 0);
    return *taps;
}
void Settings::SetTaps(std::int64_t value) {
    S().taps = value;
    CommonDataStorageExtension::SetLong(UniversalSettings(), KeyTaps, value);
}

// True while the clock is inside the window that CheckToday stamped for this key. A missing stamp
// reads as 0, so the answer is then false once the clock has passed one interval. Both calls must
// use the same interval for the window to match.
bool Settings::TodayChecked(std::string_view key, double interval) {
    return TimeUtils::CurrentSeconds() < CommonDataStorageExtension::GetDouble(UniversalSettings(), key, 0.0) + interval;
}
void Settings::CheckToday(std::string_view key, double interval) {
    // Rounds down to a multiple of the interval, so windows lie on a fixed grid and do not start
    // at the moment of the call. With an interval of 86,400 and a clock at 200,000, the quotient
    // 2.31 is cut to 2 and the stamp is 172,800; TodayChecked then holds until 259,200. The
    // interval must be above 0.
    const double start = std::trunc(TimeUtils::CurrentSeconds() / interval) * interval;
    CommonDataStorageExtension::SetDouble(UniversalSettings(), key, start);
}

bool Settings::PrefsGetBool(std::string_view key, bool defaultValue) {
    // A missing key leaves here, before anything can be logged. A key that holds a number instead
    // of text gets the default through the fallback on the next line.
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    const std::string& text = StoredText(key, defaultValue ? "1" : "0");
    std::int32_t number = 0;
    if (!Engine::TryParseInt32(text, number)) {
        Unreadable(key, text, "whole number");
        return defaultValue;
    }
    // Any number above 0 is true, so "2" reads as true and "0" or "-1" as false.
    return number > 0;
}
void Settings::PrefsSetBool(std::string_view key, bool value) { PlayerPrefs::SetString(key, value ? "1" : "0"); }

std::int64_t Settings::PrefsGetLong(std::string_view key, std::int64_t defaultValue) {
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    const std::string& text = StoredText(key, "");
    std::int64_t number = 0;
    if (!Engine::TryParseInt64(text, number)) {
        Unreadable(key, text, "64-bit whole number");
        return defaultValue;
    }
    return number;
}
void Settings::PrefsSetLong(std::string_view key, std::int64_t value) {
    // Written as text because a float slot could not hold all the digits of a 64-bit number.
    PlayerPrefs::SetString(key, Engine::FormatNumber(value));
}

double Settings::PrefsGetDouble(std::string_view key, double defaultValue) {
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    const std::string& text = StoredText(key, "");
    double number = 0;
    if (!Engine::TryParseDouble(text, number)) {
        Unreadable(key, text, "number");
        return defaultValue;
    }
    return number;
}
void Settings::PrefsSetDouble(std::string_view key, double value) {
    PlayerPrefs::SetString(key, Engine::FormatNumber(value, "R"));
}

Engine::Vector3 Settings::PrefsGetVector3(std::string_view key) {
    // A string of its own, because `rest` and `part` below are views into its characters.
    const std::string text = PlayerPrefs::GetString(key, "");
    if (text.empty()) return {};
    float parts[3] = {0, 0, 0};
    std::string_view rest = text;
    // For "1|2.5|-3" the first two rounds cut off "1" and "2.5" at their bars, and the last takes
    // all that remains, "-3". A text with fewer than two bars, such as "1|2", fails in the round
    // that finds none.
    for (int i = 0; i < 3; ++i) {
        const auto bar = rest.find('|');
        const std::string_view part = i < 2 ? rest.substr(0, bar) : rest;
        if ((i < 2 && bar == std::string_view::npos) || !Engine::TryParseFloat(part, parts[i])) {
            Unreadable(key, text, "vector");
            // Drops the parts already read, so the caller gets the zero vector and never a
            // half-filled one.
            return {};
        }
        // `bar` is a real position here, since a missing bar has already returned above.
        if (i < 2) rest.remove_prefix(bar + 1);
    }
    return {parts[0], parts[1], parts[2]};
}
void Settings::PrefsSetVector3(std::string_view key, const Engine::Vector3& point) {
    PlayerPrefs::SetString(key, fmt::format("{}|{}|{}", Engine::FormatNumber(point.x), Engine::FormatNumber(point.y),
                                            Engine::FormatNumber(point.z)));
}

// Lookup relies on the scrambler giving the same text for the same key each time. A cipher with a
// changing initialisation vector could not find earlier entries again.
std::string Settings::ScrambledKey(std::string_view key) { return Cryptor().Encrypt(key); }

std::int32_t Settings::SecuredPrefsGetInt(std::string_view key, std::int32_t defaultValue) {
    // The kind is not stored, so a mix-up between kinds of equal size goes unnoticed: 1.0f written
    // with SecuredPrefsSetFloat reads here as 1065353216.
    return SecuredGet(key, defaultValue, "scrambled integer", [](const std::string& t) { return Cryptor().DecryptInt(t); });
}
void Settings::SecuredPrefsSetInt(std::string_view key, std::int32_t value) { SecuredSet(key, Cryptor().Encrypt(value)); }
std::int64_t Settings::SecuredPrefsGetLong(std::string_view key, std::int64_t defaultValue) {
    // Needs 8 bytes, so a value written as a 32-bit integer gives the default and an error line.
    return SecuredGet(key, defaultValue, "scrambled 64-bit integer",
                      [](const std::string& t) { return Cryptor().DecryptLong(t); });
}
void Settings::SecuredPrefsSetLong(std::string_view key, std::int64_t value) { SecuredSet(key, Cryptor().Encrypt(value)); }
float Settings::SecuredPrefsGetFloat(std::string_view key, float defaultValue) {
    return SecuredGet(key, defaultValue, "scrambled float", [](const std::string& t) { return Cryptor().DecryptFloat(t); });
}
void Settings::SecuredPrefsSetFloat(std::string_view key, float value) { SecuredSet(key, Cryptor().Encrypt(value)); }
double Settings::SecuredPrefsGetDouble(std::string_view key, double defaultValue) {
    return SecuredGet(key, defaultValue, "scrambled double",
                      [](const std::string& t) { return Cryptor().DecryptDouble(t); });
}
void Settings::SecuredPrefsSetDouble(std::string_view key, double value) { SecuredSet(key, Cryptor().Encrypt(value)); }
bool Settings::SecuredPrefsGetBool(std::string_view key, bool defaultValue) {
    return SecuredGet(key, defaultValue, "scrambled boolean", [](const std::string& t) { return Cryptor().DecryptBool(t); });
}
void Settings::SecuredPrefsSetBool(std::string_view key, bool value) { SecuredSet(key, Cryptor().Encrypt(value)); }
// Follows the steps of SecuredGet, but with a default that may itself be nothing.
std::optional<std::string> Settings::SecuredPrefsGetString(std::string_view key,
                                                           std::optional<std::string> defaultValue) {
    auto text = ScrambledText(key);
    if (!text) return defaultValue;
    auto value = Cryptor().Decrypt(*text);
    if (!value) {
        Unreadable(key, *text, "scrambled text");
        return defaultValue;
    }
    return value;
}
void Settings::SecuredPrefsSetString(std::string_view key, std::string_view value) {
    SecuredSet(key, Cryptor().Encrypt(value));
}
// Tests only for presence; the matching getter may still return its default when the stored text
// does not decode.
bool Settings::SecuredPrefsHasKey(std::string_view key) { return PlayerPrefs::HasKey(ScrambledKey(key)); }
void Settings::SecuredPrefsDeleteKey(std::string_view key) { PlayerPrefs::DeleteKey(ScrambledKey(key)); }

const AbstractCryptor& Settings::Cryptor() {
    auto& cryptor = S().cryptor;
    // Also runs after a state reset, which empties the pointer, and then picks up the restored
    // key.
    if (!cryptor) cryptor = std::make_unique<SimpleCryptor>(scramblerKey);
    return *cryptor;
}

// Entries stored under the former key are not converted: their names and values were scrambled
// with it, so reads under the new key no longer find them. References obtained earlier from
// Cryptor() end here, because the old object is destroyed.
void Settings::SetScramblerKey(std::string key) {
    auto cryptor = std::make_unique<SimpleCryptor>(key);  // refuses an empty key before anything changes
    scramblerKey = std::move(key);
    S().cryptor = std::move(cryptor);
}

// Replaces both hooks together. Pass callable functions, since VersionCode() and VersionName()
// call them without a test.
void Settings::SetAppVersionSource(std::function<std::int32_t()> code, std::function<std::string()> name) {
    S().versionCode = std::move(code);
    S().versionName = std::move(name);
}

void Settings::SetVipRemindIntervalSource(std::function<double()> seconds) { S().vipInterval = std::move(seconds); }

const Engine::StaticState Settings::staticState{"Settings", [] {
    // Drops the caches, the open universal file and the scrambler, and puts the default version
    // hooks back. The VIP interval source is gone afterwards and must be installed again before
    // the reminder is read.
    S() = State();
    // The two statics outside State need their own reset. 0 means that Initialize has not run, so
    // neither a first launch nor an update is reported.
    previousVersion = 0;
    scramblerKey = std::string(DefaultScramblerKey);
}};

}  // namespace Vesk
