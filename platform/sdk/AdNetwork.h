#pragma once
// Engine::Sdk::AdNetwork: the ad network of this platform, a simulation that behaves like a real
// network SDK towards its caller, so that the game's adverts are played and tested whole.
//
// Operations (any thread): OnApplicationPause, IsRewardedVideoAvailable, ShowRewardedVideo (with
// or without a placement), IsInterstitialReady, LoadInterstitial, ShowInterstitial.
// Notices (AdNotice): rewarded opened, clicked (placement), closed, availability changed (bool),
// rewarded (placement with reward name and amount), show failed (error code and description);
// interstitial ready, load failed (error), opened, clicked, closed, show failed (error).
//
// Running (Start):
// - Rewarded videos load by themselves after Start and after every show ends: after a latency
//   drawn between minLatency and maxLatency seconds (real time) the load succeeds with the
//   chance `fill`, which makes the video available and sends availability true; a failed load
//   sends nothing and tries again after its own back-off (retryBase seconds, doubling up to
//   retryMax).
// - Show while no video is available: show failed (code 509, "No ads to show"). Show while one
//   is: availability false, then opened; after watchSeconds of real time (the watch is held while
//   the application is paused) the outcome: Complete sends rewarded and closed in the configured
//   order, Skip sends closed only, Fail sends show failed (code 520, "Show failed").
//   With auto-close off (a window shows the advert) the outcome waits for CloseAd() once the
//   watch time is over; CloseAd() before that is a skip.
// - Interstitials load on request: after the latency, ready (chance `fill`) or load failed
//   (code 509, "No Fill"). Show clears the ready state and sends opened, then after the watch
//   time closed (show failed for the Fail outcome); showing without one sends show failed.
// - Notices come from the network's worker thread, never inside the call that caused them.
//   Stop() ends the worker and joins it; no notice is sent after it returns.
// - "Real time" is the device clock's monotonic time (DeviceClock). A test that freezes it steps
//   the network: each hand-made move of the frozen clock returns once the worker has sent every
//   notice due by the new moment (a move by zero waits for the notices due now).
// Scripted (StartScripted): no worker and no timing. The operations record what was asked
// (Calls()) and change availability as above (a show clears it), but send nothing; the test
// sends each notice with Push, on the thread it calls from. A pushed availability or ready
// notice also sets the network's own state, and a pushed closed or show failed ends CurrentAd().
//
// Subscriptions: Subscribe(notice, owner, handler) returns a token; a second subscription of one
// owner to one notice is refused (token 0) while the first stands. Handlers run without the
// network's state lock, so they may call the network; Unsubscribe waits for a delivery running
// on another thread to finish, so an owner that unsubscribes is never called afterwards.
//
// Settings: defaults in code, overridden by "sdk.json" in the document folder (LoadSettings):
//   {"fill": 1.0, "minLatency": 1.0, "maxLatency": 5.0, "retryBase": 2.0, "retryMax": 30.0,
//    "watchSeconds": 5.0, "outcome": "complete" | "skip" | "fail",
//    "order": "reward-then-close" | "close-then-reward", "rewardName": "Gold", "rewardAmount": 1,
//    "seed": 1}
// A missing file gives the defaults; an unreadable file or a bad value is logged as a warning and
// that value keeps its default.
// Thread-safe.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/GlobalState.h"

namespace Engine::Sdk {

enum class AdNotice {
    RewardedOpened,
    RewardedClicked,
    RewardedClosed,
    RewardedAvailabilityChanged,
    RewardedRewarded,
    RewardedShowFailed,
    InterstitialReady,
    InterstitialLoadFailed,
    InterstitialOpened,
    InterstitialClicked,
    InterstitialClosed,
    InterstitialShowFailed,
};

struct AdError {
    std::int32_t code = 0;
    std::string description;
};

struct AdPlacement {
    std::string name;
    std::string rewardName;
    std::int32_t rewardAmount = 0;
};

struct AdNoticeData {
    AdNotice notice = AdNotice::RewardedOpened;
    bool available = false;  // availability changed
    AdPlacement placement;   // clicked, rewarded
    AdError error;           // load failed, show failed
};

enum class WatchOutcome { Complete, Skip, Fail };
enum class RewardOrder { RewardThenClose, CloseThenReward };
enum class AdKind { Rewarded, Interstitial };

struct AdNetworkSettings {
    double fill = 1.0;
    double minLatency = 1.0;
    double maxLatency = 5.0;
    double retryBase = 2.0;
    double retryMax = 30.0;
    double watchSeconds = 5.0;
    WatchOutcome outcome = WatchOutcome::Complete;
    RewardOrder order = RewardOrder::RewardThenClose;
    std::string rewardName = "Gold";
    std::int32_t rewardAmount = 1;
    std::uint64_t seed = 1;
    // Off while a window shows the advert and its close button.
    bool autoClose = true;
};

// The advert on screen.
struct ShownAd {
    AdKind kind = AdKind::Rewarded;
    std::string placement;
    double elapsedSeconds = 0.0;  // watched so far (not counting paused time)
    double watchSeconds = 0.0;
    bool closable() const { return elapsedSeconds >= watchSeconds; }
};

struct AdCall {
    std::string operation;
    std::optional<std::string> placement;
};

class AdNetwork {
public:
    AdNetwork() = delete;

    using Handler = std::function<void(const AdNoticeData&)>;
    using Token = std::uint64_t;

    static constexpr const char* SettingsFileName = "sdk.json";

    static AdNetworkSettings LoadSettings();

    // Starts the worker (a running network is stopped first).
    static void Start(const AdNetworkSettings& settings);
    static void StartScripted(const AdNetworkSettings& settings = {});
    static void Stop();
    static bool Running();
    static bool Scripted();
    static AdNetworkSettings Settings();
    static void SetAutoClose(bool autoClose);

    static Token Subscribe(AdNotice notice, const void* owner, Handler handler);
    static void Unsubscribe(Token token);
    static bool IsSubscribed(AdNotice notice, const void* owner);
    static std::size_t SubscriberCount(AdNotice notice);

    static void OnApplicationPause(bool paused);
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo();
    static void ShowRewardedVideo(const std::string& placement);
    static bool IsInterstitialReady();
    static void LoadInterstitial();
    static void ShowInterstitial();

    static std::optional<ShownAd> CurrentAd();
    // The viewer closes the advert on screen (the overlay's close button, the back key).
    static void CloseAd();

    // Scripted mode: delivers one notice to its subscribers on the calling thread.
    static void Push(const AdNoticeData& data);
    static std::vector<AdCall> Calls();

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine::Sdk
