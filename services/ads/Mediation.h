#pragma once
// Mediation: the static facade through which the game shows adverts. It owns the one ad adapter
// (IronSourceAds over the platform's ad network), keeps the one pending rewarded request and
// delivers its reward, retries failed loads with a growing delay, counts watched videos, reports
// analytics events, puts advert events on the event bus and raises AdShown and AdDismissed.
//
// Shown and dismissed:
// - AdShown(type) is raised when any advert starts showing, before IsAdShowing becomes true;
//   AdDismissed(type) when it went away, before IsAdShowing is cleared (handlers still see an
//   advert as showing). AdTrackingTs is the device second of the last of either; AdJustShown is
//   IsAdShowing or less than 10 s since then.
// - A rewarded video's AdDismissed is raised before its reward callback runs, whichever of the
//   reward and close notices comes first, so a reward handler always runs after every dismissal
//   handler (the economy's power-up hold relies on it).
// Rewarded road: ShowRewardedVideoIfAvailable(type, onRewarded, onDismissed, onNoAds) shows a
// video when one is available, else runs onNoAds and opens the localised no-ads alert. The
// pending request (VideoHandler) is one record: a new request replaces the old one together with
// callbacks that never ran. onRewarded runs once both the reward and the dismissal arrived (in
// either order), onDismissed at the dismissal or at once on a display failure.
// Callbacks run as given: a caller whose callback touches an engine object captures it as an
// Engine::Ref and tests it, since the object may be destroyed while the advert shows.
// Interstitial gate: TriggerInterstitialEvent(final) runs `final` at once unless the gate
// (SupportInterstitial, Store::ShouldShowAds, the active strategy) allows an interstitial and
// one is loaded; then `final` runs when it is dismissed or fails to display. A second trigger
// forgets the first trigger's final action. ActiveInterstitialStrategy starts as an
// InterstitialStrategyInterval whose Interval is DefaultIntervalSeconds (90) until the game-mode
// configuration sets it.
// Retries: a failed rewarded load (or an expiry) reloads after 1, 2, ... up to 15 s of scaled
// game time, a failed interstitial load after 1, 2, ... up to 25 s; a loaded event resets the
// next wait to 1 s; one reload of each kind is pending at a time.
// Before Initialize the forwarding operations, LoadAllAds, RequestInterstitial and the banner
// operations do nothing but the error line "Mediation is not initialized".
// Log lines: "<color=green>Mediation.{0}</color>: {1}" (info) and "Mediation.{0}: {1}" (error),
// operation and message. Main thread only: adapter events arrive through the main-thread queue.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Any.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GlobalState.h"
#include "platform/time/Routine.h"

class AbstractMediation;

namespace Vesk {
enum class EventType : std::int32_t;
}

class Mediation {
public:
    Mediation() = delete;

    enum class AdType : std::int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };
    enum class BannerPosition : std::int32_t {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        Centered = 3,
        BottomLeft = 4,
        BottomCenter = 5,
        BottomRight = 6,
    };
    enum class RewardType : std::int32_t {
        None = 0,
        Offline = 1,
        Gold = 2,
        Speed = 3,
        Power = 4,
        GoldExtra = 5,
        ShopDiamond = 6,
        ShopGold = 7,
        TimeTravel = 8,
        CostReduce = 9,
        Spin = 10,
        Evolve = 11,
        UpgradeBooster = 12,
        Customization = 13,
        Powerup = 356,
    };
    enum class InterstitialEvent : std::int32_t { None = 0, GameEnd = 1, GameReplay = 2, Back = 3 };

    struct Reward {
        std::string label;
        std::int32_t amount = 0;
        std::string ToString() const;
    };

    using Action = std::function<void()>;

    // The pending rewarded request.
    class VideoHandler {
    public:
        RewardType Type = RewardType::None;
        Action OnRewardedCallback;
        Action OnDismissedCallback;
        std::map<std::string, std::string> ExtraParams;
        bool rewarded = false;
        bool dismissed = false;

        void Setup(RewardType type, Action onRewarded, Action onDismissed);
        void OnRewarded();
        void OnDismissed();
        void OnDisplayFailed();
        void Reset();

    private:
        void CheckReward();
    };

    class IInterstitialEventData {
    public:
        virtual ~IInterstitialEventData() = default;
    };

    class IInterstitialStrategy {
    public:
        virtual ~IInterstitialStrategy() = default;
        virtual bool ShouldShowInterstitial(IInterstitialEventData* data) = 0;
        virtual void OnInterstitialShown() = 0;
        virtual void OnRewardedBonus() = 0;
    };

    class InterstitialStrategyInterval : public IInterstitialStrategy {
    public:
        static constexpr double FirstDelaySeconds = 0.0;
        static constexpr double DefaultIntervalSeconds = 90.0;

        InterstitialStrategyInterval();

        double Interval() const { return interval; }
        void SetInterval(double seconds) { interval = seconds; }

        bool ShouldShowInterstitial(IInterstitialEventData* data) override;
        void OnInterstitialShown() override;
        void OnRewardedBonus() override;

        double lastShownSeconds;

    private:
        double interval = DefaultIntervalSeconds;
    };

    // What ActiveInterstitialStrategy() gives: the active strategy (or none), with the interval
    // members of the interval strategy, which the game-mode configuration sets; those throw
    // std::logic_error when the active strategy is another kind.
    class StrategyRef {
    public:
        explicit StrategyRef(IInterstitialStrategy* strategy) : strategy_(strategy) {}
        IInterstitialStrategy* operator->() const { return strategy_; }
        IInterstitialStrategy* get() const { return strategy_; }
        explicit operator bool() const { return strategy_ != nullptr; }
        double Interval() const;
        void SetInterval(double seconds) const;

    private:
        InterstitialStrategyInterval& AsInterval() const;
        IInterstitialStrategy* strategy_;
    };

    // A developer build may put another adapter in place of the network's (set before Initialize;
    // empty: the network's adapter).
    static inline std::function<std::unique_ptr<AbstractMediation>()> AdapterFactory;

    static inline Engine::Event<AdType> AdShown;
    static inline Engine::Event<AdType> AdDismissed;

    // Start and lifecycle.
    static void Initialize();
    static void OnApplicationPause(bool pause);
    static bool SdkInitialized() { return sdkInitialized; }
    static AbstractMediation* Client() { return mediation.get(); }

    // Rewarded videos.
    static void RequestRewardedVideo();
    static bool IsRewardedAvailable();
    static void ShowRewardedVideoIfAvailable(RewardType type, Action onRewarded, Action onDismissed = nullptr,
                                             Action onNoAds = nullptr);
    static bool ShowRewardedVideo(RewardType type, Action onRewarded, Action onDismissed);
    static void ShowNoAdAlert();
    static void OnRewardedVideoExpired(std::string adUnit);
    static std::int32_t WatchVideoCount();
    static const std::map<RewardType, std::string>& PlacementMapping();
    static const VideoHandler& PendingRequest() { return handler; }

    // Interstitials, loading and banners.
    static void LoadAllAds();
    static void RequestInterstitial();
    static bool IsInterstitialAvaliable();
    static void TriggerInterstitialEvent(Action final = nullptr);
    static void TriggerInterstitialEvent(IInterstitialEventData* data, Action final);
    static void ShowInterstitial();
    static void LoadBanner(BannerPosition position = BannerPosition::BottomCenter);
    static void ShowBanner(BannerPosition position = BannerPosition::BottomCenter);
    static void HideBanner();
    static void DestroyBanner();
    static void OnGdprChanged(Vesk::EventType key, const Engine::Any& data);
    static std::int32_t WatchInterstitialCount();

    static bool SupportInterstitial() { return supportInterstitial; }
    static void SetSupportInterstitial(bool value) { supportInterstitial = value; }
    static bool SupportBanner() { return supportBanner; }
    static void SetSupportBanner(bool value) { supportBanner = value; }
    static StrategyRef ActiveInterstitialStrategy() { return StrategyRef(StrategySlot().get()); }
    static void SetActiveInterstitialStrategy(std::shared_ptr<IInterstitialStrategy> strategy) {
        StrategySlot() = std::move(strategy);
    }

    // Consent, tools and state.
    static void GrantGdpr();
    static void RevokeGdpr();
    static bool GdprApplicable();
    static void ShowDebugger();
    static bool ShouldShowAds();
    static bool IsAdShowing() { return isAdShowing; }
    static double AdTrackingTs() { return adTrackingTs; }
    static bool AdJustShown();

    static constexpr const char* WatchVideoCountKey = "_watch_video_count_";
    static constexpr const char* WatchInterstitialCountKey = "_watch_interstitial_count_";

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    friend class MediationTestAccess;

    static void OnSdkInitializedEvent();
    static void OnAdShown(AdType type);
    static void OnAdDismissed(AdType type);
    static bool StartRewardedVideo();
    static void OnCompletedRewarded(std::int32_t count, RewardType type);
    static void DelayRequestRewardedVideo();
    static void DelayRequestInterstitial();
    static bool RequireClient(const char* operation);
    static bool ShouldShowInterstitial();
    static bool ShouldShowBanner();

    // Interstitial handlers.
    static void OnInterstitialLoaded(std::string adUnit);
    static void OnInterstitialLoadFailed(std::string adUnit, std::string error);
    static void OnInterstitialDisplayed(std::string adUnit);
    static void OnInterstitialDisplayFailed(std::string adUnit, std::string error);
    static void OnInterstitialClicked(std::string adUnit);
    static void OnInterstitialDismissed(std::string adUnit);
    static void OnInterstitialExpired(std::string adUnit);
    // Rewarded handlers (their names are those of the log lines).
    static void OnRewaredVideoLoaded(std::string adUnit);
    static void OnRewaredVideoFailedToLoad(std::string adUnit, std::string error);
    static void OnRewaredVideoDisplayed(std::string adUnit);
    static void OnRewaredVideoDisplayFailed(std::string adUnit, std::string error);
    static void OnRewaredVideoClicked(std::string adUnit);
    static void OnRewaredVideoDismissed(std::string adUnit);
    static void OnRewaredVideoReceivedReward(std::string adUnit, Reward reward);

    static inline bool isAdShowing = false;
    static inline double adTrackingTs = 0.0;
    static inline bool sdkInitialized = false;
    static inline bool initialized = false;
    static std::unique_ptr<AbstractMediation> mediation;
    static VideoHandler handler;
    static inline std::optional<Engine::RoutineHandle> requestRewardedVideoRoutine;
    static inline std::int32_t delayRequestRewardedDuration = 0;

    static inline bool supportBanner = false;
    static inline bool supportInterstitial = true;
    static inline bool preloaded = false;
    static inline bool bannerCreated = false;
    // Made on first use, so that its clock starts with the facade's, not at program start.
    static std::shared_ptr<IInterstitialStrategy>& StrategySlot();
    static inline std::optional<std::shared_ptr<IInterstitialStrategy>> activeInterstitialStrategy;
    static inline Action interstitialDismissHandler;
    static inline std::optional<Engine::RoutineHandle> requestInterstitialRoutine;
    static inline std::int32_t delayRequestInterstitialDuration = 0;
};

ENGINE_DESCRIBE_ENUM(Mediation::RewardType, None, Offline, Gold, Speed, Power, GoldExtra, ShopDiamond,
                     ShopGold, TimeTravel, CostReduce, Spin, Evolve, UpgradeBooster, Customization, Powerup);
ENGINE_DESCRIBE_ENUM(Mediation::AdType, Banner, Interstitial, Rewarded);
ENGINE_DESCRIBE_ENUM(Mediation::BannerPosition, TopLeft, TopCenter, TopRight, Centered, BottomLeft,
                     BottomCenter, BottomRight);
ENGINE_DESCRIBE_ENUM(Mediation::InterstitialEvent, None, GameEnd, GameReplay, Back);
