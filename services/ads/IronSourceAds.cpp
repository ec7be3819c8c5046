/*
 * Translates the ad network's notices into the base class's On... calls and forwards show and load
 * requests to the network. Initialize hooks one private handler per notice; a handler picks what
 * it needs from the notice data, and the base class moves the event to the main thread. The tokens
 * collected by Hook are the record of what the destructor has to unsubscribe.
 */
#include "services/ads/IronSourceAds.h"

#include "foundation/logging/Logger.h"
#include "platform/runtime/Format.h"

using Engine::Sdk::AdNetwork;
using Engine::Sdk::AdNotice;
using Engine::Sdk::AdNoticeData;

// The subscribed lambdas capture `this`, so they have to leave the network before the members and
// the base class are destroyed.
IronSourceAds::~IronSourceAds() {
    for (AdNetwork::Token token : tokens) AdNetwork::Unsubscribe(token);
}

void IronSourceAds::Hook(AdNotice notice, void (IronSourceAds::*handler)(const AdNoticeData&)) {
    // The network refuses a second subscription of this adapter to one notice.
    const AdNetwork::Token token = AdNetwork::Subscribe(notice, this, [this, handler](const AdNoticeData& data) {
        (this->*handler)(data);
    });
    // Zero marks a refused subscription and is not kept, so calling Initialize again adds no
    // tokens for notices already hooked.
    if (token != 0) tokens.push_back(token);
}

void IronSourceAds::Initialize(Callback callback, bool supportInterstitial, bool) {
    Info("Initialize", "IronSourceAds starts initializing");
    // A later Initialize replaces the callback even though its hooks are refused.
    initCallback = std::move(callback);
    Hook(AdNotice::RewardedOpened, &IronSourceAds::RewardedOpened);
    Hook(AdNotice::RewardedClicked, &IronSourceAds::RewardedClicked);
    Hook(AdNotice::RewardedClosed, &IronSourceAds::RewardedClosed);
    Hook(AdNotice::RewardedAvailabilityChanged, &IronSourceAds::RewardedAvailabilityChanged);
    Hook(AdNotice::RewardedRewarded, &IronSourceAds::RewardedRewarded);
    Hook(AdNotice::RewardedShowFailed, &IronSourceAds::RewardedShowFailed);
    // Without this flag the interstitial notices are not heard, though LoadInterstitial and
    // ShowInterstitial still reach the network.
    if (supportInterstitial) {
        Hook(AdNotice::InterstitialReady, &IronSourceAds::InterstitialReady);
        Hook(AdNotice::InterstitialLoadFailed, &IronSourceAds::InterstitialLoadFailed);
        Hook(AdNotice::InterstitialOpened, &IronSourceAds::InterstitialOpened);
        Hook(AdNotice::InterstitialClicked, &IronSourceAds::InterstitialClicked);
        Hook(AdNotice::InterstitialClosed, &IronSourceAds::InterstitialClosed);
        Hook(AdNotice::InterstitialShowFailed, &IronSourceAds::InterstitialShowFailed);
    }
    // Comes after the hooks, so ads requested by the callback find their handlers in place.
    OnInitialized();
}

void IronSourceAds::OnInitialized() {
    Info("OnInitialized", "IronSourceAds initialized");
    // Moved out and cleared before the call: the callback runs at most once per Initialize, and
    // one that calls Initialize again keeps its new callback. An empty callback is allowed.
    Callback callback = std::move(initCallback);
    initCallback = nullptr;
    if (callback) callback();
}

void IronSourceAds::OnApplicationPause(bool pause) {
    Logger::Log("IronSourceAds", "OnApplicationPause");
    AdNetwork::OnApplicationPause(pause);
}

bool IronSourceAds::IsInterstitialAvailable() const { return AdNetwork::IsInterstitialReady(); }
void IronSourceAds::LoadInterstitial() { AdNetwork::LoadInterstitial(); }
void IronSourceAds::ShowInterstitial() { AdNetwork::ShowInterstitial(); }
void IronSourceAds::ShowRewarded() { AdNetwork::ShowRewardedVideo(); }
// Passes the placement on, where the base version would drop it.
void IronSourceAds::ShowRewarded(const std::string& placement) { AdNetwork::ShowRewardedVideo(placement); }

void IronSourceAds::RewardedOpened(const AdNoticeData&) { OnRewardedAdDisplayed(""); }
void IronSourceAds::RewardedClicked(const AdNoticeData&) { OnRewardedAdClicked(""); }
void IronSourceAds::RewardedClosed(const AdNoticeData&) { OnRewardedAdDismissed(""); }

void IronSourceAds::RewardedAvailabilityChanged(const AdNoticeData& data) {
    // Stored before the loaded event is queued, so a subscriber asking IsRewardedAvailable does
    // not read the value from before this notice.
    _rewardedAvailable.store(data.available);
    if (data.available) OnRewardedAdLoaded("");
}

void IronSourceAds::RewardedRewarded(const AdNoticeData& data) {
    OnRewardedAdReceivedReward("", Mediation::Reward{data.placement.rewardName, data.placement.rewardAmount});
}

void IronSourceAds::RewardedShowFailed(const AdNoticeData& data) {
    // Code 7 with text "timeout" reads "7 timeout" here and "7 - timeout" in the interstitial
    // handlers.
    OnRewardedAdDisplayFailed("", Engine::Format("{0} {1}", data.error.code, data.error.description));
}

void IronSourceAds::InterstitialReady(const AdNoticeData&) { OnInterstitialLoaded(""); }

void IronSourceAds::InterstitialLoadFailed(const AdNoticeData& data) {
    OnInterstitialLoadFailed("", Engine::Format("{0} - {1}", data.error.code, data.error.description));
}

void IronSourceAds::InterstitialOpened(const AdNoticeData&) { OnInterstitialDisplayed(""); }
void IronSourceAds::InterstitialClicked(const AdNoticeData&) { OnInterstitialClicked(""); }
void IronSourceAds::InterstitialClosed(const AdNoticeData&) { OnInterstitialDismissed(""); }

void IronSourceAds::InterstitialShowFailed(const AdNoticeData& data) {
    OnInterstitialDisplayFailed("", Engine::Format("{0} - {1}", data.error.code, data.error.description));
}
