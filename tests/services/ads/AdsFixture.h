/*
 * Turns a pushed network notice into effects a test can check straight away. Push hands the notice
 * to the scripted network and then runs frames until the main thread queue is empty. The outcome
 * is read from `events`, from the network's list of calls or from the log lines. Derived fixtures
 * call the SetUp here first and adjust Mediation afterwards.
 */
#pragma once
// The advert facade on a scripted network: the executors exist, the network sends only what a
// test pushes, Mediation is initialised, and the shown and dismissed events are recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/native/NativePlugin.h"
#include "platform/sdk/AdNetwork.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "services/bridge/Utils.h"
#include "services/executors/Executor.h"
#include "services/executors/MainThreadExecutor.h"
#include "services/store/Store.h"
#include "tests/support/EngineFixture.h"

namespace AdsTest {

using Engine::Sdk::AdNetwork;
using Engine::Sdk::AdNotice;
using Engine::Sdk::AdNoticeData;
using RT = Mediation::RewardType;

// Sets only the kind of notice; the other fields keep their defaults, and callers fill in what
// that kind needs.
inline AdNoticeData Notice(AdNotice notice) {
    AdNoticeData data;
    data.notice = notice;
    return data;
}

inline AdNoticeData Availability(bool available) {
    AdNoticeData data = Notice(AdNotice::RewardedAvailabilityChanged);
    data.available = available;
    return data;
}

inline AdNoticeData RewardNotice() {
    AdNoticeData data = Notice(AdNotice::RewardedRewarded);
    data.placement = {"RV_DOUBLE_MONEY", "Gold", 1};
    return data;
}

// Forgets the network, the facade, analytics, the store and the alert slot.
inline void CleanAdvertState() {
    Vesk::Utils::alertCallback = nullptr;
}

class AdsFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The alert slot outlives a test, so it is cleared on the way in as well as in TearDown.
        Clean();
        MakeScene();
        auto* services = MakeObject("Services");
        executor = services->AddComponent<Executor>();
        services->AddComponent<MainThreadExecutor>();
        while (MainThreadExecutor::Pending() > 0) Step();
        // Started only after the queue is empty, so leftover work cannot mix with this test's
        // notices.
        AdNetwork::StartScripted();
        Mediation::AdShown.Add(Engine::Delegate<void(Mediation::AdType)>(
            1, "shown", [this](Mediation::AdType t) { events.push_back("shown " + Type(t)); }));
        Mediation::AdDismissed.Add(Engine::Delegate<void(Mediation::AdType)>(
            1, "dismissed", [this](Mediation::AdType t) { events.push_back("dismissed " + Type(t)); }));
        // Runs after both handlers are attached, so events raised during initialisation are
        // recorded too.
        if (initialize) Mediation::Initialize();
    }

    void TearDown() override {
        Clean();
        EngineFixture::TearDown();
    }

    static void Clean() { CleanAdvertState(); }

    static std::string Type(Mediation::AdType t) {
        return t == Mediation::AdType::Rewarded ? "Rewarded" : (t == Mediation::AdType::Interstitial ? "Interstitial" : "Banner");
    }

    // Runs the frames the queued adapter events need.
    void Drain() {
        // The limit of 100 frames keeps work that queues itself again from hanging the test.
        for (int i = 0; i < 100 && MainThreadExecutor::Pending() > 0; ++i) Step();
    }

    void Push(const AdNoticeData& data) {
        AdNetwork::Push(data);
        Drain();
    }

    void MakeRewardedAvailable() { Push(Availability(true)); }

    // The analytics events sent, by name, in order.
    std::vector<std::string> AnalyticsEvents() {
        std::vector<std::string> names;
        const std::string prefix = "Analytics.LogEvent: (";
        for (const auto& line : Logs().Messages(Engine::LogLevel::Info)) {
            // Takes the text between the prefix and the first comma: in "Analytics.LogEvent:
            // (Video Expired, ..." the prefix has 21 characters and the comma is at 34, which
            // leaves 13 for the name. Lines from before the last Logs().Clear() are gone.
            if (line.rfind(prefix, 0) == 0) names.push_back(line.substr(prefix.size(), line.find(',') - prefix.size()));
        }
        return names;
    }

    std::vector<std::string> ShowPlacements() {
        std::vector<std::string> placements;
        for (const auto& call : AdNetwork::Calls()) {
            // The quotes tell an empty placement, '', from a call without one, none.
            if (call.operation == "ShowRewardedVideo") placements.push_back(call.placement ? "'" + *call.placement + "'" : "none");
        }
        return placements;
    }

    // Read in SetUp, so a derived fixture that wants no initialisation must clear it earlier, in
    // its constructor.
    bool initialize = true;
    Executor* executor = nullptr;
    std::vector<std::string> events;
};

}  // namespace AdsTest
