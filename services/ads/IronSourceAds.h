#pragma once
// IronSourceAds: the live adapter, over the platform's ad network (Engine::Sdk::AdNetwork).
//
// Initialize(callback, supportInterstitial, supportBanner) logs "IronSourceAds starts
// initializing", subscribes the rewarded notices (opened, clicked, closed, availability changed,
// rewarded, show failed) and, when interstitials are wanted, the interstitial notices (ready,
// load failed, opened, clicked, closed, show failed), each only when this adapter is not yet
// subscribed to it, then reports ready at once ("IronSourceAds initialized"): the callback runs
// inside Initialize. Every event is raised with an empty ad unit text; the rewarded show-failed
// error reads "{0} {1}" (code, description), the interstitial errors "{0} - {1}".
// _rewardedAvailable follows the availability notices on the notice's thread (hence atomic):
// false clears it and raises nothing, true sets it and raises the loaded event.
// LoadRewarded does nothing (the network loads rewarded videos by itself); consent and banners
// do nothing; the rest forward to the network. The destructor unsubscribes.
#include <atomic>
#include <vector>

#include "platform/sdk/AdNetwork.h"
#include "services/ads/AbstractMediation.h"

class IronSourceAds : public AbstractMediation {
public:
    IronSourceAds() = default;
    ~IronSourceAds() override;

    void Initialize(Callback callback, bool supportInterstitial, bool supportBanner) override;
    bool HasUserConsent() const override { return false; }
    void SetHasUserConsent(bool) override {}
    void OnApplicationPause(bool pause) override;
    void LoadBanner(Mediation::BannerPosition) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    bool IsInterstitialAvailable() const override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedAvailable() const override { return _rewardedAvailable.load(); }
    void LoadRewarded() override {}
    void ShowRewarded() override;
    void ShowRewarded(const std::string& placement) override;

    Callback initCallback;

private:
    void Hook(Engine::Sdk::AdNotice notice, void (IronSourceAds::*handler)(const Engine::Sdk::AdNoticeData&));
    void OnInitialized();

    void RewardedOpened(const Engine::Sdk::AdNoticeData& data);
    void RewardedClicked(const Engine::Sdk::AdNoticeData& data);
    void RewardedClosed(const Engine::Sdk::AdNoticeData& data);
    void RewardedAvailabilityChanged(const Engine::Sdk::AdNoticeData& data);
    void RewardedRewarded(const Engine::Sdk::AdNoticeData& data);
    void RewardedShowFailed(const Engine::Sdk::AdNoticeData& data);
    void InterstitialReady(const Engine::Sdk::AdNoticeData& data);
    void InterstitialLoadFailed(const Engine::Sdk::AdNoticeData& data);
    void InterstitialOpened(const Engine::Sdk::AdNoticeData& data);
    void InterstitialClicked(const Engine::Sdk::AdNoticeData& data);
    void InterstitialClosed(const Engine::Sdk::AdNoticeData& data);
    void InterstitialShowFailed(const Engine::Sdk::AdNoticeData& data);

    std::atomic<bool> _rewardedAvailable{false};
    std::vector<Engine::Sdk::AdNetwork::Token> tokens;
};
