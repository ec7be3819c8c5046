#pragma once
// DummyMediation: the adapter that shows nothing. Initialize runs the callback after 2 s of
// scaled game time through Executor::Instance(); without an Executor it reports ready at once
// with the error line "{0}.Initialize: No Executor Instance, ready at once". Both availabilities
// are false, loads, shows and banners do nothing, HasUserConsent keeps what is set.
// AppLovinAds, Vj, MAX and MopubAds are stand-bys for other networks that behave as it does.
#include "services/ads/AbstractMediation.h"

class DummyMediation : public AbstractMediation {
public:
    void Initialize(Callback callback, bool supportInterstitial, bool supportBanner) override;
    bool HasUserConsent() const override { return hasUserConsent; }
    void SetHasUserConsent(bool consent) override { hasUserConsent = consent; }
    void LoadBanner(Mediation::BannerPosition) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    bool IsInterstitialAvailable() const override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsRewardedAvailable() const override { return false; }
    void LoadRewarded() override {}
    void ShowRewarded() override {}
    using AbstractMediation::ShowRewarded;

private:
    bool hasUserConsent = false;
};

class AppLovinAds : public DummyMediation {
public:
    AppLovinAds() = default;
};

class Vj : public DummyMediation {
public:
    Vj() = default;
};

class MAX : public DummyMediation {
public:
    MAX() = default;
};

class MopubAds : public DummyMediation {
public:
    MopubAds() = default;
};
