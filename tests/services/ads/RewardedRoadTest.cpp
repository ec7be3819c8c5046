/*
 * Drives rewarded videos through Mediation, from the request to the reward, and checks the
 * callbacks, log lines, analytics events and stored watch count that follow. A test makes a video
 * available, asks for a show and pushes notices as the ad network would. The IronSourceAds adapter
 * hands most of that work to the MainThreadExecutor queue, so handlers run in a later frame, not
 * inside the notice. Callbacks and ad events note themselves in the fixture's `events`, which
 * makes their order checkable. A second fixture leaves Mediation uninitialized to test what
 * happens before and during setup.
 */
#include <algorithm>
#include <thread>

#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/GlobalState.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/ads/IronSourceAds.h"
#include "tests/services/ads/AdsFixture.h"

namespace AdsTest {
namespace {

using Engine::LogLevel;

class RewardedRoadTest : public AdsFixture {
protected:
    // Shows a rewarded video of `type` whose callbacks note themselves in `events`.
    void ShowVideo(RT type = RT::Gold) {
        // Without a ready video the request would run onNoAds instead of showing anything.
        MakeRewardedAvailable();
        Mediation::ShowRewardedVideoIfAvailable(
            type, [this] { events.push_back("onRewarded"); }, [this] { events.push_back("onDismissed"); },
            [this] { events.push_back("onNoAds"); });
    }
};

// The quotes tell two cases apart: Speed has an empty placement, recorded as '' with no error,
// while Customization and Power have none at all, which logs an error but still shows the video.
TEST_F(RewardedRoadTest, PlacementsFollowTheRewardTypeAndTypesWithoutOneShowWithout) {
    struct Case {
        RT type;
        const char* placement;
    };
    for (const Case& c : {Case{RT::Gold, "'RV_DOUBLE_MONEY'"}, Case{RT::Speed, "''"}, Case{RT::Customization, "none"},
                          Case{RT::Powerup, "'RV_DOUBLE_SPEED'"}, Case{RT::Power, "none"}}) {
        Logs().Clear();
        ShowVideo(c.type);
        ASSERT_FALSE(ShowPlacements().empty());
        EXPECT_EQ(ShowPlacements().back(), c.placement) << Engine::Enums::Text(c.type);
        const bool placementError = Logs().Contains(LogLevel::Error, "[Mediation] No placement for " + Engine::Enums::Text(c.type));
        EXPECT_EQ(placementError, std::string(c.placement) == "none") << Engine::Enums::Text(c.type);
        // Ends this show, so that the next type isn't asked for while a video is still on screen.
        Push(Notice(AdNotice::RewardedClosed));
    }
    // Pins the number 356 as well as the name, so renumbering the enum fails here even if
    // everything still compiles.
    EXPECT_EQ(static_cast<int>(RT::Powerup), 356);
    EXPECT_EQ(static_cast<RT>(356), RT::Powerup);
    EXPECT_EQ(Engine::Enums::Parse<RT>("Powerup"), RT::Powerup);
    EXPECT_EQ((Mediation::Reward{"Gold", 3}).ToString(), "Reward(Gold, 3)");
}

// A reward that comes first is held until the close notice, and then onRewarded runs before
// onDismissed. If the close comes first, onDismissed runs alone and the reward is delivered when
// it arrives, with an error line. Each reward notice raises the watch count, whether or not a
// callback is left to run.
TEST_F(RewardedRoadTest, TheRewardArrivesOnceBothNoticesCameInEitherOrderAfterTheDismissal) {
    struct Case {
        std::vector<AdNotice> notices;
        std::vector<std::string> expected;
        int videoCount;
        bool lateRewardError;
    };
    // Noted before any notice is pushed: the shown event comes from the show request itself and
    // doesn't wait for RewardedOpened.
    const std::vector<std::string> start{"shown Rewarded"};
    const std::vector<Case> cases{
        {{AdNotice::RewardedRewarded, AdNotice::RewardedClosed},
         {"shown Rewarded", "dismissed Rewarded", "onRewarded", "onDismissed"}, 1, false},
        {{AdNotice::RewardedClosed, AdNotice::RewardedRewarded},
         {"shown Rewarded", "dismissed Rewarded", "onDismissed", "onRewarded"}, 1, true},
        {{AdNotice::RewardedClosed}, {"shown Rewarded", "dismissed Rewarded", "onDismissed"}, 0, false},
        // A duplicate reward finds no callback left, but counts.
        {{AdNotice::RewardedRewarded, AdNotice::RewardedClosed, AdNotice::RewardedRewarded},
         {"shown Rewarded", "dismissed Rewarded", "onRewarded", "onDismissed"}, 2, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        events.clear();
        Logs().Clear();
        // Each case starts like a fresh process. The stored count has to be deleted separately
        // because it lives in PlayerPrefs, and since the game state is cleared, the handlers are
        // added and Mediation is initialized again.
        Engine::PlayerPrefs::DeleteKey(Mediation::WatchVideoCountKey);
        Engine::GlobalState::ClearGame();
        Mediation::AdShown.Add(Engine::Delegate<void(Mediation::AdType)>(
            1, "shown", [this](Mediation::AdType t) { events.push_back("shown " + Type(t)); }));
        Mediation::AdDismissed.Add(Engine::Delegate<void(Mediation::AdType)>(1, "dismissed", [this](Mediation::AdType t) {
            events.push_back("dismissed " + Type(t));
            EXPECT_TRUE(Mediation::IsAdShowing()) << "handlers still see the advert";
        }));
        Mediation::Initialize();
        ShowVideo();
        EXPECT_EQ(events, start) << "case " << i;
        EXPECT_TRUE(Mediation::IsAdShowing());
        // The reward notice has its own helper because it carries a reward, logged elsewhere as
        // Reward(Gold, 1); the others need only their kind.
        for (AdNotice n : c.notices) Push(n == AdNotice::RewardedRewarded ? RewardNotice() : Notice(n));
        EXPECT_EQ(events, c.expected) << "case " << i;
        EXPECT_FALSE(Mediation::IsAdShowing()) << "case " << i;
        EXPECT_EQ(Mediation::WatchVideoCount(), c.videoCount) << "case " << i;
        EXPECT_EQ(Logs().Contains(LogLevel::Error, "Mediation.OnRewarded: Rewarded event fired after Dismissed event"),
                  c.lateRewardError)
            << "case " << i;
    }
}

TEST_F(RewardedRoadTest, TheHandlersWriteTheirLinesAndSendTheirEvents) {
    ShowVideo(RT::Spin);
    Push(Notice(AdNotice::RewardedOpened));
    Push(Notice(AdNotice::RewardedClicked));
    Push(RewardNotice());
    Push(Notice(AdNotice::RewardedClosed));
    for (const char* line : {"<color=green>Mediation.OnRewaredVideoLoaded</color>: ",
                             "<color=green>Mediation.OnRewaredVideoDisplayed</color>: ",
                             "<color=green>Mediation.OnRewaredVideoClicked</color>: ",
                             "<color=green>Mediation.OnRewaredVideoReceivedReward</color>: , Reward(Gold, 1)",
                             "<color=green>Mediation.OnRewaredVideoDismissed</color>: ",
                             "<color=green>Mediation.OnDismissed</color>: Dismissed",
                             "<color=green>Mediation.CheckReward</color>: Delivering reward...",
                             "IronSourceAds.OnRewardedAdReceivedReward: , reward = Reward(Gold, 1)"}) {
        EXPECT_TRUE(Logs().Contains(LogLevel::Info, line)) << line;
    }
    // Events go out in pairs, first with the reward type in the name and then without it. The
    // shown pair follows the clicked pair, so it belongs to a later step than the opening of the
    // video.
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"rewarded_spin_started", "rewarded_started",
                                                           "rewarded_spin_clicked", "rewarded_clicked",
                                                           "rewarded_spin_shown", "rewarded_shown"}));
    // Read from PlayerPrefs and not through WatchVideoCount(), so a count kept only in memory
    // would fail.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(Mediation::WatchVideoCountKey), 1) << "written at once";
}

// A failed display takes the same way out as a close: AdDismissed is raised and onDismissed runs.
// The reward callback is dropped with the request, and onNoAds isn't used, since a video had been
// available.
TEST_F(RewardedRoadTest, ADisplayFailureRunsOnlyTheDismissalCallbackAndEndsTheShow) {
    ShowVideo();
    AdNoticeData failed = Notice(AdNotice::RewardedShowFailed);
    failed.error = {520, "Show failed"};
    Push(failed);
    Push(RewardNotice());  // a stray reward finds no callback
    EXPECT_EQ(events, (std::vector<std::string>{"shown Rewarded", "dismissed Rewarded", "onDismissed"}));
    EXPECT_FALSE(Mediation::IsAdShowing());
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Mediation.OnRewaredVideoDisplayFailed: unit=, error=520 Show failed"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "<color=green>Mediation.OnDisplayFailed</color>: Dimissing..."));
}

// The request ends before the network is asked: no placement is recorded and neither AdShown nor
// AdDismissed is raised. onNoAds replaces the other two callbacks, and the player gets an alert
// with a single button.
TEST_F(RewardedRoadTest, WithoutAVideoTheNoAdsCallbackAndTheLocalisedAlertAndNoShowEvents) {
    Mediation::ShowRewardedVideoIfAvailable(
        RT::Gold, [this] { events.push_back("onRewarded"); }, [this] { events.push_back("onDismissed"); },
        [this] { events.push_back("onNoAds"); });
    EXPECT_EQ(events, std::vector<std::string>{"onNoAds"});
    const auto alert = Engine::NativePlugin::OpenAlert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "Whoops!");
    EXPECT_EQ(alert->message, "There are no videos available right now. Please try again later.");
    EXPECT_EQ(alert->okButton, "OK");
    EXPECT_FALSE(alert->cancelButton.has_value());
    EXPECT_FALSE(alert->moreButton.has_value());
    EXPECT_TRUE(ShowPlacements().empty());

    // Asked directly, the request fails at once through its dismissal callback.
    events.clear();
    // The false result says that no show began; onDismissed has already run by the time it is
    // returned.
    EXPECT_FALSE(Mediation::ShowRewardedVideo(RT::Gold, [this] { events.push_back("onRewarded"); },
                                              [this] { events.push_back("onDismissed"); }));
    EXPECT_EQ(events, std::vector<std::string>{"onDismissed"});
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Mediation.ShowRewardedVideo: No rewarded available"));
}

// Mediation holds one pending request, and a new one overwrites its type and callbacks together.
// Both requests raise the shown event, but the single close notice gives one dismissal.
TEST_F(RewardedRoadTest, ANewRequestReplacesThePendingOneWithItsCallbacks) {
    ShowVideo();
    // A second video is ready (the first is still on screen) and another button asks for it.
    MakeRewardedAvailable();
    // The null dismissal callback is accepted, so nothing follows the second reward in `events`.
    Mediation::ShowRewardedVideo(RT::Offline, [this] { events.push_back("second onRewarded"); }, nullptr);
    EXPECT_EQ(Mediation::PendingRequest().Type, RT::Offline);
    Push(RewardNotice());
    Push(Notice(AdNotice::RewardedClosed));
    EXPECT_EQ(events, (std::vector<std::string>{"shown Rewarded", "shown Rewarded", "dismissed Rewarded",
                                                "second onRewarded"}))
        << "the first request's callbacks never run";
}

TEST_F(RewardedRoadTest, TwoNoticesPushedFromAWorkerInOneFrameArriveInTwoConsecutiveFramesInOrder) {
    ShowVideo();
    // AdNetwork::Push is used directly, since the fixture's Push lets the handlers run before it
    // returns. Here the notices must stay queued until Step() is called.
    std::thread worker([] {
        AdNetwork::Push(RewardNotice());
        AdNetwork::Push(Notice(AdNotice::RewardedClosed));
    });
    // After the join both notices have surely been handed over, so a count of 0 proves that they
    // are queued and not merely late.
    worker.join();
    EXPECT_EQ(Mediation::WatchVideoCount(), 0) << "nothing runs inside the notice";
    Step();
    EXPECT_EQ(Mediation::WatchVideoCount(), 1);
    EXPECT_FALSE(Logs().Contains(LogLevel::Info, "OnRewaredVideoDismissed"));
    Step();
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "OnRewaredVideoDismissed"));
    EXPECT_EQ(events.back(), "onDismissed");
}

// The two directions differ. True sets the flag at once and queues the loaded event for the main
// thread; false clears the flag and queues nothing.
TEST_F(RewardedRoadTest, AvailabilityFalseClearsAtOnceWithoutAnEventAndTrueRaisesTheLoadedEvent) {
    AdNetwork::Push(Availability(true));
    EXPECT_TRUE(Mediation::IsRewardedAvailable()) << "the flag is written on the notice's thread";
    EXPECT_FALSE(Logs().Contains(LogLevel::Info, "OnRewaredVideoLoaded"));
    Drain();
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "OnRewaredVideoLoaded"));
    Logs().Clear();
    AdNetwork::Push(Availability(false));
    EXPECT_FALSE(Mediation::IsRewardedAvailable());
    EXPECT_EQ(MainThreadExecutor::Pending(), 0u);
    // Frames run although the queue is empty, to catch a line written later by some other route.
    RunFrames(3);
    EXPECT_TRUE(Logs().Messages(LogLevel::Info).empty());
}

// The event isn't kept for a later executor: after the push the queue is still empty and only the
// error line remains.
TEST_F(RewardedRoadTest, WithoutTheMainThreadQueueEventsAreDroppedWithAnErrorLine) {
    Engine::Object::DestroyImmediate(MainThreadExecutor::Instance());
    AdNetwork::Push(Availability(true));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "IronSourceAds.DispathMainThread: No MainThreadExecutor Instance"));
    EXPECT_EQ(MainThreadExecutor::Pending(), 0u);
}

// The fixture has already initialized Mediation, so the call in this test is the second one. A
// second subscription would run each handler twice per notice and count rewards double.
TEST_F(RewardedRoadTest, InitializingTwiceSubscribesOnceAndReportsReadyAtOnce) {
    EXPECT_TRUE(Mediation::SdkInitialized());
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "<color=green>Mediation.OnSdkInitializedEvent</color>: "));
    Mediation::Initialize();
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Mediation is already initialized"));
    for (AdNotice n : {AdNotice::RewardedOpened, AdNotice::RewardedClosed, AdNotice::RewardedRewarded,
                       AdNotice::InterstitialReady, AdNotice::InterstitialClosed}) {
        EXPECT_EQ(AdNetwork::SubscriberCount(n), 1u);
    }
    // The adapter itself refuses to subscribe twice.
    auto* adapter = dynamic_cast<IronSourceAds*>(Mediation::Client());
    ASSERT_NE(adapter, nullptr);
    int ready = 0;
    adapter->Initialize([&ready] { ++ready; }, true, false);
    EXPECT_EQ(ready, 1) << "the callback runs inside Initialize";
    EXPECT_EQ(AdNetwork::SubscriberCount(AdNotice::RewardedAvailabilityChanged), 1u);
}

// Leaves Mediation uninitialized, so that a test can configure it first or call it too early.
class UnwantedInterstitialsTest : public AdsFixture {
protected:
    void SetUp() override {
        // Must be set before the base SetUp runs, because that is where the flag takes effect.
        initialize = false;
        AdsFixture::SetUp();
    }
};

// The switch is set before Initialize because subscriptions are made there. It removes only the
// interstitial handlers: rewarded notices keep theirs, and an explicit load request still goes to
// the network.
TEST_F(UnwantedInterstitialsTest, NoInterstitialNoticeIsSubscribedButLoadsStillReachTheNetwork) {
    Mediation::SetSupportInterstitial(false);
    Mediation::Initialize();
    for (AdNotice n : {AdNotice::InterstitialReady, AdNotice::InterstitialLoadFailed, AdNotice::InterstitialOpened,
                       AdNotice::InterstitialClicked, AdNotice::InterstitialClosed, AdNotice::InterstitialShowFailed}) {
        EXPECT_EQ(AdNetwork::SubscriberCount(n), 0u);
    }
    EXPECT_EQ(AdNetwork::SubscriberCount(AdNotice::RewardedOpened), 1u);
    Mediation::RequestInterstitial();
    ASSERT_FALSE(AdNetwork::Calls().empty());
    EXPECT_EQ(AdNetwork::Calls().back().operation, "LoadInterstitial");
}

// Operations log an error and make no network call, while the two queries simply answer false.
TEST_F(UnwantedInterstitialsTest, BeforeInitializeOperationsOnlyReportThatMediationIsNotInitialized) {
    Mediation::LoadAllAds();
    Mediation::RequestInterstitial();
    Mediation::ShowBanner();
    Mediation::OnApplicationPause(true);
    EXPECT_FALSE(Mediation::IsRewardedAvailable());
    EXPECT_FALSE(Mediation::GdprApplicable());
    EXPECT_TRUE(AdNetwork::Calls().empty());
    for (const char* op : {"LoadAllAds", "RequestInterstitial", "ShowBanner", "OnApplicationPause"}) {
        EXPECT_TRUE(Logs().Contains(LogLevel::Error, std::string("Mediation.") + op + ": Mediation is not initialized")) << op;
    }
    bool ran = false;
    // The callback runs even without Mediation, so a caller that continues its flow in it isn't
    // left waiting.
    Mediation::TriggerInterstitialEvent([&ran] { ran = true; });
    EXPECT_TRUE(ran);
}

// The ten seconds count from the dismissal, not from the start of the show. The video closes at
// second 60, so second 69 is 9 seconds after and still holds, while 70.5 is 10.5 seconds after and
// doesn't.
TEST_F(RewardedRoadTest, AdJustShownHoldsDuringAVideoAndForTenSecondsAfter) {
    EXPECT_FALSE(Mediation::AdJustShown());
    const Engine::DateTime start{2024, 1, 1, 12, 0, 0, Engine::DateTimeKind::Utc};
    ShowVideo();
    EXPECT_TRUE(Mediation::AdJustShown());
    SetDeviceUtcNow(start.AddSeconds(60));
    EXPECT_TRUE(Mediation::AdJustShown()) << "still showing";
    Push(Notice(AdNotice::RewardedClosed));
    SetDeviceUtcNow(start.AddSeconds(69));
    EXPECT_TRUE(Mediation::AdJustShown());
    SetDeviceUtcNow(start.AddSeconds(70.5));
    EXPECT_FALSE(Mediation::AdJustShown());
}

}  // namespace
}  // namespace AdsTest
