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
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/main/CommonUI.h"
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

    // The shared effects with a coin and a gem on the game's canvas, for the flights; started
    // (its first frame clears the coins' parents) before it is returned.
    CommonUI* AddSharedEffects() {
        auto* canvas = Engine::Object::FindObjectOfType<Engine::UI::Canvas>();
        Engine::Transform* parent = canvas ? canvas->transform() : nullptr;
        auto make = [](const char* name, Engine::Transform* under) {
            return Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>(name, under);
        };
        Engine::SceneObject* root = make("Effects", parent);
        auto* effects = root->AddComponent<CommonUI>();
        Engine::SceneObject* templates = make("Templates", root->transform());
        auto piece = [&](const char* name) {
            Engine::SceneObject* p = make(name, templates->transform());
            p->AddComponent<Engine::UI::Image>();
            p->SetActive(false);
            return Engine::Ref<Engine::SceneObject>(p);
        };
        Engine::Transform* below = make("Below", root->transform())->transform();
        Engine::Transform* above = make("Above", root->transform())->transform();
        effects->flyingCashParent = Engine::Ref<Engine::Transform>(below);
        effects->flyingCashParentPopup = Engine::Ref<Engine::Transform>(above);
        effects->flyingGemParent = Engine::Ref<Engine::Transform>(below);
        effects->flyingGemParentPopup = Engine::Ref<Engine::Transform>(above);
        effects->flyingCashPrefab = piece("Coin");
        effects->flyingGemPrefab = piece("Gem");
        Step();
        return effects;
    }

    PopupController* popups = nullptr;
    Vesk::World* world = nullptr;
};

}  // namespace GamePopupsTests
