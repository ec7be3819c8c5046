/*
 * Runs the game's ads through one adapter, using static functions and static state. Callers ask
 * for a rewarded video or an interstitial; the adapter's events come back to the On... functions,
 * which run the stored callbacks, keep the counters, ask for the next ad and report to analytics
 * and the event dispatcher. A rewarded request waits in `handler`, an interstitial's closing
 * action in interstitialDismissHandler. Initialize has to come first: until then, operations that
 * need the adapter log an error or answer false. Failed loads are retried through Executor with a
 * growing wait.
 */
#include "services/ads/Mediation.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "economy/settings/CachedValue.h"
#include "economy/time/TimeUtils.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/logging/Logger.h"
#include "foundation/localization/T.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/ads/IronSourceAds.h"
#include "services/analytics/Analytics.h"
#include "services/bridge/Utils.h"
#include "services/executors/Executor.h"
#include "services/store/Store.h"

namespace {

using Vesk::EventDispatcher;
using Vesk::EventType;

// Upper bounds in seconds for the wait before a failed load is tried again, for the two ad kinds.
constexpr std::int32_t kRewardedRetryCap = 15;
constexpr std::int32_t kInterstitialRetryCap = 25;
constexpr double kJustShownSeconds = 10.0;

// Pairs of a video count and the greatest number of hours since install at which reaching it is
// reported.
const std::array<std::pair<std::int32_t, double>, 2> FirstRVTimedCountEvents{{{10, 48.0}, {15, 72.0}}};
// Counts reported whatever the time since install. 10 stands in both tables, so the tenth video
// can raise two analytics events.
const std::array<std::int32_t, 3> FirstRVCountEvents{10, 20, 30};

void Info(const std::string& operation, const std::string& message) {
    Engine::Log::Info(Engine::Format("<color=green>Mediation.{0}</color>: {1}", operation, message));
}

void Error(const std::string& operation, const std::string& message) {
    Engine::Log::Error(Engine::Format("Mediation.{0}: {1}", operation, message));
}

// Builds a number kept in PlayerPrefs under `key`; the two lambdas are its read and write sides,
// so the count survives a restart of the game.
Vesk::KeyedValue<std::int32_t> MakeCounter(const char* key) {
    return Vesk::KeyedValue<std::int32_t>(
        key, [](const std::string& k, const std::int32_t& d) { return Engine::PlayerPrefs::GetInt(k, d); },
        [](const std::string& k, const std::int32_t& v) { Engine::PlayerPrefs::SetInt(k, v); }, 0);
}

// As a local static the counter is built at the first call, not while globals are being
// initialised.
Vesk::KeyedValue<std::int32_t>& VideoCounter() {
    static Vesk::KeyedValue<std::int32_t> counter = MakeCounter(Mediation::WatchVideoCountKey);
    return counter;
}

Vesk::KeyedValue<std::int32_t>& InterstitialCounter() {
    static Vesk::KeyedValue<std::int32_t> counter = MakeCounter(Mediation::WatchInterstitialCountKey);
    return counter;
}

// Sends an empty payload: a listener to RewardedAvailabilityChanged, for example, has to ask
// IsRewardedAvailable for the answer.
void Dispatch(EventType key) { EventDispatcher::Instance().Dispatch(key, Engine::Any{}); }

// An empty optional and a finished routine both count as not pending.
bool Pending(const std::optional<Engine::RoutineHandle>& routine) { return routine && routine->IsRunning(); }

// Empties the slot before running the action. A callback may thus store a follow-up in the same
// slot without losing it, and a second call finds nothing to run.
void RunAndClear(Mediation::Action& action) {
    Mediation::Action run = std::move(action);
    action = nullptr;
    if (run) run();
}

}  // namespace

std::unique_ptr<AbstractMediation> Mediation::mediation;
Mediation::VideoHandler Mediation::handler;

// --- vocabulary ---------------------------------------------------------------------------------

std::string Mediation::Reward::ToString() const { return Engine::Format("Reward({0}, {1})", label, amount); }

// Gold and GoldExtra share a placement, so a name cannot be mapped back to one type. A type absent
// here is still shown, by the ShowRewarded() without placement and with an error line.
const std::map<Mediation::RewardType, std::string>& Mediation::PlacementMapping() {
    static const std::map<RewardType, std::string> placements{
        {RewardType::Offline, "RV_BACK_TO_GAME"},       {RewardType::Gold, "RV_DOUBLE_MONEY"},
        {RewardType::Speed, ""},                        {RewardType::GoldExtra, "RV_DOUBLE_MONEY"},
        {RewardType::ShopDiamond, "RV_SHOP_DIAMONDS"},  {RewardType::ShopGold, "RV_SHOP_MONEY"},
        {RewardType::TimeTravel, "RV_FLYING_CHEST"},    {RewardType::Spin, "RV_EXTRA_SPINS"},
        {RewardType::Evolve, "RV_LIFE_EVOLVE"},         {RewardType::UpgradeBooster, "RV_BOOSTERS_MENU"},
        {RewardType::Powerup, "RV_DOUBLE_SPEED"},
    };
    return placements;
}

// --- the pending request ------------------------------------------------------------------------

void Mediation::VideoHandler::Setup(RewardType type, Action onRewarded, Action onDismissed) {
    // Replaces the former request whole; callbacks of it that are still waiting are overwritten
    // without being run.
    Type = type;
    OnRewardedCallback = std::move(onRewarded);
    OnDismissedCallback = std::move(onDismissed);
    // Extra parameters belong to one request, so they have to be filled in after Setup.
    ExtraParams.clear();
    // A leftover rewarded = true would let a bare dismissal of the new video deliver its reward.
    rewarded = false;
    dismissed = false;
}

// Reward and dismissal may come in either order. A reward that comes second is logged as an error
// but still delivered, since CheckReward then finds both flags set.
void Mediation::VideoHandler::OnRewarded() {
    rewarded = true;
    Info("OnRewarded", "Reward received");
    if (dismissed) Error("OnRewarded", "Rewarded event fired after Dismissed event");
    CheckReward();
}

void Mediation::VideoHandler::OnDismissed() {
    dismissed = true;
    Info("OnDismissed", "Dismissed");
    // Runs ahead of the dismissal callback, so in the order reward, dismissal the player's reward
    // is delivered first.
    CheckReward();
    RunAndClear(OnDismissedCallback);
}

// The first of the two notices returns at the test, the second delivers. RunAndClear empties the
// callback, so a repeated notice does not deliver again.
void Mediation::VideoHandler::CheckReward() {
    if (!dismissed || !rewarded) return;
    Info("CheckReward", "Delivering reward...");
    RunAndClear(OnRewardedCallback);
}

void Mediation::VideoHandler::OnDisplayFailed() {
    Info("OnDisplayFailed", "Dimissing...");
    // Taken out before Reset erases it and run after Reset, so a callback that starts a new
    // request does not have that request wiped. The reward callback is discarded unrun.
    Action onDismissed = std::move(OnDismissedCallback);
    Reset();
    if (onDismissed) onDismissed();
}

// Type stays as it was, so analytics calls after a reset still name the last request's type.
void Mediation::VideoHandler::Reset() {
    OnRewardedCallback = nullptr;
    OnDismissedCallback = nullptr;
    ExtraParams.clear();
    rewarded = false;
    dismissed = false;
}

// --- pacing -------------------------------------------------------------------------------------

Mediation::InterstitialStrategyInterval::InterstitialStrategyInterval()
    : lastShownSeconds(TimeUtils::CurrentSeconds() + FirstDelaySeconds) {}

// The constructor puts lastShownSeconds in the future, so elapsed starts negative. With a first
// delay of 30 and an interval of 60, say, the first interstitial has to wait more than 90 seconds.
// The event data plays no part.
bool Mediation::InterstitialStrategyInterval::ShouldShowInterstitial(IInterstitialEventData*) {
    const double elapsed = TimeUtils::CurrentSeconds() - lastShownSeconds;
    Logger::_Log<InterstitialStrategyInterval>("InterstitialStrategyInterval: Elapsed {0:0.0}/{1}", elapsed, interval);
    // Strict: at exactly the interval the answer is still no.
    return interval < elapsed;
}

void Mediation::InterstitialStrategyInterval::OnInterstitialShown() { lastShownSeconds = TimeUtils::CurrentSeconds(); }

// A rewarded video restarts the pause as well, so an interstitial does not follow right behind it.
void Mediation::InterstitialStrategyInterval::OnRewardedBonus() { lastShownSeconds = TimeUtils::CurrentSeconds(); }

// dynamic_cast gives null for another kind of strategy and for a null pointer alike, so both end
// in the exception, which Interval and SetInterval let through.
Mediation::InterstitialStrategyInterval& Mediation::StrategyRef::AsInterval() const {
    auto* interval = dynamic_cast<InterstitialStrategyInterval*>(strategy_);
    if (!interval) throw std::logic_error("Mediation: the active interstitial strategy is not an interval strategy");
    return *interval;
}

double Mediation::StrategyRef::Interval() const { return AsInterval().Interval(); }

void Mediation::StrategyRef::SetInterval(double seconds) const { AsInterval().SetInterval(seconds); }

// Builds the interval strategy on first use. The optional tells "not set" from "set to null": a
// null strategy stored through the returned reference is kept, so callers have to test the
// pointer.
std::shared_ptr<Mediation::IInterstitialStrategy>& Mediation::StrategySlot() {
    if (!activeInterstitialStrategy) activeInterstitialStrategy = std::make_shared<InterstitialStrategyInterval>();
    return *activeInterstitialStrategy;
}

// --- start and lifecycle ------------------------------------------------------------------------

void Mediation::Initialize() {
    // Without this test a second call would replace the running adapter and drop its queued
    // events.
    if (initialized) {
        Engine::Log::Info("Mediation is already initialized");
        return;
    }
    StrategySlot();  // the pacing clock starts with the facade
    // The factory takes effect only if set before this point; when it is absent or returns null,
    // IronSourceAds is used.
    mediation = AdapterFactory ? AdapterFactory() : nullptr;
    if (!mediation) mediation = std::make_unique<IronSourceAds>();
    initialized = true;
    using Unit = Engine::Delegate<void(std::string)>;
    using Failure = Engine::Delegate<void(std::string, std::string)>;
    using Rewarding = Engine::Delegate<void(std::string, Reward)>;
    AbstractMediation& m = *mediation;
    // The handlers are added before the adapter starts, because IronSourceAds calls back inside
    // its Initialize and its notices may follow at once.
    m.OnInterstitialLoadedEvent.Add(Unit::Bind<&Mediation::OnInterstitialLoaded>());
    m.OnInterstitialLoadFailedEvent.Add(Failure::Bind<&Mediation::OnInterstitialLoadFailed>());
    m.OnInterstitialDisplayedEvent.Add(Unit::Bind<&Mediation::OnInterstitialDisplayed>());
    m.OnInterstitialDisplayFailedEvent.Add(Failure::Bind<&Mediation::OnInterstitialDisplayFailed>());
    m.OnInterstitialClickedEvent.Add(Unit::Bind<&Mediation::OnInterstitialClicked>());
    m.OnInterstitialDismissedEvent.Add(Unit::Bind<&Mediation::OnInterstitialDismissed>());
    m.OnInterstitialExpiredEvent.Add(Unit::Bind<&Mediation::OnInterstitialExpired>());
    m.OnRewardedAdLoadedEvent.Add(Unit::Bind<&Mediation::OnRewaredVideoLoaded>());
    m.OnRewardedAdLoadFailedEvent.Add(Failure::Bind<&Mediation::OnRewaredVideoFailedToLoad>());
    m.OnRewardedAdDisplayedEvent.Add(Unit::Bind<&Mediation::OnRewaredVideoDisplayed>());
    m.OnRewardedAdDisplayFailedEvent.Add(Failure::Bind<&Mediation::OnRewaredVideoDisplayFailed>());
    m.OnRewardedAdClickedEvent.Add(Unit::Bind<&Mediation::OnRewaredVideoClicked>());
    m.OnRewardedAdDismissedEvent.Add(Unit::Bind<&Mediation::OnRewaredVideoDismissed>());
    m.OnRewardedAdReceivedRewardEvent.Add(Rewarding::Bind<&Mediation::OnRewaredVideoReceivedReward>());
    m.OnRewardedAdExpiredEvent.Add(Unit::Bind<&Mediation::OnRewardedVideoExpired>());
    m.Initialize(&Mediation::OnSdkInitializedEvent, SupportInterstitial(), SupportBanner());
}

// With IronSourceAds this runs inside Mediation::Initialize, with DummyMediation and an Executor
// two seconds later, so callers should not rely on either timing.
void Mediation::OnSdkInitializedEvent() {
    Info("OnSdkInitializedEvent", "");
    Dispatch(EventType::MopubInitialized);
    sdkInitialized = true;
}

// Gate for operations that need the adapter; on false the caller gives up, and the error line
// names the operation.
bool Mediation::RequireClient(const char* operation) {
    if (mediation) return true;
    Error(operation, "Mediation is not initialized");
    return false;
}

void Mediation::OnApplicationPause(bool pause) {
    if (RequireClient("OnApplicationPause")) mediation->OnApplicationPause(pause);
}

// Called when a show is requested, before the network confirms it; a display failure is balanced
// by OnAdDismissed. AdShown subscribers run before the flag is set and still read its former
// value.
void Mediation::OnAdShown(AdType type) {
    AdShown.Invoke(type);
    isAdShowing = true;
    adTrackingTs = TimeUtils::CurrentSeconds();
}

void Mediation::OnAdDismissed(AdType type) {
    adTrackingTs = TimeUtils::CurrentSeconds();
    AdDismissed.Invoke(type);
    // Cleared after the event, so AdDismissed subscribers still get true from AdJustShown.
    isAdShowing = false;
}

bool Mediation::AdJustShown() { return isAdShowing || TimeUtils::CurrentSeconds() - adTrackingTs < kJustShownSeconds; }

// --- rewarded road ------------------------------------------------------------------------------

void Mediation::RequestRewardedVideo() {
    if (RequireClient("RequestRewardedVideo")) mediation->LoadRewarded();
}

// A missing adapter gives a plain false with no error line, so this can be polled before
// Initialize.
bool Mediation::IsRewardedAvailable() { return mediation && mediation->IsRewardedAvailable(); }

void Mediation::ShowRewardedVideoIfAvailable(RewardType type, Action onRewarded, Action onDismissed, Action onNoAds) {
    if (IsRewardedAvailable()) {
        ShowRewardedVideo(type, std::move(onRewarded), std::move(onDismissed));
        return;
    }
    // On this road neither onRewarded nor onDismissed runs, just onNoAds if there is one, and then
    // the alert.
    if (onNoAds) onNoAds();
    ShowNoAdAlert();
}

bool Mediation::ShowRewardedVideo(RewardType type, Action onRewarded, Action onDismissed) {
    // Has to come first, as StartRewardedVideo takes the reward type from `handler`.
    handler.Setup(type, std::move(onRewarded), std::move(onDismissed));
    const bool started = StartRewardedVideo();
    if (!started) {
        Error("ShowRewardedVideo", "No rewarded available");
        // Runs onDismissed before this function returns, so the caller sees its callback ahead of
        // the false result.
        handler.OnDisplayFailed();
    }
    // True means the adapter was asked to show; a failure after that arrives through
    // OnRewaredVideoDisplayFailed.
    return started;
}

bool Mediation::StartRewardedVideo() {
    if (!IsRewardedAvailable()) return false;
    OnAdShown(AdType::Rewarded);
    const auto& placements = PlacementMapping();
    const auto found = placements.find(handler.Type);
    if (found != placements.end()) {
        mediation->ShowRewarded(found->second);
    } else {
        Logger::Error("Mediation", "No placement for {0}", Engine::Enums::Text(handler.Type));
        mediation->ShowRewarded();
    }
    return true;
}

void Mediation::ShowNoAdAlert() {
    Vesk::Utils::ShowSystemAlert(T::_("Main/Whoops"), T::_("Main/There is no ads available right now"),
                                 T::_("Common/OK"), std::nullopt, std::nullopt, nullptr);
}

std::int32_t Mediation::WatchVideoCount() { return VideoCounter().Value(); }

void Mediation::OnRewaredVideoLoaded(std::string) {
    Info("OnRewaredVideoLoaded", "");
    // The next failed load waits one second again.
    delayRequestRewardedDuration = 0;
    Dispatch(EventType::RewardedAvailabilityChanged);
}

void Mediation::OnRewaredVideoFailedToLoad(std::string adUnit, std::string) {
    Error("OnRewaredVideoFailedToLoad", adUnit);
    DelayRequestRewardedVideo();
    // A load belongs to no request, so the type reported is that of the latest Setup.
    Analytics::OnVideoError(handler.Type);
}

void Mediation::OnRewaredVideoDisplayed(std::string) {
    Info("OnRewaredVideoDisplayed", "");
    // The counterpart AdsAudioFinish is sent on dismissal.
    Dispatch(EventType::AdsAudioStart);
    Analytics::OnVideoShown(handler.Type);
}

void Mediation::OnRewaredVideoDisplayFailed(std::string adUnit, std::string error) {
    Error("OnRewaredVideoDisplayFailed", Engine::Format("unit={0}, error={1}", adUnit, error));
    // Copied first, because the callback run by handler.OnDisplayFailed may start another request
    // and change handler.Type.
    const RewardType type = handler.Type;
    OnAdDismissed(AdType::Rewarded);
    handler.OnDisplayFailed();
    // Asks at once, without the growing wait used for failed loads.
    if (mediation) mediation->LoadRewarded();
    Dispatch(EventType::RewardedAvailabilityChanged);
    Analytics::OnVideoError(type);
}

void Mediation::OnRewaredVideoClicked(std::string) {
    Info("OnRewaredVideoClicked", "");
    Analytics::OnVideoClicked(handler.Type);
}

void Mediation::OnRewaredVideoDismissed(std::string) {
    Info("OnRewaredVideoDismissed", "");
    // Comes before the callbacks: one that shows another video sets isAdShowing again, and
    // clearing the flag afterwards would hide that ad.
    OnAdDismissed(AdType::Rewarded);
    if (mediation) mediation->LoadRewarded();
    handler.OnDismissed();
    Dispatch(EventType::AdsAudioFinish);
    Dispatch(EventType::RewardedAvailabilityChanged);
}

void Mediation::OnRewaredVideoReceivedReward(std::string adUnit, Reward reward) {
    Info("OnRewaredVideoReceivedReward", Engine::Format("{0}, {1}", adUnit, reward.ToString()));
    // Copied for the same reason as on a display failure: the reward callback may start a new
    // request.
    const RewardType type = handler.Type;
    // Counted on the reward, not on display or close. With 9 stored, 10 is written before
    // analytics and the callback run.
    const std::int32_t count = VideoCounter().Value() + 1;
    VideoCounter().SetValue(count);
    Analytics::OnVideoCompleted(type, count);
    handler.OnRewarded();
    OnCompletedRewarded(count, type);
    if (const auto& strategy = StrategySlot()) strategy->OnRewardedBonus();
}

void Mediation::OnRewardedVideoExpired(std::string adUnit) {
    Error("OnRewardedVideoExpired", adUnit);
    // An expired video takes the same delayed road as a failed load and lengthens the wait in the
    // same way.
    DelayRequestRewardedVideo();
    Analytics::LogEvent(Analytics::ClientFlags::AllButTenjin, "Video Expired");
    Dispatch(EventType::RewardedAvailabilityChanged);
}

void Mediation::OnCompletedRewarded(std::int32_t count, RewardType) {
    // Tests for equality, so a mark is reported as the count reaches it: 20 gives rewarded_20th,
    // 21 gives nothing.
    if (std::find(FirstRVCountEvents.begin(), FirstRVCountEvents.end(), count) != FirstRVCountEvents.end()) {
        Analytics::LogEvent(Engine::Format("rewarded_{0}th", count));
    }
    const float hours = Analytics::HoursSinceInstall();
    for (const auto& [n, limit] : FirstRVTimedCountEvents) {
        // The limit is inclusive: the tenth video at hour 48 gives 10th_rv_48 beside
        // rewarded_10th, at hour 48.5 just the latter.
        if (n == count && hours <= limit) {
            Analytics::LogEvent(Engine::Format("{0}th_rv_{1}", n, static_cast<std::int32_t>(limit)));
            break;
        }
    }
}

void Mediation::DelayRequestRewardedVideo() {
    Executor* executor = Executor::Instance();
    // While a retry is waiting, a further failure neither adds a second one nor lengthens the
    // wait. Without an Executor no retry is scheduled.
    if (Pending(requestRewardedVideoRoutine) || !executor) return;
    // Successive failures wait 1, 2, 3 seconds and so on; 15 + 1 is held at 15.
    delayRequestRewardedDuration = std::min(delayRequestRewardedDuration + 1, kRewardedRetryCap);
    Error("DelayRequestRewardedVideo",
          Engine::Format("Request new rewarded video in {0} seconds", delayRequestRewardedDuration));
    requestRewardedVideoRoutine = executor->Delay(static_cast<float>(delayRequestRewardedDuration), [] {
        RequestRewardedVideo();
        requestRewardedVideoRoutine.reset();
    });
}

// --- interstitials, loading, banners ------------------------------------------------------------

bool Mediation::ShouldShowInterstitial() { return supportInterstitial && Store::ShouldShowAds(); }

bool Mediation::ShouldShowBanner() { return supportBanner && Store::ShouldShowAds(); }

void Mediation::LoadAllAds() {
    if (!RequireClient("LoadAllAds")) return;
    // Rewarded videos are loaded whatever Store says about ads; the two kinds below depend on it
    // and on their support flags.
    mediation->LoadRewarded();
    if (ShouldShowInterstitial()) mediation->LoadInterstitial();
    if (ShouldShowBanner()) LoadBanner(BannerPosition::BottomCenter);
}

void Mediation::RequestInterstitial() {
    if (RequireClient("RequestInterstitial")) mediation->LoadInterstitial();
}

bool Mediation::IsInterstitialAvaliable() { return mediation && mediation->IsInterstitialAvailable(); }

// Passes null event data, so a strategy has to accept a null pointer.
void Mediation::TriggerInterstitialEvent(Action final) { TriggerInterstitialEvent(nullptr, std::move(final)); }

void Mediation::TriggerInterstitialEvent(IInterstitialEventData* data, Action final) {
    // An action still waiting from an earlier trigger is dropped here without being run.
    interstitialDismissHandler = nullptr;
    Info("TriggerInterstitialEvent", "");
    // The shared copy keeps the strategy alive during the call even if the slot receives another
    // one.
    const std::shared_ptr<IInterstitialStrategy> strategy = StrategySlot();
    // The strategy is asked only once ads are wanted at all. A no from these tests, or from the
    // availability check, runs `final` at once so the game can go on.
    if (ShouldShowInterstitial() && strategy && strategy->ShouldShowInterstitial(data)) {
        if (IsInterstitialAvaliable()) {
            // Stored before the show, so that the dismissal or display failure finds it and runs
            // it.
            interstitialDismissHandler = std::move(final);
            ShowInterstitial();
        } else {
            if (final) final();
            Error("TriggerInterstitialEvent", "No Interstitial to Show");
        }
        return;
    }
    if (final) final();
}

void Mediation::ShowInterstitial() {
    // Availability is the one test here: called directly, this skips the Store check and the
    // pacing.
    if (!IsInterstitialAvaliable()) {
        Error("ShowInterstitial", "No Interstitial Available");
        return;
    }
    OnAdShown(AdType::Interstitial);
    mediation->ShowInterstitial();
}

std::int32_t Mediation::WatchInterstitialCount() { return InterstitialCounter().Value(); }

void Mediation::OnInterstitialLoaded(std::string adUnit) {
    Info("OnInterstitialLoaded", adUnit);
    delayRequestInterstitialDuration = 0;
}

void Mediation::OnInterstitialLoadFailed(std::string adUnit, std::string) {
    Error("OnInterstitialLoadFailed", adUnit);
    DelayRequestInterstitial();
}

void Mediation::OnInterstitialDisplayed(std::string adUnit) {
    Info("OnInterstitialDisplayed", adUnit);
    // Counted when the display is confirmed, so a failed display adds nothing.
    InterstitialCounter().SetValue(InterstitialCounter().Value() + 1);
    Analytics::OnInterstitialStarted();
}

void Mediation::OnInterstitialDisplayFailed(std::string adUnit, std::string) {
    Info("OnInterstitialDisplayFailed", adUnit);
    // Balances the OnAdShown made on request. The strategy is not told of the failure, so its
    // clock is unchanged and the next trigger may try again.
    OnAdDismissed(AdType::Interstitial);
    RunAndClear(interstitialDismissHandler);
    if (mediation) mediation->LoadInterstitial();
}

void Mediation::OnInterstitialClicked(std::string adUnit) {
    Info("OnInterstitialClicked", adUnit);
    Analytics::OnInterstitialClicked();
}

void Mediation::OnInterstitialDismissed(std::string adUnit) {
    Info("OnInterstitialDismissed ", adUnit);
    OnAdDismissed(AdType::Interstitial);
    RunAndClear(interstitialDismissHandler);
    if (mediation) mediation->LoadInterstitial();
    // Pacing restarts at the close, so time spent inside the ad does not count towards the
    // interval.
    if (const auto& strategy = StrategySlot()) strategy->OnInterstitialShown();
    Analytics::OnInterstitialFinished();
}

void Mediation::OnInterstitialExpired(std::string adUnit) {
    Error("OnInterstitialExpired", adUnit);
    // Unlike an expired rewarded video, this is asked for again without a wait.
    if (mediation) mediation->LoadInterstitial();
}

void Mediation::DelayRequestInterstitial() {
    Executor* executor = Executor::Instance();
    if (Pending(requestInterstitialRoutine) || !executor) return;
    // Same scheme as the rewarded retry, with its own handle and wait: 1, 2, 3 seconds up to 25.
    delayRequestInterstitialDuration = std::min(delayRequestInterstitialDuration + 1, kInterstitialRetryCap);
    Error("DelayRequestInterstitial",
          Engine::Format("Request new Interstitial in {0} seconds", delayRequestInterstitialDuration));
    requestInterstitialRoutine = executor->Delay(static_cast<float>(delayRequestInterstitialDuration), [] {
        RequestInterstitial();
        requestInterstitialRoutine.reset();
    });
}

void Mediation::LoadBanner(BannerPosition position) {
    // Once a banner has been requested, a later call has no effect, even with another position.
    if (!RequireClient("LoadBanner") || bannerCreated) return;
    mediation->LoadBanner(position);
    bannerCreated = true;
}

void Mediation::ShowBanner(BannerPosition position) {
    if (!RequireClient("ShowBanner") || !ShouldShowBanner()) return;
    LoadBanner(position);
    mediation->ShowBanner();
}

void Mediation::HideBanner() {
    if (RequireClient("HideBanner")) mediation->HideBanner();
}

void Mediation::DestroyBanner() {
    if (RequireClient("DestroyBanner")) mediation->DestroyBanner();
}

void Mediation::OnGdprChanged(Vesk::EventType, const Engine::Any&) {
    Engine::Log::Info("Mediation.OnGdprChanged, cache ads if hadn't");
    // The first consent change loads the ads; later ones just write the log line above.
    if (preloaded) return;
    preloaded = true;
    Info("OnGdprChanged", "GDPR Changed. Request all ads");
    LoadAllAds();
}

// --- consent, tools, state ----------------------------------------------------------------------

void Mediation::GrantGdpr() {
    if (RequireClient("GrantGdpr")) mediation->GrantGdpr();
}

void Mediation::RevokeGdpr() {
    if (RequireClient("RevokeGdpr")) mediation->RevokeGdpr();
}

// An adapter that has no answer yet counts as not applicable, as does a missing adapter.
bool Mediation::GdprApplicable() { return mediation && mediation->IsGdprApplicable().value_or(false); }

void Mediation::ShowDebugger() { Info("ShowDebugger", "No mediation debugger in this build"); }

bool Mediation::ShouldShowAds() { return Store::ShouldShowAds(); }

// Puts the facade's static state back to its starting point. A new static member needs a line here
// too, or its value would survive the reset.
const Engine::StaticState Mediation::staticState{"Mediation", [] {
    // Destroying the adapter drops its queued events, so they do not reach the state cleared
    // below.
    mediation.reset();
    AdapterFactory = nullptr;
    initialized = false;
    sdkInitialized = false;
    isAdShowing = false;
    adTrackingTs = 0.0;
    handler = VideoHandler{};
    requestRewardedVideoRoutine.reset();
    delayRequestRewardedDuration = 0;
    supportBanner = false;
    preloaded = false;
    bannerCreated = false;
    interstitialDismissHandler = nullptr;
    requestInterstitialRoutine.reset();
    delayRequestInterstitialDuration = 0;
    AdShown = {};
    AdDismissed = {};
    VideoCounter().Reset();
    InterstitialCounter().Reset();
    supportInterstitial = true;
    // Emptied, not set to null, so the next StrategySlot call builds a new interval strategy with
    // a new first delay.
    activeInterstitialStrategy.reset();
}};
