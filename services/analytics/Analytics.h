#pragma once
// Analytics: the static facade of every analytics event of the game. It owns the fixed registry
// of clients (adapters over the analytics SDKs), starts them, fans each event out to the clients
// selected by a bit mask, keeps the play time and the install time, and holds the catalogue: one
// operation per game moment that builds the event's name and parameters.
//
// Registry: filled on first use with, in this order, Facebook (Vesk::FacebookAnalytics),
// GameAnalytics (Vesk::GAAnalytics), Appsflyer (Vesk::AppsflyerAnalytics) and Firebase
// (Vesk::FirebaseAnalytics). Every other flag has no client, so masks 23, 191, 247 and 255 reach
// the four and mask 1 only the social network's client. Fan-out, initialisation and the list of
// names follow the registry order.
//
// Initialize(update, callback): refused with the error line "Analytics already initialized" once
// initialised; otherwise keeps the callback, reads the install time (storing it on the first
// launch), starts the foreground period, logs "Initializing with {0} clients: {1}" and starts
// every client. Each client's report logs "{0} initialized ({1}/{2})"; when the count reaches the
// number of clients the callback runs (once), then IsInitialized becomes true and "Complete
// Initialize!" is logged. A client that reports twice counts twice. With update set, Update(1)
// runs at once and every real second on the executor (it adds to the tracked level's play time).
//
// LogEvent(mask, name, value, data): the line "({0}, {1}, {2})" (tag "LogEvent": name, value or
// empty, data as JSON text or "null"), then each registered client whose flag is in the mask gets
// the event when it is Ready; one that is not gets the error line "Analytics.LogEvent({0}). {1} is
// not ready" and loses the event. Every client gets the same map object (the attribution client
// adds "value" to it), so the caller's map may change. Exceptions of clients reach the caller.
//
// Play time: TimePlayedSeconds is the float preference "AnalyticsTimePlayed" (read once, written
// on every set, not flushed). A pause adds now - lastResumeSeconds when lastResumeSeconds is above
// 1 and the period is not negative (a clock set back adds nothing), logs "[Analytics] Application
// active for {0} seconds. Accumulative time play {1}" and tells every client; a resume restarts
// the period. Install time: "AnalyticsInstallTime" (ticks as text), replaced by the current
// ticks (and flushed) when missing or not above 0.
//
// Catalogue names: two-digit 1-based codes of world, then aspect / living item / booster, then
// generator ("aspect_0102", "generator_010203"); each catalogue operation from OnAspectUnlocked on
// first logs an info line with its own name as tag and its argument. See the .cpp for the rules
// of each event.
//
// Log lines: Log and Error both write "Analytics." + tag + ": " + text on the info channel; the
// not-ready and purchase lines are error lines. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Format.h"
#include "platform/runtime/GlobalState.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/OrderedMap.h"
#include "platform/sdk/PurchasingPlatform.h"
#include "services/ads/Mediation.h"

class Aspect;
class Generator;
class LivingItem;
class AbstractBooster;
class ProductOffer;
namespace Vesk {
class World;
class AbstractAnalytics;
}  // namespace Vesk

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

    enum class ProgressStatus { None = 0, Start = 1, Fail = 2, Complete = 3 };

    // A progression path of up to three levels; none marks a level that is not there.
    class IProgress {
    public:
        virtual ~IProgress() = default;
        virtual std::optional<std::string> Progress01() const = 0;
        virtual std::optional<std::string> Progress02() const = 0;
        virtual std::optional<std::string> Progress03() const = 0;
    };
    class ILevel : public IProgress {
    public:
        virtual std::string AnalyticsID() const = 0;
    };

    static constexpr ClientFlags DefaultAdFlags = ClientFlags::AllButAdjust;
    static constexpr ClientFlags Masks = static_cast<ClientFlags>(23);
    static constexpr std::string_view EventEarnCurrency = "Earn {0}";
    static constexpr std::string_view EventSpendCurrency = "Spend {0}";

    // Lifecycle.
    static void Initialize(bool update, std::function<void()> callback);
    static bool IsInitialized() { return isInitialized; }
    static void SetInitialized(bool value) { isInitialized = value; }
    static void OnApplicationPause();
    static void OnApplicationResume();
    static void GrantGdpr();
    static void RevokeGdpr();
    static void Update(float seconds);

    // Play time and install time.
    static float TimePlayedSeconds();
    static void SetTimePlayedSeconds(float seconds);
    static std::int64_t InstallTimeTicks();
    static void SaveInstallTimeIfNeeded() { InstallTimeTicks(); }
    static float HoursSinceInstall();
    static double LastResumeSeconds() { return lastResumeSeconds; }

    // Generic events.
    static void LogEvent(ClientFlags mask, std::string_view name, std::optional<float> value = std::nullopt,
                         Data* data = nullptr);
    static void LogEvent(ClientFlags mask, std::string_view name, const std::string& key, const std::string& value);
    static void LogEvent(std::string_view name, std::optional<float> value = std::nullopt, Data* data = nullptr);
    static void LogEvent(std::string_view name, const std::string& key, const std::string& value);
    static void LogEvent(ClientFlags mask, std::string_view name, const std::string& label);
    static void LogProgress(ProgressStatus status, const IProgress& progress, std::optional<std::int32_t> score);
    static void LogEarnCurrency(const std::string& currency, std::int32_t amount, const std::string& type,
                                const std::string& id, ClientFlags flags);
    static void LogSpendCurrency(const std::string& currency, std::int32_t amount, const std::string& type,
                                 const std::string& id, ClientFlags flags);

    // Registry.
    static const std::vector<std::pair<ClientFlags, Vesk::AbstractAnalytics*>>& Clients();
    static Vesk::AbstractAnalytics* GetClient(ClientFlags flag);
    template <class TClient>
    static TClient* GetClient() {
        for (const auto& entry : Clients()) {
            if (auto* client = dynamic_cast<TClient*>(entry.second)) return client;
        }
        return nullptr;
    }
    static constexpr ClientFlags Or(ClientFlags flags, ClientFlags other) {
        return static_cast<ClientFlags>(static_cast<std::int32_t>(flags) | static_cast<std::int32_t>(other));
    }
    static constexpr ClientFlags Not(ClientFlags flags, ClientFlags other) {
        return static_cast<ClientFlags>(static_cast<std::int32_t>(flags) & ~static_cast<std::int32_t>(other));
    }
    static void SetUserId(const std::string&) {}
    static void SetUserProperties(const Data&) {}

    template <class... Args>
    static void Log(std::string_view tag, std::string_view format, const Args&... args) {
        Engine::Log::Info("Analytics." + std::string(tag) + ": " + Text(format, args...));
    }
    template <class... Args>
    static void Error(std::string_view tag, std::string_view format, const Args&... args) {
        Engine::Log::Info("Analytics." + std::string(tag) + ": " + Text(format, args...));
    }

    // Advert events.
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

    // Game moments.
    static void OnAspectUnlocked(const Aspect& aspect);
    static void OnLivingItemUnlocked(const LivingItem& item);
    static void OnGeneratorUnlocked(const Generator& generator);
    static void OnGeneratorUpgraded(const Generator& generator);
    static void OnUnlockWorld(const Vesk::World& world);
    static void OnPremiumBoosterUpgraded(const AbstractBooster& booster);
    // gameMode: the number of the mode the economy configured (analytics do not read the economy).
    static void OnGameModeConfigured(bool oldUser, bool error, std::int32_t gameMode);
    static void OnReceivedDailyReward(std::int32_t count);
    static void OnReceivedWeeklyReward(std::int32_t count);
    static void OnOfferStarted(const ProductOffer* offer);
    static void OnOfferShown(const ProductOffer* offer);
    static void OnOfferPurchased(const ProductOffer* offer);
    static void OnStarterPackAction(std::string_view action);
    // A completed purchase: every ready client's LogPurchased (no mask); a client that is not
    // ready gets "Analytics.LogPurchased(). {0} is not ready". The game does not call it.
    static void LogPurchased(const Engine::Sdk::StoreProduct& product);
    // After a subscription purchase was handled: "OnBuySubscription" line "{0}/{1}/{2}" (id,
    // subscribed, free trial); only when the catalogue product is subscribed and out of its free
    // trial, "af_subscribe" with af_currency, af_revenue (invariant decimal text, "," as "."),
    // af_content_id (the store id) and renewal "true", in that order, straight to the first
    // attribution client (no mask, no readiness test). Nothing for a product not in the catalogue.
    static void OnBuySubscription(const Engine::Sdk::StoreProduct& product);
    static void LogCompletedRegistration(const std::string& method);
    static void LogCompletedTutorial(const std::string& step);
    static void LogUnlockAchievement(const std::string& id, const std::string& description, std::int32_t stars);
    static void LogInitiatedCheckout(const std::string& contentId, float price, ClientFlags flags);
    static void LogPurchaseCanceled(const std::string& contentId, float price, ClientFlags flags);

    // Level tracking (no caller in the game).
    static void OnLevelStarted(const std::string& levelId, Data* data = nullptr, ClientFlags flags = ClientFlags::All);
    static void OnLevelInterupted(const std::string& levelId, Data* data = nullptr,
                                  ClientFlags flags = ClientFlags::All);
    static void OnLevelFailed(const std::string& levelId, Data* data = nullptr, ClientFlags flags = ClientFlags::All);
    static void OnLevelPassed(const std::string& levelId, Data* data = nullptr, ClientFlags flags = ClientFlags::All);
    static void OnLevelStarted(const ILevel& level, Data* data = nullptr, ClientFlags flags = ClientFlags::All);
    static void OnLevelFailed(const ILevel& level, Data* data = nullptr, ClientFlags flags = ClientFlags::All);
    static void OnLevelPassed(const ILevel& level, Data* data = nullptr, ClientFlags flags = ClientFlags::All);
    static void LogLevel(std::string_view name, const std::string& levelId, Data* data, ClientFlags flags,
                         std::optional<float> value = std::nullopt);
    static void LogLevelStart(const std::string& levelId, Data* data, ClientFlags flags);
    static void LogLevelAchieved(const std::string& levelId, Data* data, ClientFlags flags, float playTime);
    static void LogLevelInterupted(const std::string& levelId, Data* data, ClientFlags flags);
    static void LogLevelFailed(const std::string& levelId, Data* data, ClientFlags flags);
    static const std::optional<std::string>& TrackingLevel() { return trackingLevel; }
    static float LevelPlayedTime() { return levelPlayedTime; }

    // The name code of one 1-based position: at least two digits ("01", "12", "123").
    static std::string Code(std::int32_t zeroBasedIndex);

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    static void OnInitialized(Vesk::AbstractAnalytics* client);

    template <class... Args>
    static std::string Text(std::string_view format, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(format);
        } else {
            return Engine::Format(format, args...);
        }
    }

    static inline bool isInitialized = false;
    static inline std::function<void()> initCompleteCallback;
    static inline std::int32_t initializedCount = 0;
    static inline double lastResumeSeconds = 0.0;
    static inline std::optional<float> timePlayedSeconds;
    static inline std::optional<std::int64_t> installTimeTicks;
    static inline std::optional<std::string> trackingLevel;
    static inline float levelPlayedTime = 0.0f;
};

constexpr Analytics::ClientFlags operator|(Analytics::ClientFlags a, Analytics::ClientFlags b) {
    return Analytics::Or(a, b);
}
