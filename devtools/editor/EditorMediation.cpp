/*
 * Imitates an advert network inside the editor by turning each request into a delayed event of the
 * mediation base class. Loads pass through one private routine that fixes the outcome at once and
 * delivers it through Later; shows hand the mock canvas callbacks that report back here. Those
 * deferred steps hold a weak pointer to a cell containing the adapter's address, so they fall
 * silent once the adapter is destroyed. The availability flags link the two halves: a successful
 * load sets one and a show clears it.
 */
#include "devtools/editor/EditorMediation.h"

#include "devtools/editor/MockCanvas.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "services/executors/Executor.h"

ENGINE_REFLECT(EditorMediationSettings) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(interstitialHit);
    ENGINE_SERIALIZE_FIELD(interstitialLatencyMin);
    ENGINE_SERIALIZE_FIELD(interstitialLatencyMax);
    ENGINE_SERIALIZE_FIELD(rewardedHit);
    ENGINE_SERIALIZE_FIELD(rewardedLatencyMin);
    ENGINE_SERIALIZE_FIELD(rewardedLatencyMax);
    reflect.Factory();
}

namespace {

constexpr const char* kUnit = "editor";

// Runs the action after the delay, or immediately inside this call when there is no Executor.
// Callers must therefore have their state ready before calling, since events can be raised before
// Later returns.
void Later(float seconds, std::weak_ptr<EditorMediation*> self, std::function<void(EditorMediation&)> action) {
    Executor* executor = Executor::Instance();
    auto run = [self, action = std::move(action)] {
        if (auto alive = self.lock()) action(**alive);
    };
    if (executor) {
        executor->Delay(seconds, run, true);
    } else {
        run();
    }
}

}  // namespace

// Load asks for the settings afresh on each call. A missing asset and a failed load both end at
// the same shared defaults, so the reference is valid either way.
const EditorMediationSettings& EditorMediationSettings::Instance() {
    if (Engine::Resources::Exists("EditorMediationSettings")) {
        if (const auto* loaded = Engine::Resources::Load<EditorMediationSettings>("EditorMediationSettings")) return *loaded;
    }
    static const EditorMediationSettings defaults;
    return defaults;
}

EditorMediation::EditorMediation() : self(std::make_shared<EditorMediation*>(this)) {
    // The default draw captures this and advances the member generator, so it depends on the
    // adapter staying at its address.
    draw = [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(generator); };
}

EditorMediation::~EditorMediation() = default;

void EditorMediation::Initialize(Callback callback, bool, bool) {
    // Stored before Later, which may run the action on the spot.
    initCallback = std::move(callback);
    Later(1.0f, self, [](EditorMediation& m) {
        if (Callback done = std::move(m.initCallback)) done();
    });
}

void EditorMediation::Load(const char* operation, bool rewarded) {
    const EditorMediationSettings& settings = EditorMediationSettings::Instance();
    const double hitChance = rewarded ? settings.rewardedHit : settings.interstitialHit;
    const double min = rewarded ? settings.rewardedLatencyMin : settings.interstitialLatencyMin;
    const double max = rewarded ? settings.rewardedLatencyMax : settings.interstitialLatencyMax;
    // Both draws are taken even for a failure, so each load uses two numbers of the sequence. A
    // chance of 1 is met by every draw below 1, and a chance of 0 by none.
    const bool hit = draw() < hitChance;
    // With limits 1 and 5, a draw of 0.25 gives 1 + 4 * 0.25 = 2 seconds.
    const float latency = static_cast<float>(min + (max - min) * draw());
    Info(operation, Engine::Format("{0} in {1} seconds", hit ? "Hit" : "Failed", latency));
    Later(latency, self, [hit, rewarded](EditorMediation& m) {
        if (rewarded) {
            if (hit) {
                m.rewardedAvailable = true;
                m.OnRewardedAdLoaded(kUnit);
            } else {
                m.OnRewardedAdLoadFailed(kUnit, "no fill");
            }
        } else if (hit) {
            m.interstitialAvailable = true;
            m.OnInterstitialLoaded(kUnit);
        } else {
            m.OnInterstitialLoadFailed(kUnit, "no fill");
        }
    });
}

void EditorMediation::LoadInterstitial() { Load("LoadInterstitial", false); }
void EditorMediation::LoadRewarded() { Load("LoadRewarded", true); }

void EditorMediation::ShowInterstitial() {
    // Cleared before the event, so a handler that asks for availability sees the advert as used
    // up.
    interstitialAvailable = false;
    OnInterstitialDisplayed(kUnit);
    std::weak_ptr<EditorMediation*> weak = self;
    MockCanvas::ShowInterstitial([weak] {
        if (auto alive = weak.lock()) (*alive)->OnInterstitialDismissed(kUnit);
    });
}

void EditorMediation::ShowRewarded() {
    rewardedAvailable = false;
    OnRewardedAdDisplayed(kUnit);
    std::weak_ptr<EditorMediation*> weak = self;
    MockCanvas::ShowIncentivized(
        [weak] {
            // The reward is reported before the dismissal, so listeners know of it by the time the
            // advert closes. The interruption callback below skips the reward.
            auto alive = weak.lock();
            if (!alive) return;
            Mediation::Reward reward;
            reward.label = "Gold";
            reward.amount = 1;
            (*alive)->OnRewardedAdReceivedReward(kUnit, reward);
            (*alive)->OnRewardedAdDismissed(kUnit);
        },
        [weak] {
            if (auto alive = weak.lock()) (*alive)->OnRewardedAdDismissed(kUnit);
        });
}

void EditorMediation::ShowBanner() { MockCanvas::ShowBanner(); }
void EditorMediation::HideBanner() { MockCanvas::HideBanner(); }
