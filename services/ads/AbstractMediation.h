#pragma once
// AbstractMediation: the base of the ad adapters. It turns network notices, which may arrive on
// any thread, into the contract's events on the main thread: each On... operation writes its log
// line "{0}.{1}: {2}" (the adapter's type name, the operation, the message; an error line for
// the load failures, display failures and expiries, else an info line) on the calling thread,
// then queues the raising of the event on MainThreadExecutor, so subscribers run on the main
// thread, in arrival order, one queued event per frame, never inside the notice's call. Without
// a MainThreadExecutor the error line "No MainThreadExecutor Instance" (operation
// "DispathMainThread") is written and the event dropped. A queued event of an adapter that has
// been destroyed meanwhile is dropped too.
// Messages: "{0}, error = {1}" for failures, "{0}, reward = {1}" for the reward, else the ad unit.
#include <memory>
#include <optional>
#include <string>

#include "services/ads/IMediation.h"

class AbstractMediation : public IMediation {
public:
    AbstractMediation();
    ~AbstractMediation() override;
    AbstractMediation(const AbstractMediation&) = delete;
    AbstractMediation& operator=(const AbstractMediation&) = delete;

    std::string Name() const override;
    std::optional<bool> IsGdprApplicable() const override { return isGdprApplicable; }
    void SetIsGdprApplicable(std::optional<bool> value) { isGdprApplicable = value; }
    void ShowTestSuite() override;
    void OnApplicationPause(bool pause) override;
    virtual void ShowRewarded(const std::string& placement);
    using IMediation::ShowRewarded;
    void GrantGdpr() override {}
    void RevokeGdpr() override {}

protected:
    virtual void OnInterstitialLoaded(const std::string& adUnit);
    virtual void OnInterstitialLoadFailed(const std::string& adUnit, const std::string& error);
    virtual void OnInterstitialDisplayed(const std::string& adUnit);
    virtual void OnInterstitialDisplayFailed(const std::string& adUnit, const std::string& error);
    virtual void OnInterstitialClicked(const std::string& adUnit);
    virtual void OnInterstitialDismissed(const std::string& adUnit);
    virtual void OnInterstitialExpired(const std::string& adUnit);
    virtual void OnRewardedAdLoaded(const std::string& adUnit);
    virtual void OnRewardedAdLoadFailed(const std::string& adUnit, const std::string& error);
    virtual void OnRewardedAdDisplayed(const std::string& adUnit);
    virtual void OnRewardedAdDisplayFailed(const std::string& adUnit, const std::string& error);
    virtual void OnRewardedAdClicked(const std::string& adUnit);
    virtual void OnRewardedAdDismissed(const std::string& adUnit);
    virtual void OnRewardedAdReceivedReward(const std::string& adUnit, const Mediation::Reward& reward);
    virtual void OnRewardedAdExpired(const std::string& adUnit);

    void Info(const std::string& operation, const std::string& message) const;
    void Error(const std::string& operation, const std::string& message) const;

private:
    template <class... Args>
    void DispatchMainThread(Engine::Event<Args...> IMediation::*event, Args... args);

    std::optional<bool> isGdprApplicable;
    // Read by queued events: gone once the adapter is destroyed.
    std::shared_ptr<AbstractMediation*> self_;
};
