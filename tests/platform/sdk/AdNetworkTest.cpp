#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/AdNetwork.h"
#include "platform/storage/DocumentFolder.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;
using Engine::Sdk::AdNetwork;
using Engine::Sdk::AdNetworkSettings;
using Engine::Sdk::AdNotice;
using Engine::Sdk::AdNoticeData;

const char* Name(AdNotice n) {
    switch (n) {
        case AdNotice::RewardedOpened: return "opened";
        case AdNotice::RewardedClicked: return "clicked";
        case AdNotice::RewardedClosed: return "closed";
        case AdNotice::RewardedAvailabilityChanged: return "availability";
        case AdNotice::RewardedRewarded: return "rewarded";
        case AdNotice::RewardedShowFailed: return "show failed";
        case AdNotice::InterstitialReady: return "i.ready";
        case AdNotice::InterstitialLoadFailed: return "i.load failed";
        case AdNotice::InterstitialOpened: return "i.opened";
        case AdNotice::InterstitialClicked: return "i.clicked";
        case AdNotice::InterstitialClosed: return "i.closed";
        case AdNotice::InterstitialShowFailed: return "i.show failed";
    }
    return "?";
}

// Records every notice with the thread it came on.
class Recorder {
public:
    Recorder() {
        for (int n = 0; n <= static_cast<int>(AdNotice::InterstitialShowFailed); ++n) {
            AdNetwork::Subscribe(static_cast<AdNotice>(n), this, [this](const AdNoticeData& d) {
                std::lock_guard lock(mutex);
                std::string text = Name(d.notice);
                if (d.notice == AdNotice::RewardedAvailabilityChanged) text += d.available ? " true" : " false";
                if (d.notice == AdNotice::RewardedRewarded) {
                    text += " " + d.placement.name + " " + d.placement.rewardName + " x" + std::to_string(d.placement.rewardAmount);
                }
                if (!d.error.description.empty()) text += " " + std::to_string(d.error.code) + " " + d.error.description;
                notices.push_back(text);
                threads.push_back(std::this_thread::get_id());
                changed.notify_all();
            });
        }
    }

    // Waits until `count` notices arrived (or the time is up); returns them.
    std::vector<std::string> WaitFor(std::size_t count, std::chrono::milliseconds limit = 3000ms) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, limit, [&] { return notices.size() >= count; });
        return notices;
    }
    std::vector<std::string> Now() {
        std::lock_guard lock(mutex);
        return notices;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mutex);
        return threads;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> notices;
    std::vector<std::thread::id> threads;
};

AdNetworkSettings Fast() {
    AdNetworkSettings s;
    s.minLatency = 0.01;
    s.maxLatency = 0.02;
    s.retryBase = 0.01;
    s.retryMax = 0.02;
    s.watchSeconds = 0.05;
    return s;
}

class AdNetworkTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AdNetwork::ResetForTests();
    }
    void TearDown() override {
        AdNetwork::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(AdNetworkTest, RewardedVideosLoadByThemselvesAfterStartAndAfterEveryShow) {
    Recorder recorder;
    AdNetwork::Start(Fast());
    std::vector<std::string> expected{"availability true"};
    ASSERT_EQ(recorder.WaitFor(1), expected);
    for (int show = 0; show < 3; ++show) {
        AdNetwork::ShowRewardedVideo("RV_DOUBLE_MONEY");
        EXPECT_FALSE(AdNetwork::IsRewardedVideoAvailable()) << "taken by the show at once";
        for (const char* n : {"availability false", "opened", "rewarded RV_DOUBLE_MONEY Gold x1", "closed", "availability true"}) {
            expected.push_back(n);
        }
        EXPECT_EQ(recorder.WaitFor(expected.size()), expected) << "show " << show;
        EXPECT_TRUE(AdNetwork::IsRewardedVideoAvailable());
    }
    for (std::thread::id id : recorder.Threads()) EXPECT_NE(id, std::this_thread::get_id()) << "notices come from the worker";
}

TEST_F(AdNetworkTest, TheOutcomePolicyAndOrderDecideTheNoticesAfterTheWatch) {
    struct Case {
        Engine::Sdk::WatchOutcome outcome;
        Engine::Sdk::RewardOrder order;
        std::vector<std::string> afterOpened;
    };
    using O = Engine::Sdk::WatchOutcome;
    using R = Engine::Sdk::RewardOrder;
    for (const Case& c : {Case{O::Complete, R::CloseThenReward, {"closed", "rewarded  Gold x1"}},
                          Case{O::Skip, R::RewardThenClose, {"closed"}},
                          Case{O::Fail, R::RewardThenClose, {"show failed 520 Show failed"}}}) {
        AdNetwork::ResetForTests();
        Recorder recorder;
        AdNetworkSettings s = Fast();
        s.outcome = c.outcome;
        s.order = c.order;
        AdNetwork::Start(s);
        ASSERT_EQ(recorder.WaitFor(1).size(), 1u);
        AdNetwork::ShowRewardedVideo();
        std::vector<std::string> expected{"availability true", "availability false", "opened"};
        expected.insert(expected.end(), c.afterOpened.begin(), c.afterOpened.end());
        EXPECT_EQ(recorder.WaitFor(expected.size()), expected);
    }
}

TEST_F(AdNetworkTest, WithFillZeroNoVideoIsEverAvailableAndAShowFails) {
    Recorder recorder;
    AdNetworkSettings s = Fast();
    s.fill = 0.0;
    AdNetwork::Start(s);
    std::this_thread::sleep_for(200ms);  // many load attempts and back-offs
    EXPECT_TRUE(recorder.Now().empty());
    EXPECT_FALSE(AdNetwork::IsRewardedVideoAvailable());
    AdNetwork::ShowRewardedVideo();
    AdNetwork::LoadInterstitial();
    const auto notices = recorder.WaitFor(2);
    EXPECT_EQ(notices, (std::vector<std::string>{"show failed 509 No ads to show", "i.load failed 509 No Fill"}));
}

TEST_F(AdNetworkTest, TheWatchIsHeldWhileTheApplicationIsPaused) {
    Recorder recorder;
    AdNetworkSettings s = Fast();
    s.watchSeconds = 0.2;
    AdNetwork::Start(s);
    ASSERT_EQ(recorder.WaitFor(1).size(), 1u);
    AdNetwork::ShowRewardedVideo();
    ASSERT_EQ(recorder.WaitFor(3).size(), 3u);
    AdNetwork::OnApplicationPause(true);
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(recorder.Now().size(), 3u) << "nothing ends while paused";
    ASSERT_TRUE(AdNetwork::CurrentAd().has_value());
    EXPECT_LT(AdNetwork::CurrentAd()->elapsedSeconds, 0.2);
    const auto resumed = std::chrono::steady_clock::now();
    AdNetwork::OnApplicationPause(false);
    EXPECT_EQ(recorder.WaitFor(5).size(), 5u);
    EXPECT_LT(std::chrono::steady_clock::now() - resumed, 1000ms);
    EXPECT_FALSE(AdNetwork::CurrentAd().has_value());
}

TEST_F(AdNetworkTest, InterstitialsAnswerTheirLoadAndLoseTheirReadinessWhenShown) {
    Recorder recorder;
    AdNetwork::Start(Fast());
    ASSERT_EQ(recorder.WaitFor(1).size(), 1u);
    AdNetwork::ShowInterstitial();
    ASSERT_EQ(recorder.WaitFor(2).back(), "i.show failed 509 No interstitial loaded");
    AdNetwork::LoadInterstitial();
    ASSERT_EQ(recorder.WaitFor(3).back(), "i.ready");
    EXPECT_TRUE(AdNetwork::IsInterstitialReady());
    AdNetwork::ShowInterstitial();
    EXPECT_FALSE(AdNetwork::IsInterstitialReady());
    EXPECT_EQ(recorder.WaitFor(5), (std::vector<std::string>{"availability true", "i.show failed 509 No interstitial loaded",
                                                           "i.ready", "i.opened", "i.closed"}));
}

TEST_F(AdNetworkTest, WithoutAutoCloseTheAdvertWaitsForCloseAndClosingEarlyIsASkip) {
    Recorder recorder;
    AdNetworkSettings s = Fast();
    s.watchSeconds = 0.15;
    s.autoClose = false;
    AdNetwork::Start(s);
    ASSERT_EQ(recorder.WaitFor(1).size(), 1u);
    AdNetwork::ShowRewardedVideo();
    recorder.WaitFor(3);
    AdNetwork::CloseAd();  // early
    EXPECT_EQ(recorder.WaitFor(5), (std::vector<std::string>{"availability true", "availability false", "opened",
                                                           "closed", "availability true"}));
    AdNetwork::ShowRewardedVideo();
    recorder.WaitFor(7);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(recorder.Now().size(), 7u) << "waits for the viewer";
    ASSERT_TRUE(AdNetwork::CurrentAd().has_value());
    EXPECT_TRUE(AdNetwork::CurrentAd()->closable());
    AdNetwork::CloseAd();
    const auto notices = recorder.WaitFor(9);
    ASSERT_GE(notices.size(), 9u);
    EXPECT_EQ(notices[7], "rewarded  Gold x1");
    EXPECT_EQ(notices[8], "closed");
}

TEST_F(AdNetworkTest, AnOwnerSubscribesOnceToANoticeAndUnsubscribingStopsIt) {
    int a = 0;
    const auto first = AdNetwork::Subscribe(AdNotice::RewardedOpened, &a, [&a](const AdNoticeData&) { ++a; });
    EXPECT_NE(first, 0u);
    EXPECT_EQ(AdNetwork::Subscribe(AdNotice::RewardedOpened, &a, [&a](const AdNoticeData&) { a += 10; }), 0u);
    EXPECT_NE(AdNetwork::Subscribe(AdNotice::RewardedClosed, &a, [&a](const AdNoticeData&) { ++a; }), 0u);
    AdNetwork::StartScripted();
    AdNoticeData opened;
    opened.notice = AdNotice::RewardedOpened;
    AdNetwork::Push(opened);
    EXPECT_EQ(a, 1);
    AdNetwork::Unsubscribe(first);
    AdNetwork::Push(opened);
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(AdNetwork::IsSubscribed(AdNotice::RewardedOpened, &a));
}

TEST_F(AdNetworkTest, StopJoinsTheWorkerAndNothingArrivesAfterIt) {
    Recorder recorder;
    AdNetworkSettings s = Fast();
    s.watchSeconds = 0.05;
    AdNetwork::Start(s);
    recorder.WaitFor(1);
    AdNetwork::ShowRewardedVideo();
    AdNetwork::LoadInterstitial();
    AdNetwork::Stop();
    EXPECT_FALSE(AdNetwork::Running());
    const std::size_t atStop = recorder.Now().size();
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(recorder.Now().size(), atStop);
}

TEST_F(AdNetworkTest, SettingsComeFromTheDocumentFolderAndBadValuesKeepTheirDefaults) {
    EXPECT_DOUBLE_EQ(AdNetwork::LoadSettings().fill, 1.0) << "no file: the defaults";
    {
        std::ofstream out(*Engine::DocumentFolder::FilePath(AdNetwork::SettingsFileName));
        out << R"({"fill": 0, "minLatency": 0.5, "maxLatency": -3, "watchSeconds": 2, "outcome": "skip",
                   "order": "close-then-reward", "rewardName": "Gems", "rewardAmount": 5, "seed": 7, "retryMax": "x"})";
    }
    const AdNetworkSettings s = AdNetwork::LoadSettings();
    EXPECT_DOUBLE_EQ(s.fill, 0.0);
    EXPECT_DOUBLE_EQ(s.minLatency, 0.5);
    EXPECT_DOUBLE_EQ(s.maxLatency, 5.0) << "negative: kept";
    EXPECT_DOUBLE_EQ(s.watchSeconds, 2.0);
    EXPECT_EQ(s.outcome, Engine::Sdk::WatchOutcome::Skip);
    EXPECT_EQ(s.order, Engine::Sdk::RewardOrder::CloseThenReward);
    EXPECT_EQ(s.rewardName, "Gems");
    EXPECT_EQ(s.rewardAmount, 5);
    EXPECT_EQ(s.seed, 7u);
    EXPECT_DOUBLE_EQ(s.retryMax, 30.0);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Warning, "\"maxLatency\""));
    {
        std::ofstream out(*Engine::DocumentFolder::FilePath(AdNetwork::SettingsFileName));
        out << "{ not json";
    }
    EXPECT_DOUBLE_EQ(AdNetwork::LoadSettings().fill, 1.0);
}

}  // namespace
