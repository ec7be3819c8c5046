/*
 * Drives a simulated advert network through loading, showing, pausing and stopping, and compares
 * the exact sequence of notices it sends. Most tests create a Recorder, start the network with the
 * Stepped settings and then move a frozen clock, so seconds of latency pass without real waiting.
 * The Recorder subscribes before the start so that no early notice is missed. Notices arrive on a
 * worker thread, so the recorded lists are shared state behind a mutex. One test lets the clock
 * run and waits in real time instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/GlobalState.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/storage/DocumentFolder.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;
using Engine::Sdk::AdNetwork;
using Engine::Sdk::AdNetworkSettings;
using Engine::Sdk::AdNotice;
using Engine::Sdk::AdNoticeData;

// These short texts are the vocabulary of the expected lists below; the "i." prefix keeps
// interstitial notices apart from rewarded ones.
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
        // Walks the enumerators by value, so it relies on them being contiguous from 0 with
        // InterstitialShowFailed as the last; a notice placed after that one would go unrecorded.
        for (int n = 0; n <= static_cast<int>(AdNotice::InterstitialShowFailed); ++n) {
            AdNetwork::Subscribe(static_cast<AdNotice>(n), this, [this](const AdNoticeData& d) {
                std::lock_guard lock(mutex);
                std::string text = Name(d.notice);
                if (d.notice == AdNotice::RewardedAvailabilityChanged) text += d.available ? " true" : " false";
                if (d.notice == AdNotice::RewardedRewarded) {
                    // An empty placement name leaves two spaces in a row, which is why some
                    // expected texts read "rewarded  Gold x1".
                    text += " " + d.placement.name + " " + d.placement.rewardName + " x" + std::to_string(d.placement.rewardAmount);
                }
                // Applies to any notice that carries an error description: code 509 with "No Fill"
                // turns a failed interstitial load into "i.load failed 509 No Fill".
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
        // The wait releases the lock so that the worker can append. After a timeout the caller
        // still gets whatever has arrived, so a missing notice shows up as a failed comparison and
        // not as a hang.
        changed.wait_for(lock, limit, [&] { return notices.size() >= count; });
        return notices;
    }
    std::vector<std::string> Now() {
        // Returns a copy made under the lock, so the caller can compare it while the worker goes
        // on adding.
        std::lock_guard lock(mutex);
        return notices;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mutex);
        return threads;
    }

private:
    // Guards both lists, which grow together: entry n of `threads` is the thread that delivered
    // entry n of `notices`.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> notices;
    std::vector<std::thread::id> threads;
};

// Loads take 1 to 2 s, retries 1 to 2 s, a watch 5 s, all on the frozen device clock.
AdNetworkSettings Stepped() {
    // The ranges decide the steps used in the tests: 0.9 s is too short for any load, 2.1 s is
    // enough for every load, and 4.9 s and 5.1 s lie on either side of the end of a watch. Fill,
    // outcome, order and automatic closing keep their defaults.
    AdNetworkSettings s;
    s.minLatency = 1.0;
    s.maxLatency = 2.0;
    s.retryBase = 1.0;
    s.retryMax = 2.0;
    s.watchSeconds = 5.0;
    return s;
}

class AdNetworkTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Starts from a fixed monotonic time that moves only through Advance.
        Engine::DeviceClock::SetMonotonicSeconds(1000.0);
    }
    void TearDown() override {
        EngineFixture::TearDown();
    }
    // Moves the frozen clock; every notice due by then has been delivered when it returns.
    static void Advance(double seconds) { Engine::DeviceClock::AdvanceMonotonic(Engine::TimeSpan::FromSeconds(seconds)); }
};

using Notices = std::vector<std::string>;

TEST_F(AdNetworkTest, RewardedVideosLoadByThemselvesAfterStartAndAfterEveryShow) {
    Recorder recorder;
    AdNetwork::Start(Stepped());
    Advance(0.9);
    EXPECT_EQ(recorder.Now(), Notices{}) << "a load takes its latency";
    // 0.9 and 1.2 add up to 2.1 s, past the longest latency of 2 s.
    Advance(1.2);
    Notices expected{"availability true"};
    ASSERT_EQ(recorder.Now(), expected);
    for (int show = 0; show < 3; ++show) {
        AdNetwork::ShowRewardedVideo("RV_DOUBLE_MONEY");
        EXPECT_FALSE(AdNetwork::IsRewardedVideoAvailable()) << "taken by the show at once";
        // No time passes; the call only lets the worker deliver what is already due.
        Advance(0.0);
        expected.insert(expected.end(), {"availability false", "opened"});
        EXPECT_EQ(recorder.Now(), expected) << "show " << show;
        Advance(4.9);
        EXPECT_EQ(recorder.Now(), expected) << "show " << show << ": the watch lasts its seconds";
        Advance(0.2);
        expected.insert(expected.end(), {"rewarded RV_DOUBLE_MONEY Gold x1", "closed"});
        EXPECT_EQ(recorder.Now(), expected) << "show " << show;
        // The watch ended at 5.0 s and the clock stands at 5.1 s; another 2.1 s covers even the
        // slowest load that began at the close.
        Advance(2.1);
        expected.push_back("availability true");
        EXPECT_EQ(recorder.Now(), expected) << "show " << show << ": the next video loads after the show";
        EXPECT_TRUE(AdNetwork::IsRewardedVideoAvailable());
    }
    // Handlers run on another thread than the one that calls Advance, so a subscriber must do its
    // own locking.
    for (std::thread::id id : recorder.Threads()) EXPECT_NE(id, std::this_thread::get_id()) << "notices come from the worker";
}

TEST_F(AdNetworkTest, TheOutcomePolicyAndOrderDecideTheNoticesAfterTheWatch) {
    struct Case {
        Engine::Sdk::WatchOutcome outcome;
        Engine::Sdk::RewardOrder order;
        Notices afterOpened;
    };
    using O = Engine::Sdk::WatchOutcome;
    using R = Engine::Sdk::RewardOrder;
    // A completed watch gives both notices in the chosen order. A skipped one closes without a
    // reward, and a failed one reports the error with neither a reward nor a close.
    for (const Case& c : {Case{O::Complete, R::CloseThenReward, {"closed", "rewarded  Gold x1"}},
                          Case{O::Skip, R::RewardThenClose, {"closed"}},
                          Case{O::Fail, R::RewardThenClose, {"show failed 520 Show failed"}}}) {
        // Has to come before the new Recorder subscribes, so that every case starts from fresh
        // state and expects a single first "availability true".
        Engine::GlobalState::ClearAll();
        Recorder recorder;
        AdNetworkSettings s = Stepped();
        s.outcome = c.outcome;
        s.order = c.order;
        AdNetwork::Start(s);
        Advance(2.1);
        AdNetwork::ShowRewardedVideo();
        // Long enough for the 5 s watch but too short for the following load, which needs at least
        // 1 s more, so no further availability notice is in the list.
        Advance(5.1);
        Notices expected{"availability true", "availability false", "opened"};
        expected.insert(expected.end(), c.afterOpened.begin(), c.afterOpened.end());
        EXPECT_EQ(recorder.Now(), expected);
    }
}

TEST_F(AdNetworkTest, WithFillZeroNoVideoIsEverAvailableAndAShowFails) {
    Recorder recorder;
    AdNetworkSettings s = Stepped();
    s.fill = 0.0;
    AdNetwork::Start(s);
    // Over 100 s of failed rewarded loads pass without a notice: the network retries silently.
    for (int step = 0; step < 50; ++step) Advance(2.0);  // a load attempt and its back-off each time
    EXPECT_EQ(recorder.Now(), Notices{});
    EXPECT_FALSE(AdNetwork::IsRewardedVideoAvailable());
    AdNetwork::ShowRewardedVideo();
    AdNetwork::LoadInterstitial();
    // The show fails as soon as the worker runs, while the interstitial load asked for at the same
    // moment still has its latency to wait out. Unlike a rewarded load, its failure is reported.
    Advance(0.0);
    EXPECT_EQ(recorder.Now(), Notices{"show failed 509 No ads to show"}) << "at once";
    Advance(2.1);
    EXPECT_EQ(recorder.Now(), (Notices{"show failed 509 No ads to show", "i.load failed 509 No Fill"}));
}

TEST_F(AdNetworkTest, TheWatchIsHeldWhileTheApplicationIsPaused) {
    Recorder recorder;
    AdNetwork::Start(Stepped());
    Advance(2.1);
    AdNetwork::ShowRewardedVideo();
    Advance(2.0);
    // The three are "availability true", "availability false" and "opened".
    ASSERT_EQ(recorder.Now().size(), 3u);
    AdNetwork::OnApplicationPause(true);
    Advance(100.0);
    EXPECT_EQ(recorder.Now().size(), 3u) << "nothing ends while paused";
    ASSERT_TRUE(AdNetwork::CurrentAd().has_value());
    // The 100 s spent paused are not counted; only the 2 s before the pause are.
    EXPECT_NEAR(AdNetwork::CurrentAd()->elapsedSeconds, 2.0, 1e-6);
    AdNetwork::OnApplicationPause(false);
    // Watched time is now 2.0 + 2.9 = 4.9 s, just short of the end; the next 0.2 s completes it
    // and adds the reward and the close.
    Advance(2.9);
    EXPECT_EQ(recorder.Now().size(), 3u) << "the watch goes on from where it stood";
    EXPECT_NEAR(AdNetwork::CurrentAd()->elapsedSeconds, 4.9, 1e-6);
    Advance(0.2);
    EXPECT_EQ(recorder.Now().size(), 5u);
    EXPECT_FALSE(AdNetwork::CurrentAd().has_value());
}

TEST_F(AdNetworkTest, InterstitialsAnswerTheirLoadAndLoseTheirReadinessWhenShown) {
    Recorder recorder;
    AdNetwork::Start(Stepped());
    Advance(2.1);
    // Interstitials are not loaded by starting the network, so this show has nothing to use and
    // fails.
    AdNetwork::ShowInterstitial();
    Advance(0.0);
    ASSERT_EQ(recorder.Now().back(), "i.show failed 509 No interstitial loaded");
    AdNetwork::LoadInterstitial();
    Advance(2.1);
    ASSERT_EQ(recorder.Now().back(), "i.ready");
    EXPECT_TRUE(AdNetwork::IsInterstitialReady());
    AdNetwork::ShowInterstitial();
    // Readiness is gone when the call returns, before the worker has had a chance to announce the
    // opening.
    EXPECT_FALSE(AdNetwork::IsInterstitialReady());
    Advance(5.1);
    // After "i.closed" no second "i.ready" follows, since each interstitial needs its own load
    // call.
    EXPECT_EQ(recorder.Now(), (Notices{"availability true", "i.show failed 509 No interstitial loaded", "i.ready",
                                       "i.opened", "i.closed"}));
}

TEST_F(AdNetworkTest, WithoutAutoCloseTheAdvertWaitsForCloseAndClosingEarlyIsASkip) {
    Recorder recorder;
    AdNetworkSettings s = Stepped();
    s.autoClose = false;
    AdNetwork::Start(s);
    Advance(2.1);
    AdNetwork::ShowRewardedVideo();
    Advance(1.0);
    // One second into a five-second watch the advert cannot yet be closed with a reward.
    EXPECT_FALSE(AdNetwork::CurrentAd()->closable());
    AdNetwork::CloseAd();  // early
    Advance(2.1);
    // The early close brings "closed" without "rewarded", and the next video still loads on its
    // own.
    EXPECT_EQ(recorder.Now(), (Notices{"availability true", "availability false", "opened", "closed", "availability true"}));
    AdNetwork::ShowRewardedVideo();
    Advance(60.0);
    // Five earlier notices plus "availability false" and "opened" make 7; the watch is long over,
    // but neither reward nor close comes before CloseAd.
    EXPECT_EQ(recorder.Now().size(), 7u) << "waits for the viewer";
    ASSERT_TRUE(AdNetwork::CurrentAd().has_value());
    EXPECT_TRUE(AdNetwork::CurrentAd()->closable());
    AdNetwork::CloseAd();
    Advance(0.0);
    const auto notices = recorder.Now();
    ASSERT_EQ(notices.size(), 9u);
    // With the default order the reward precedes the close.
    EXPECT_EQ(notices[7], "rewarded  Gold x1");
    EXPECT_EQ(notices[8], "closed");
}

// The game's own clock runs: the network waits in real time, and a clock that stops being frozen
// (with a load pending) lets the network go on in real time.
TEST_F(AdNetworkTest, OnTheRunningClockTheNetworkKeepsRealTime) {
    Engine::DeviceClock::UseSystemClock();
    // Holding the clock at its present reading, not at the fixture's 1000, keeps time continuous
    // when the system clock takes over.
    Engine::DeviceClock::SetMonotonicSeconds(Engine::DeviceClock::MonotonicSeconds());  // held at the present
    Recorder recorder;
    AdNetworkSettings s = Stepped();
    s.minLatency = s.maxLatency = 0.01;
    AdNetwork::Start(s);
    // Switches clocks while the 0.01 s load is pending, so the worker must notice the change and
    // go on waiting in real time.
    Engine::DeviceClock::UseSystemClock();
    EXPECT_EQ(recorder.WaitFor(1), Notices{"availability true"});
}

TEST_F(AdNetworkTest, AnOwnerSubscribesOnceToANoticeAndUnsubscribingStopsIt) {
    int a = 0;
    const auto first = AdNetwork::Subscribe(AdNotice::RewardedOpened, &a, [&a](const AdNoticeData&) { ++a; });
    EXPECT_NE(first, 0u);
    // The same owner and notice a second time gives 0 and installs nothing: the push below raises
    // `a` by 1, not by 11.
    EXPECT_EQ(AdNetwork::Subscribe(AdNotice::RewardedOpened, &a, [&a](const AdNoticeData&) { a += 10; }), 0u);
    EXPECT_NE(AdNetwork::Subscribe(AdNotice::RewardedClosed, &a, [&a](const AdNoticeData&) { ++a; }), 0u);
    // Here the test supplies the notices itself through Push, and their effect is checked right
    // after the call, without moving the clock.
    AdNetwork::StartScripted();
    AdNoticeData opened;
    opened.notice = AdNotice::RewardedOpened;
    AdNetwork::Push(opened);
    EXPECT_EQ(a, 1);
    // Takes the id returned by Subscribe, so only this one subscription ends; the one for
    // RewardedClosed is separate.
    AdNetwork::Unsubscribe(first);
    AdNetwork::Push(opened);
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(AdNetwork::IsSubscribed(AdNotice::RewardedOpened, &a));
}

TEST_F(AdNetworkTest, StopJoinsTheWorkerAndNothingArrivesAfterIt) {
    Recorder recorder;
    AdNetwork::Start(Stepped());
    Advance(2.1);
    AdNetwork::ShowRewardedVideo();
    AdNetwork::LoadInterstitial();
    // Stops with a show just requested and an interstitial load outstanding, so there is
    // unfinished work that could still produce notices.
    AdNetwork::Stop();
    EXPECT_FALSE(AdNetwork::Running());
    // Counted after the stop, because the number delivered before it depends on how far the worker
    // got.
    const std::size_t atStop = recorder.Now().size();
    Advance(60.0);
    EXPECT_EQ(recorder.Now().size(), atStop);
}

TEST_F(AdNetworkTest, SettingsComeFromTheDocumentFolderAndBadValuesKeepTheirDefaults) {
    EXPECT_DOUBLE_EQ(AdNetwork::LoadSettings().fill, 1.0) << "no file: the defaults";
    {
        std::ofstream out(*Engine::DocumentFolder::FilePath(AdNetwork::SettingsFileName));
        // Two entries are unusable, a negative `maxLatency` and a `retryMax` that is text. Each
        // falls back by itself while the others in the same file still apply.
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
    // Text that does not parse gives the defaults as a whole: fill is 1.0 again, not the 0 read
    // from the earlier file.
    EXPECT_DOUBLE_EQ(AdNetwork::LoadSettings().fill, 1.0);
}

}  // namespace
