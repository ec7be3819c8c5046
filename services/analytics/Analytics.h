#pragma once
// Analytics: the static facade of the analytics services. Present here: the parts the economy and
// the advert facade call; events go to the registered clients, and without any client an event
// reaches nobody but the facade's own log line.
//
// - ClientFlags: one bit per analytics service and the named combinations; an event goes to the
//   registered clients whose bit is in its mask. DefaultAdFlags (191) is the advert events' mask,
//   Masks (23) the game-progress events' mask.
// - LogEvent(mask, name, value, data): the core fan-out; first the info line "({0}, {1}, {2})"
//   (tag "LogEvent") with the name, the value (empty when absent) and the data as JSON text
//   ("null" without data). The forms without a mask use All (255).
// - IsInitialized: true once every client has answered (set by the facade's initialisation).
// - Advert events: OnVideoAttempt "rewarded_attempt"; OnVideoShown, OnVideoClicked and
//   OnVideoCompleted send "rewarded_{0}_started" / "_clicked" / "_shown" and then
//   "rewarded_started" / "rewarded_clicked" / "rewarded_shown" ({0} the reward type's name in
//   lower case; the count is not sent); OnInterstitialStarted, OnInterstitialFinished and
//   OnInterstitialClicked send "interstitial_started" / "_finished" / "_clicked" with "context"
//   when one is given; all with DefaultAdFlags. OnVideoError, OnVideoNotComplete and
//   OnNoVideoFilled send nothing.
// - InstallTimeTicks: the preference "AnalyticsInstallTime" (device-clock ticks as text), read
//   once; when it is missing or not above 0 the current ticks are stored and the preference
//   store is flushed. HoursSinceInstall: hours from then to now.
// - OnStarterPackAction(action): the event "starter_pack_" + action.
// - OnGameModeConfigured(oldUser, error, gameMode): the line "Old User: {0}, Error: {1}" (tag
//   "OnGameModeConfigured") and the event "game_mode" with "mode" = "-1" for an old user, else gameMode.
// Log lines are "Analytics." + tag + ": " + text on the info channel. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/OrderedMap.h"
#include "services/ads/Mediation.h"

class Analytics {
public:
    Analytics() = delete;

    enum class ClientFlags : std::int32_t {
        None = 0,
        Facebook = 1,
        Firebase = 2,
        GameAnalytics = 4,
        Tenjin = 8,
        Appsflyer = 16,
        Vj = 32,
        Adjust = 64,
        DevToDev = 128,
        Zephrane = 256,
        All = 255,
        AllButTenjin = 247,
        AllButAdjust = 191,
    };
    using Data = Engine::OrderedMap<std::string, std::string>;

    static constexpr ClientFlags DefaultAdFlags = ClientFlags::AllButAdjust;
    static constexpr ClientFlags Masks = static_cast<ClientFlags>(23);

    static bool IsInitialized() { return isInitialized; }
    static void SetInitialized(bool value) { isInitialized = value; }

    static void LogEvent(ClientFlags mask, std::string_view name, std::optional<float> value = std::nullopt,
                         const Data* data = nullptr);
    static void LogEvent(ClientFlags mask, std::string_view name, const std::string& key, const std::string& value);
    static void LogEvent(std::string_view name, std::optional<float> value = std::nullopt, const Data* data = nullptr);

    static void OnVideoAttempt(Mediation::RewardType type);
    static void OnVideoShown(Mediation::RewardType type);
    static void OnVideoClicked(Mediation::RewardType type);
    static void OnVideoCompleted(Mediation::RewardType type, std::int32_t count);
    static void OnVideoError(Mediation::RewardType type);
    static void OnVideoNotComplete(Mediation::RewardType type);
    static void OnNoVideoFilled(Mediation::RewardType type);
    static void OnInterstitialStarted(const std::optional<std::string>& context = std::nullopt);
    static void OnInterstitialFinished(const std::optional<std::string>& context = std::nullopt);
    static void OnInterstitialClicked(const std::optional<std::string>& context = std::nullopt);

    static std::int64_t InstallTimeTicks();
    static float HoursSinceInstall();

    static void OnStarterPackAction(std::string_view action);
    // gameMode: the number of the mode the economy configured (analytics do not read the economy).
    static void OnGameModeConfigured(bool oldUser, bool error, std::int32_t gameMode);

    // Forgets the cached install time, as a fresh process would start.
    static void ResetForTests();

private:
    static inline bool isInitialized = false;
    static inline std::optional<std::int64_t> installTimeTicks;
};

constexpr Analytics::ClientFlags operator|(Analytics::ClientFlags a, Analytics::ClientFlags b) {
    return static_cast<Analytics::ClientFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
