/*
 * Base fixture for the shop tests. SetUp brings up the executors, the scripted adverts, the worlds
 * and the popup layer, in that order, so that the power-up manager is attached before the universe
 * is made and booted. Tests then play the advert network by pushing notices, and read the outcome
 * from the diamonds, which the universe holds, and the gold, which each world holds.
 */
#pragma once
// Two booted worlds (the man world with a x10 gold power-up) on a scripted advert network, with a
// popup layer holding the reward popup, for the tests of the shop's items and offers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "platform/sdk/AdNetwork.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "services/executors/Executor.h"
#include "services/executors/MainThreadExecutor.h"
#include "tests/economy/world/WorldFixture.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RewardPopup.h"

namespace ShopTests {

class ShopFixture : public WorldTests::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MakeScene();
        Engine::SceneObject* services = MakeObject("Services");
        services->AddComponent<Executor>();
        services->AddComponent<MainThreadExecutor>();
        while (MainThreadExecutor::Pending() > 0) Step();
        // The scripted network starts before mediation, so that mediation initializes with the
        // script already in place.
        Engine::Sdk::AdNetwork::StartScripted();
        Mediation::Initialize();

        AddWorld("man.dat", 0.5);
        AddWorld("woman.dat", 2.0);
        x10.id = "00000000-0000-4000-8000-000000000911";
        x10.name = "x10";
        x10.factor = Vesk::SecuredDouble(10);
        x10.parameter.name = "VideoGoldMultiplier";
        powerUps.goldPowerUpX10 = &x10;
        W(0).powerUpManager = &powerUps;
        MakeUniverse();
        Boot();

        layer = MakeObject("Popups");
        popups = layer->AddComponent<PopupController>();
        Engine::SceneObject* reward = MakeObject("RewardPopup", layer);
        reward->SetActive(false);
        rewardPopup = reward->AddComponent<RewardPopup>();
    }
    void TearDown() override {
        DropAssets();
        WorldFixture::TearDown();
    }

    // The limit of 100 steps keeps a task that queues itself again from hanging the test.
    void Drain() {
        for (int i = 0; i < 100 && MainThreadExecutor::Pending() > 0; ++i) Step();
    }
    // Only the reward notice carries a placement. The queue is drained before returning, so a test
    // can check the effects on its next line.
    void PushNotice(Engine::Sdk::AdNotice notice, bool available = false) {
        Engine::Sdk::AdNoticeData data;
        data.notice = notice;
        data.available = available;
        if (notice == Engine::Sdk::AdNotice::RewardedRewarded) data.placement = {"RV", "Gold", 1};
        Engine::Sdk::AdNetwork::Push(data);
        Drain();
    }
    void MakeVideoAvailable() { PushNotice(Engine::Sdk::AdNotice::RewardedAvailabilityChanged, true); }
    // The reward comes before the closing; a closing alone counts as a dismissal and pays nothing.
    void WatchVideoToTheEnd() {
        PushNotice(Engine::Sdk::AdNotice::RewardedRewarded);
        PushNotice(Engine::Sdk::AdNotice::RewardedClosed);
    }
    // The record of calls is cumulative, so a second video in the same test makes this 2, not 1.
    std::size_t VideosShown() const {
        std::size_t shown = 0;
        for (const auto& call : Engine::Sdk::AdNetwork::Calls()) shown += call.operation == "ShowRewardedVideo" ? 1 : 0;
        return shown;
    }

    double Diamonds() const { return universe->Diamond().Value(); }
    double GoldOf(std::size_t i) { return W(i).Gold().Value(); }

    // The world and the manager hold plain pointers to these two, so they live in the fixture and
    // not in SetUp.
    Vesk::PowerUp x10;
    Vesk::PowerUpManager powerUps;
    Engine::SceneObject* layer = nullptr;
    PopupController* popups = nullptr;
    RewardPopup* rewardPopup = nullptr;
};

}  // namespace ShopTests
