#pragma once
// IGdprAware and IMediation: the contract of an ad adapter, through which Mediation drives the one
// adapter it owns. Start with Initialize(callback, supportInterstitial, supportBanner); the
// callback runs once the adapter is ready; the flags say whether interstitial and banner notices
// are wanted. The fifteen events carry the ad unit text first (the load-failed and
// display-failed events also an error text, the reward event a Mediation::Reward); an adapter
// raises every event on the main thread. The events are fields that callers add to and remove
// from directly.
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/Event.h"
#include "services/ads/Mediation.h"

class IGdprAware {
public:
    virtual ~IGdprAware() = default;
    virtual void GrantGdpr() = 0;
    virtual void RevokeGdpr() = 0;
};

class IMediation : public IGdprAware {
public:
    using Callback = std::function<void()>;
    using UnitEvent = Engine::Event<std::string>;
    using ErrorEvent = Engine::Event<std::string, std::string>;
    using RewardEvent = Engine::Event<std::string, Mediation::Reward>;

    virtual std::string Name() const = 0;
    virtual void Initialize(Callback callback, bool supportInterstitial, bool supportBanner) = 0;
    virtual std::optional<bool> IsGdprApplicable() const = 0;
    virtual bool HasUserConsent() const = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void OnApplicationPause(bool pause) = 0;
    virtual void LoadBanner(Mediation::BannerPosition position) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    UnitEvent OnInterstitialLoadedEvent;
    ErrorEvent OnInterstitialLoadFailedEvent;
    UnitEvent OnInterstitialDisplayedEvent;
    ErrorEvent OnInterstitialDisplayFailedEvent;
    UnitEvent OnInterstitialClickedEvent;
    UnitEvent OnInterstitialDismissedEvent;
    UnitEvent OnInterstitialExpiredEvent;

    virtual bool IsRewardedAvailable() const = 0;
    virtual void LoadRewarded() = 0;
    virtual void ShowRewarded() = 0;

    UnitEvent OnRewardedAdLoadedEvent;
    ErrorEvent OnRewardedAdLoadFailedEvent;
    UnitEvent OnRewardedAdDisplayedEvent;
    ErrorEvent OnRewardedAdDisplayFailedEvent;
    UnitEvent OnRewardedAdClickedEvent;
    UnitEvent OnRewardedAdDismissedEvent;
    RewardEvent OnRewardedAdReceivedRewardEvent;
    UnitEvent OnRewardedAdExpiredEvent;

    virtual void ShowTestSuite() = 0;
};
