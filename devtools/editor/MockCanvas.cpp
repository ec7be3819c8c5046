/*
 * Turns static calls for ads, dialogs, purchases and sharing into calls on editor panels reached
 * through one shared canvas. Awake claims the static instance slot and OnDestroy releases it, so
 * the calls find a canvas only between those two. The full-screen ads come from the two reflected
 * fields, while the other panels are searched for below the canvas at the moment of the call.
 * Callbacks are moved into the ad, which then decides when they run.
 */
#include "devtools/editor/MockCanvas.h"

#include "devtools/editor/EditorAd.h"
#include "devtools/editor/EditorPanels.h"
#include "foundation/logging/Logger.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "services/ads/Mediation.h"
#include "services/bridge/Utils.h"
#include "services/bridge/UtilsAndroid.h"
#include "ui/main/DeviceLayout.h"

namespace {

// Sets only the name; every other member of the attribute keeps its default.
MasterTool::MethodAttribute Entry(std::string name) {
    MasterTool::MethodAttribute attribute;
    attribute.name = std::move(name);
    return attribute;
}

// Returns void so that callers returning void can log and leave in one statement, as in "return
// NoCanvas();".
void NoCanvas() { Engine::Log::Error("No DebugCanvas found"); }

}  // namespace

ENGINE_REFLECT(MockCanvas) {
    using M = MockCanvas;
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IToolable>();
    ENGINE_FIELD(rewardedAd);
    ENGINE_FIELD(interstitialAd);
    ENGINE_METHOD(ShowRewarded).Mark(Entry("Show Rewarded"));
    ENGINE_METHOD(ShowBanner).Mark(Entry("Show Banner"));
    ENGINE_METHOD(HideBanner).Mark(Entry("Hide Banner"));
    // ShowInterstitial takes a callback, which a menu entry cannot supply, so its name is bound to
    // the wrapper without arguments.
    reflect.Method("ShowInterstitial", &M::ShowInterstitialTool).Mark(Entry("Show Interstitial"));
    ENGINE_METHOD(ShowRate);
    ENGINE_METHOD(ResetView);
}

void MockCanvas::Awake() {
    // The comparison with this lets the canvas that already holds the slot pass, while a second
    // one is removed together with its whole scene object, not just this component.
    if (!substitutesEnabled || (instance && instance.Get() != this)) {
        Destroy(sceneObject());
        return;
    }
    instance = this;
    // Only a root object is marked to survive scene loads; a canvas under a parent depends on what
    // happens to that parent.
    if (!sceneObject()->transform()->parent()) DontDestroyOnLoad(sceneObject());
}

void MockCanvas::OnDestroy() {
    // A rejected duplicate is destroyed too, and without this test it would empty the slot of the
    // canvas still in use.
    if (instance.Get() == this) instance = Engine::Ref<MockCanvas>();
}

EditorBannerAd* MockCanvas::BannerAd() const { return GetComponentInChildren<EditorBannerAd>(true); }
EditorDialog* MockCanvas::Dialog() const { return GetComponentInChildren<EditorDialog>(true); }
EditorStore* MockCanvas::Store() const { return GetComponentInChildren<EditorStore>(true); }
EditorShare* MockCanvas::ShareDialog() const { return GetComponentInChildren<EditorShare>(true); }

void MockCanvas::ShowBanner() {
    MockCanvas* canvas = Instance();
    if (!canvas) return NoCanvas();
    if (!canvas->BannerAd()) Engine::Log::Error("No Banner found");
}

void MockCanvas::HideBanner() {
    MockCanvas* canvas = Instance();
    if (!canvas) return NoCanvas();
    if (!canvas->BannerAd()) Engine::Log::Error("No Banner found");
}

void MockCanvas::ShowInterstitial(Callback callback) {
    MockCanvas* canvas = Instance();
    if (!canvas) return NoCanvas();
    EditorAd* ad = canvas->interstitialAd.Get();
    if (!ad) return Engine::Log::Error("No InterstitialAd found");
    // There is no second callback for an interstitial, so the ad receives an empty one and must
    // accept that.
    ad->Show(std::move(callback), nullptr);
}

void MockCanvas::ShowIncentivized(Callback complete, Callback notComplete) {
    MockCanvas* canvas = Instance();
    if (!canvas) {
        NoCanvas();
        // Calling an empty std::function throws, and ShowRewarded passes two empty ones, hence the
        // test.
        if (notComplete) notComplete();
        return;
    }
    EditorAd* ad = canvas->rewardedAd.Get();
    if (!ad) return Engine::Log::Error("No Incentivized found");
    ad->Show(std::move(complete), std::move(notComplete));
}

void MockCanvas::ShowRewarded() { ShowIncentivized(nullptr, nullptr); }

void MockCanvas::ShowDialog(const std::string& title, const std::string& message, const std::string& ok,
                            const std::string& cancel, const std::string& more) {
    MockCanvas* canvas = Instance();
    if (!canvas) return NoCanvas();
    EditorDialog* dialog = canvas->Dialog();
    if (!dialog) return Engine::Log::Error("No Dialog found");
    dialog->Show(title, message, ok, cancel, more);
}

// True means that the request reached the store panel, not that the purchase was completed.
bool MockCanvas::Purchase(const std::string& pid) {
    MockCanvas* canvas = Instance();
    if (!canvas) {
        NoCanvas();
        return false;
    }
    EditorStore* store = canvas->Store();
    if (!store) {
        Engine::Log::Error("No Dialog found");
        return false;
    }
    store->Purchase(pid);
    return true;
}

void MockCanvas::Share(const std::string& message, const std::string& imagePath) {
    MockCanvas* canvas = Instance();
    if (!canvas) return NoCanvas();
    EditorShare* share = canvas->ShareDialog();
    if (!share) return Engine::Log::Error("No Share Dialog found");
    share->Share(message, imagePath);
}

void MockCanvas::ShowRate() { Vesk::Utils::ShowRatePopup(std::nullopt, std::nullopt, std::nullopt, std::nullopt); }

void MockCanvas::ResetView() {
    Logger::Log<MockCanvas>("Reseting view: is iPhone X: {0}, is iPad: {1}, should show Ads: {2}", Vesk::Device::iPhoneX(),
                            Vesk::Device::IsTablet(), Mediation::ShouldShowAds());
    // Only this loop changes the view; the device values above are just logged.
    for (Padinator* padinator : Engine::Object::FindObjectsOfType<Padinator>()) padinator->Apply();
}
