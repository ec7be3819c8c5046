/*
 * Tests how failed advert loads are retried and which analytics milestones a watched video sends.
 * The retry tests raise load failures directly on the client and read the chosen delay from the
 * error line, while stepping the game time in small frames. Since a failure during a pending
 * reload schedules nothing, the time until the next scheduled retry measures the delay before it.
 * The milestone tests write the watch count and install time to the preferences, initialise
 * Mediation again and push one reward.
 */
#include <functional>

#include "economy/settings/Settings.h"
#include "economy/time/TimeUtils.h"
#include "platform/runtime/GlobalState.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "services/ads/AbstractMediation.h"
#include "tests/services/ads/AdsFixture.h"

namespace AdsTest {
namespace {

using Engine::LogLevel;

class RetryTest : public AdsFixture {
protected:
    // A quarter is exact in binary, so summing it brings no rounding error. The 400 frames below
    // cover 100 s, well beyond the longest delay of 25 s.
    static constexpr double kFrameStep = 0.25;

    // Fails again and again, one frame apart, until a retry is scheduled; returns the delay its
    // line names and the game time waited since the call.
    std::pair<int, double> FailUntilScheduled(const std::function<void()>& fail, const std::string& prefix) {
        double waited = 0.0;
        for (int frame = 0; frame < 400; ++frame) {
            // Cleared before each failure, so a line that is found belongs to this very failure.
            Logs().Clear();
            fail();
            for (const auto& line : Logs().Messages(LogLevel::Error)) {
                const auto at = line.find(prefix);
                // stoi reads the digits right after the prefix and stops at the first other
                // character, so the prefix must end just before the number. `waited` is 0 if the
                // first failure already schedules.
                if (at != std::string::npos) return {std::stoi(line.substr(at + prefix.size())), waited};
            }
            Step(kFrameStep);
            waited += kFrameStep;
        }
        ADD_FAILURE() << "no retry was scheduled";
        return {0, waited};
    }

    // Invoked on the client itself, past the network's queue, so the effect is there without a
    // Drain.
    void RewardedFails() { Mediation::Client()->OnRewardedAdLoadFailedEvent.Invoke("", "509 No Fill"); }
    void InterstitialFails() { Mediation::Client()->OnInterstitialLoadFailedEvent.Invoke("", "509 - No Fill"); }
};

TEST_F(RetryTest, RewardedFailuresWaitOneSecondMoreEachTimeUpToFifteenAndALoadResetsTheWait) {
    const std::string prefix = "Mediation.DelayRequestRewardedVideo: Request new rewarded video in ";
    std::vector<int> delays;
    int previous = 0;
    for (int i = 0; i < 20; ++i) {
        auto [delay, waited] = FailUntilScheduled([this] { RewardedFails(); }, prefix);
        delays.push_back(delay);
        if (i > 0) {
            // The time waited here belongs to the delay scheduled before. After a delay of 3, the
            // next failure is accepted from 3.0 s on and before 3.5 s, two frames of tolerance.
            // The first round has no earlier delay to compare.
            EXPECT_GE(waited, previous) << "failure " << i << " came before the reload ran";
            EXPECT_LT(waited, previous + 2 * kFrameStep) << "failure " << i;
        }
        previous = delay;
    }
    EXPECT_EQ(delays, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15, 15, 15, 15}));

    // A loaded video resets the next wait (without cancelling the pending reload).
    AdNetwork::Push(Availability(true));
    Drain();
    // 16 s outlast the pending reload of 15 s. Without this wait the next failure would be
    // swallowed and the reset delay would only show later.
    RunSeconds(16, kFrameStep);
    EXPECT_EQ(FailUntilScheduled([this] { RewardedFails(); }, prefix).first, 1);
}

TEST_F(RetryTest, AFailureWhileAReloadIsPendingIsNotRetriedTwice) {
    RewardedFails();
    // Drops the line of the first failure, so that the check below sees only what the second
    // failure and the expiry wrote.
    Logs().Clear();
    RewardedFails();
    // An expiry is also a reason to reload, but it joins the pending one; it is still logged and
    // sent to analytics.
    Mediation::Client()->OnRewardedAdExpiredEvent.Invoke("");
    EXPECT_FALSE(Logs().Contains(LogLevel::Error, "Request new rewarded video"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Mediation.OnRewardedVideoExpired: "));
    EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{"Video Expired"});
}

TEST_F(RetryTest, InterstitialFailuresWaitUpToTwentyFiveSecondsAndReloadByThemselves) {
    const std::string prefix = "Mediation.DelayRequestInterstitial: Request new Interstitial in ";
    std::vector<int> delays;
    // Each round succeeds only once the reload before it has run, so 27 rounds give the delays 1
    // to 25 and then 25 twice.
    for (int i = 0; i < 27; ++i) delays.push_back(FailUntilScheduled([this] { InterstitialFails(); }, prefix).first);
    std::vector<int> expected;
    for (int d = 1; d <= 25; ++d) expected.push_back(d);
    expected.push_back(25);
    expected.push_back(25);
    EXPECT_EQ(delays, expected);
    std::size_t loads = 0;
    for (const auto& call : AdNetwork::Calls()) loads += call.operation == "LoadInterstitial";
    EXPECT_EQ(loads, 26u) << "every retry but the pending last one reloaded";

    Mediation::Client()->OnInterstitialLoadedEvent.Invoke("");
    // Lets the last pending reload, at most 25 s away, run out before the wait is measured again.
    RunSeconds(26, kFrameStep);
    EXPECT_EQ(FailUntilScheduled([this] { InterstitialFails(); }, prefix).first, 1);
}

// At half speed a delay of 1 s takes 2 s of running: after 1.5 s only 0.75 s of game time have
// passed and nothing reloads, after 2.5 s it is 1.25 s and the interstitial has reloaded once.
TEST_F(RetryTest, RetriesWaitInScaledGameTime) {
    Engine::Time::SetTimeScale(0.5f);
    Logs().Clear();
    RewardedFails();
    InterstitialFails();
    RunSeconds(1.5, kFrameStep);  // 0.75 s of game time
    std::size_t loads = 0;
    for (const auto& call : AdNetwork::Calls()) loads += call.operation == "LoadInterstitial";
    EXPECT_EQ(loads, 0u);
    RunSeconds(1.0, kFrameStep);
    loads = 0;
    for (const auto& call : AdNetwork::Calls()) loads += call.operation == "LoadInterstitial";
    EXPECT_EQ(loads, 1u);
}

class MilestoneTest : public AdsFixture {};

TEST_F(MilestoneTest, CountAndEarlyEngagementMilestonesAreSentAtTheirCounts) {
    struct Case {
        int count;
        double hoursSinceInstall;
        std::vector<std::string> milestones;
    };
    // The plain milestones at 10 and 20 do not depend on time. The others need an early count: the
    // 10th video within 48 hours, the 15th within 72, so 47 and 71 hours pass while 49 and 73 do
    // not. An 11th video sends nothing.
    const std::vector<Case> cases{
        {10, 47.0, {"rewarded_10th", "10th_rv_48"}},
        {10, 49.0, {"rewarded_10th"}},
        {11, 1.0, {}},
        {15, 71.0, {"15th_rv_72"}},
        {15, 73.0, {}},
        {20, 1.0, {"rewarded_20th"}},
    };
    for (const Case& c : cases) {
        Engine::GlobalState::ClearGame();
        // One less than the case's count, because the reward pushed below adds the last one. It is
        // written after ClearGame and before Initialize.
        Engine::PlayerPrefs::SetInt(Mediation::WatchVideoCountKey, c.count - 1);
        // A tick is a ten-millionth of a second, so 47 hours are 169,200 s or 1,692,000,000,000
        // ticks before now.
        const auto installTicks =
            TimeUtils::CurrentTicks() - static_cast<std::int64_t>(c.hoursSinceInstall * 3600.0 * 10'000'000.0);
        Vesk::Settings::PrefsSetLong("AnalyticsInstallTime", installTicks);
        Mediation::Initialize();
        Logs().Clear();
        Push(RewardNotice());
        std::vector<std::string> milestones;
        for (const auto& name : AnalyticsEvents()) {
            // Keeps the names with an ordinal such as "10th" and drops the other events the reward
            // sends.
            if (name.find("th") != std::string::npos) milestones.push_back(name);
        }
        EXPECT_EQ(milestones, c.milestones) << c.count << " at " << c.hoursSinceInstall << " h";
        EXPECT_EQ(Mediation::WatchVideoCount(), c.count);
    }
}

TEST_F(MilestoneTest, AFirstReadStoresTheInstallTime) {
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("AnalyticsInstallTime"));
    // This read is what stores the time, so the key must be missing before it and present after
    // it. The stored value is the current time, which makes the hours since install 0.
    EXPECT_EQ(Analytics::InstallTimeTicks(), TimeUtils::CurrentTicks());
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("AnalyticsInstallTime"));
    EXPECT_FLOAT_EQ(Analytics::HoursSinceInstall(), 0.0f);
}

}  // namespace
}  // namespace AdsTest
