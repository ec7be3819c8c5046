#pragma once
// The shipped game scene with a scripted advert network, the popup layer emptied of what the start
// opened, and game time stopped (time scale 0) so that no income tick changes the gold between two
// readings; popups run on unscaled time and keep animating.
#include <gtest/gtest.h>

#include <string>

#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/core/Screen.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/time/Time.h"
#include "services/ads/Mediation.h"
#include "services/executors/MainThreadExecutor.h"
#include "tests/services/ads/AdsFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"
#include "ui/popups/PopupContainer.h"
#include "ui/popups/PopupController.h"
#include "ui/tutorial/TutorialUI.h"

namespace GamePopupsTests {

using Engine::Sdk::AdNetwork;
using Engine::Sdk::AdNotice;

class GamePopupsFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AdsTest::CleanAdvertState();
        MainGameTabs::ResetForTests();
        // Past the first hint, so that the start stays in the living room.
        TutorialUI::SetStepDone(TutorialUI::TutorialStep::UnlockSquat, true);
        Engine::Screen::SetResolution(1080, 1920);
        TestSupport::StartGameSceneWithoutLauncher();
        Step();
        AdNetwork::StartScripted();
        Mediation::Initialize();
        Drain();
        popups = PopupController::Instance();
        ASSERT_NE(popups, nullptr);
        popups->Container()->DismissAllPopups();
        Step();
        world = Vesk::World::Current();
        ASSERT_NE(world, nullptr);
        Engine::Time::SetTimeScale(0.0f);
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1.0f);
        AdsTest::CleanAdvertState();
        UniverseController::ResetForTests();
        TestSupport::ForgetGameProcessState();
        EngineFixture::TearDown();
    }

    void Drain() {
        for (int i = 0; i < 100 && MainThreadExecutor::Pending() > 0; ++i) Step();
    }
    void Push(AdNotice notice, bool available = false) {
        Engine::Sdk::AdNoticeData data = notice == AdNotice::RewardedRewarded ? AdsTest::RewardNotice() : AdsTest::Notice(notice);
        data.available = available;
        AdNetwork::Push(data);
        Drain();
    }
    void SetVideoAvailable(bool available) { Push(AdNotice::RewardedAvailabilityChanged, available); }
    // The advert of the last request completes: reward, then close.
    void CompleteVideo() {
        Push(AdNotice::RewardedRewarded);
        Push(AdNotice::RewardedClosed);
    }
    int VideoShows() {
        int shows = 0;
        for (const auto& call : AdNetwork::Calls()) shows += call.operation == "ShowRewardedVideo" ? 1 : 0;
        return shows;
    }
    double Gold() { return world->Gold().Value(); }

    PopupController* popups = nullptr;
    Vesk::World* world = nullptr;
};

}  // namespace GamePopupsTests
