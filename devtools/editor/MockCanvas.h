#pragma once
// MockCanvas: the editor substitutes of the device services (tool "Mocks", order 100): a fake
// full-screen advert, a banner placeholder, the store's sheets, a dialog and a share panel below
// it. Dormant in the game: when created it destroys its own object, unless the developer build
// was started with the substitutes on (SetSubstitutesEnabled, from --editor-substitutes); then it
// becomes Instance and is kept across scene loads.
//
// The static operations report missing parts on the engine's error log and otherwise do nothing:
// no instance -> "No DebugCanvas found" (ShowIncentivized then runs notComplete; Purchase gives
// false); with one, a missing part -> "No Banner found", "No InterstitialAd found",
// "No Incentivized found", "No Dialog found" (the dialog, and also the store for Purchase, which
// then gives false) or "No Share Dialog found". The panels are the first of their kind below the
// canvas, inactive ones included.
#include <functional>
#include <string>

#include "devtools/MasterTool.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class EditorAd;
class EditorBannerAd;
class EditorDialog;
class EditorStore;
class EditorShare;

class MockCanvas : public Engine::Behaviour, public MasterTool::IToolable {
public:
    using Callback = std::function<void()>;

    Engine::Ref<EditorAd> rewardedAd;
    Engine::Ref<EditorAd> interstitialAd;

    int Order() const override { return 100; }
    std::string Label() const override { return "Mocks"; }

    static MockCanvas* Instance() { return instance.Get(); }
    static void SetSubstitutesEnabled(bool enabled) { substitutesEnabled = enabled; }
    static bool SubstitutesEnabled() { return substitutesEnabled; }

    EditorBannerAd* BannerAd() const;
    EditorDialog* Dialog() const;
    EditorStore* Store() const;
    EditorShare* ShareDialog() const;

    static void ShowBanner();
    static void HideBanner();
    static void ShowInterstitial(Callback callback);
    static void ShowIncentivized(Callback complete, Callback notComplete);
    static void ShowRewarded();
    static void ShowDialog(const std::string& title, const std::string& message, const std::string& ok,
                           const std::string& cancel, const std::string& more);
    static bool Purchase(const std::string& pid);
    static void Share(const std::string& message, const std::string& imagePath);
    void ShowRate();
    void ResetView();

    // The tool menu's entries (no arguments).
    static void ShowInterstitialTool() { ShowInterstitial(nullptr); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<MockCanvas> instance;
    static inline bool substitutesEnabled = false;
};
