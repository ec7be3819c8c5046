/*
 * Decides the game mode once, stores it in the preferences and sets the interval between
 * interstitials. Three integer preferences and the remote source live in one process-wide state
 * that the accessors share. Initialize runs the decision first; each branch that decides stores
 * the mode and then hands over to OnGameModeConfigured, which saves the store and queues the
 * analytics report. A remote source has to be installed before Initialize to influence the
 * decision.
 */
#include "economy/world/Configuration.h"

#include <memory>

#include "economy/settings/CachedValue.h"
#include "economy/settings/Settings.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/GlobalState.h"
#include "platform/runtime/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "services/executors/Executor.h"

namespace {

constexpr const char* kTag = "Configuration";

// Ties a cached integer to the engine's preference store through a read and a write function. The
// default of -1 stands for a value that was never stored, which is what the checks for an
// undecided mode and an unchosen character rely on.
Vesk::KeyedValue<std::int32_t> IntPref(std::string_view key) {
    return Vesk::KeyedValue<std::int32_t>(
        std::string(key), [](const std::string& k, const std::int32_t& d) { return Engine::PlayerPrefs::GetInt(k, d); },
        [](const std::string& k, const std::int32_t& v) { Engine::PlayerPrefs::SetInt(k, v); }, -1);
}

struct State {
    Vesk::KeyedValue<std::int32_t> mode = IntPref(Configuration::GameModeKey);
    Vesk::KeyedValue<std::int32_t> gender = IntPref(Configuration::SelectedGenderKey);
    Vesk::KeyedValue<std::int32_t> interstitial = IntPref(Configuration::InterstitialKey);
    Configuration::RemoteConfigSource remote;
};

// Made on first use (the cached preferences read the store then); the engine's reset forgets it.
State& S() {
    static Engine::Global<State> state("Configuration");
    return state.Get();
}

}  // namespace

ENGINE_REFLECT(Configuration) {
    ENGINE_PROPERTY(GameMode, SetGameMode);
    ENGINE_PROPERTY(SelectedGender, SetSelectedGender);
    ENGINE_PROPERTY(InterstitialInterval, SetInterstitialInterval);
    // Registered with a getter only: this and the following flags are computed from the mode and
    // the gender, or fixed, so they cannot be set by name.
    ENGINE_PROPERTY(RequireCharacterSelection);
    ENGINE_PROPERTY(HasWorldSwitch);
    ENGINE_PROPERTY(IsWomanLateUnlock);
    ENGINE_PROPERTY(IsForceFemale);
}

GameMode Configuration::GameMode() { return static_cast<::GameMode>(S().mode.Value()); }
void Configuration::SetGameMode(::GameMode mode) { S().mode.SetValue(static_cast<std::int32_t>(mode)); }
std::int32_t Configuration::SelectedGender() { return S().gender.Value(); }
void Configuration::SetSelectedGender(std::int32_t gender) { S().gender.SetValue(gender); }
std::int32_t Configuration::InterstitialInterval() { return S().interstitial.Value(); }
void Configuration::SetInterstitialInterval(std::int32_t seconds) { S().interstitial.SetValue(seconds); }

std::int32_t Configuration::GetConfigValue(std::string_view key, std::int32_t defaultValue) {
    const auto& remote = S().remote;
    // An empty source yields the caller's default. With no source, a first launch therefore reads
    // -1 for the mode and ends in the fallback to Man.
    return remote ? remote(key, defaultValue) : defaultValue;
}

void Configuration::SetRemoteConfigSource(RemoteConfigSource source) { S().remote = std::move(source); }

// Removes the mode and the gender only; the interstitial preference stays. With the mode gone, the
// next ConfigureGameMode decides again.
void Configuration::ClearPrefs() {
    Engine::PlayerPrefs::DeleteKey(GameModeKey);
    Engine::PlayerPrefs::DeleteKey(SelectedGenderKey);
    Engine::PlayerPrefs::Save();
    // The cache would otherwise go on answering the deleted values.
    S().mode.Reset();
    S().gender.Reset();
}

void Configuration::Initialize() {
    // Logged before the decision, so a first launch shows the mode as None here.
    Logger::Log(kTag, "Initializing... First Launch {0}. Configured Mode {1}. Config Mode: {2}",
                Vesk::Settings::HardCodedFirstLaunch(), GameMode(), GetConfigValue(GameModeConfigKey, -1));
    ConfigureGameMode();
    ConfigureInterstitial();
}

void Configuration::ConfigureGameMode() {
    Logger::Log(kTag, "ConfigureGameMode: Current: {0}, ConfigValue: {1}", GameMode(),
                GetConfigValue(GameModeConfigKey, -1));
    // This check makes the decision final: later launches leave here, so a changed remote value
    // cannot move a player to another mode or cause a second report.
    if (GameMode() != ::GameMode::None) {
        Logger::Log(kTag, "GameMode already configured ({0}). Continue", GameMode());
        return;
    }
    // Tested before the remote value is read, so an existing player gets Both whatever the remote
    // configuration says.
    if (!Vesk::Settings::HardCodedFirstLaunch()) {
        Logger::Log(kTag, "Old player. Continue");
        SetGameMode(::GameMode::Both);
        OnGameModeConfigured(true, false);
        return;
    }
    const std::int32_t value = GetConfigValue(GameModeConfigKey, -1);
    Logger::Log(kTag, "Getting config value {0}:{1}", GameModeConfigKey, value);
    // An absent key and a negative value both arrive below zero and share this branch; 0, 1 and 2
    // go on to become Man, Both and Selective.
    if (value < 0) {
        Logger::Error(kTag, "Invalid config value. GameMode fallback to default ({0})", ::GameMode::Man);
        SetGameMode(::GameMode::Man);
        OnGameModeConfigured(false, true);
        return;
    }
    SetGameMode(static_cast<::GameMode>(value));
    Logger::Log(kTag, "GameMode configured: {0}", GameMode());
    OnGameModeConfigured(false, false);
}

void Configuration::OnGameModeConfigured(bool oldUser, bool error) {
    // Saved before the executor is looked up, so the decision does not depend on whether it can be
    // reported.
    Engine::PlayerPrefs::Save();
    Executor* executor = Executor::Instance();
    if (!executor) {
        // Without the host the report could never be sent; the decision itself is already saved.
        Logger::Error(kTag, "No executor: the game mode is not reported to analytics");
        return;
    }
    // The two flags are captured by value because this call may have returned long before
    // analytics is ready. The mode is not captured: it is read when the report is sent.
    executor->WaitUntil([] { return Analytics::IsInitialized(); },
                        [oldUser, error] {
                            Analytics::OnGameModeConfigured(oldUser, error, static_cast<std::int32_t>(GameMode()));
                        });
}

void Configuration::ConfigureInterstitial() {
    Mediation::SetSupportInterstitial(true);
    Mediation::ActiveInterstitialStrategy().SetInterval(InterstitialIntervalSeconds);
}
