#pragma once
// The editor advert adapter and its settings.
//
// EditorMediationSettings (data asset "EditorMediationSettings"; defaults when there is none):
// hit chances (0 .. 1) and load latencies (seconds) of interstitials and rewarded videos.
//
// EditorMediation (on the ad adapters' base): Initialize calls back once, 1 s of real time later,
// through the Executor. LoadInterstitial/LoadRewarded draw hit (a uniform draw in [0, 1) below
// the hit chance) and a latency between the minimum and maximum, log "{0} in {1} seconds" ("Hit"
// or "Failed", the latency) under the operation's name, and after the latency make the advert
// available and raise the loaded event, or raise the load-failed event. Showing raises the
// displayed event and plays the mock canvas's fake advert: its completion grants a rewarded
// video's reward "Gold" and then reports dismissal, its interruption only the dismissal;
// availability is cleared either way. Banners go to the mock canvas. Draws come from a seeded
// generator unless a test gives its own (SetDraws).
#include <functional>
#include <memory>
#include <random>

#include "platform/assets/Asset.h"
#include "services/ads/AbstractMediation.h"

class EditorMediationSettings : public Engine::Asset {
public:
    float interstitialHit = 1.0f;
    float interstitialLatencyMin = 1.0f;
    float interstitialLatencyMax = 5.0f;
    float rewardedHit = 1.0f;
    float rewardedLatencyMin = 1.0f;
    float rewardedLatencyMax = 5.0f;

    // The loaded asset, else the defaults above.
    static const EditorMediationSettings& Instance();
};

class EditorMediation : public AbstractMediation {
public:
    EditorMediation();
    ~EditorMediation() override;

    void Initialize(Callback callback, bool supportInterstitial, bool supportBanner) override;
    bool HasUserConsent() const override { return hasUserConsent; }
    void SetHasUserConsent(bool consent) override { hasUserConsent = consent; }
    void LoadBanner(Mediation::BannerPosition) override {}
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override {}
    bool IsInterstitialAvailable() const override { return interstitialAvailable; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedAvailable() const override { return rewardedAvailable; }
    void LoadRewarded() override;
    void ShowRewarded() override;
    void ShowRewarded(const std::string&) override { ShowRewarded(); }

    // Uniform draws in [0, 1): the first of each load decides the hit, the second the latency.
    void SetDraws(std::function<double()> draws) { draw = std::move(draws); }

private:
    void Load(const char* operation, bool rewarded);

    bool hasUserConsent = false;
    bool interstitialAvailable = false;
    bool rewardedAvailable = false;
    Callback initCallback;
    std::function<double()> draw;
    std::mt19937 generator{20240101u};
    // Delayed calls hold it weakly: nothing happens once the adapter is gone.
    std::shared_ptr<EditorMediation*> self;
};
