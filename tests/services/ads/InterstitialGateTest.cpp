/*
 * Checks when TriggerInterstitialEvent shows an interstitial and when it runs its final action
 * instead. If one begins, the action waits for the dismissal or the display failure; if not, it
 * runs within the call. A test sets the clock with At, makes an interstitial ready with Loaded,
 * calls Trigger and then pushes the closing notice. Advert events and final actions land in the
 * same `events` list, so one comparison covers their order.
 */
#include "foundation/events/EventType.h"
#include "services/store/Inventory.h"
#include "tests/services/ads/AdsFixture.h"

namespace AdsTest {
namespace {

using Engine::LogLevel;

class InterstitialGateTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // Set after the base SetUp has initialised Mediation. The tests step just around it, at
        // 299 and 301 seconds.
        Mediation::ActiveInterstitialStrategy().SetInterval(300.0);
    }

    // Measured from kStart and not from the last call, so At(699) after At(400) moves the clock on
    // by 299 s.
    void At(double seconds) { SetDeviceUtcNow(kStart.AddSeconds(seconds)); }

    void Loaded() { Push(Notice(AdNotice::InterstitialReady)); }

    // Triggers the gate with a final action that notes itself; true when an interstitial began.
    bool Trigger(const std::string& name = "final") {
        // Compares the number of shows before and after, since the network's list keeps those of
        // earlier triggers.
        const std::size_t shows = Shows();
        // The name is captured by copy because the action may run at the dismissal, long after
        // Trigger has returned.
        Mediation::TriggerInterstitialEvent([this, name] { events.push_back(name); });
        return Shows() > shows;
    }

    std::size_t Shows() {
        std::size_t n = 0;
        for (const auto& call : AdNetwork::Calls()) n += call.operation == "ShowInterstitial";
        return n;
    }

    // An interstitial shown and dismissed at `seconds`.
    void ShownAndDismissedAt(double seconds) {
        At(seconds);
        Loaded();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Trigger("setup"));
        Push(Notice(AdNotice::InterstitialClosed));
        // Forgets the setup's events and log lines; the network's list of calls stays.
        events.clear();
        Logs().Clear();
    }

    const Engine::DateTime kStart{2024, 1, 1, 12, 0, 0, Engine::DateTimeKind::Utc};
};

TEST_F(InterstitialGateTest, TheIntervalCountsFromTheLastDismissal) {
    ShownAndDismissedAt(400);
    Loaded();
    // 299 s after the dismissal is under 300 and refused. The interstitial loaded above stays
    // ready, so the attempt at 301 s needs no new load.
    At(400 + 299);
    EXPECT_FALSE(Trigger());
    EXPECT_EQ(events, std::vector<std::string>{"final"}) << "at once";
    At(400 + 301);
    events.clear();
    EXPECT_TRUE(Trigger());
    EXPECT_EQ(events, std::vector<std::string>{"shown Interstitial"}) << "the final action waits for the interstitial";
    Push(Notice(AdNotice::InterstitialOpened));
    Push(Notice(AdNotice::InterstitialClosed));
    EXPECT_EQ(events, (std::vector<std::string>{"shown Interstitial", "dismissed Interstitial", "final"}));
    // Two interstitials were closed by now, but the count is 1: the one from the setup had no
    // opened notice.
    EXPECT_EQ(Mediation::WatchInterstitialCount(), 1);
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"interstitial_started", "interstitial_finished"}));
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "<color=green>Mediation.OnInterstitialDismissed </color>: "));
    ASSERT_FALSE(AdNetwork::Calls().empty());
    EXPECT_EQ(AdNetwork::Calls().back().operation, "LoadInterstitial") << "a new one is asked for at once";
}

TEST_F(InterstitialGateTest, ARewardRestartsTheInterval) {
    ShownAndDismissedAt(400);
    At(600);
    Push(RewardNotice());
    Loaded();
    // 301 s after the dismissal but only 101 s after the reward, so the gate stays shut. At 901 s
    // the reward is 301 s old and it opens.
    At(400 + 301);
    EXPECT_FALSE(Trigger());
    At(600 + 301);
    EXPECT_TRUE(Trigger());
}

TEST_F(InterstitialGateTest, ADisplayFailureRunsTheFinalActionWithoutRestartingTheClock) {
    ShownAndDismissedAt(400);
    Loaded();
    At(800);
    ASSERT_TRUE(Trigger());
    AdNoticeData failed = Notice(AdNotice::InterstitialShowFailed);
    failed.error = {520, "Show failed"};
    Push(failed);
    // A failed display still raises the dismissed event, so listeners that paused something for
    // the advert get their end signal.
    EXPECT_EQ(events, (std::vector<std::string>{"shown Interstitial", "dismissed Interstitial", "final"}));
    EXPECT_FALSE(Mediation::IsAdShowing());
    Loaded();
    events.clear();
    // The clock still stands at 800, 400 s after the real dismissal. Had the failure restarted the
    // interval, 0 s would have passed and this would be refused.
    EXPECT_TRUE(Trigger()) << "the failure did not count as shown";
}

TEST_F(InterstitialGateTest, NothingLoadedRunsTheFinalActionAtOnceWithAnErrorLine) {
    At(400);
    EXPECT_FALSE(Trigger());
    EXPECT_EQ(events, std::vector<std::string>{"final"});
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Mediation.TriggerInterstitialEvent: No Interstitial to Show"));
    Mediation::ShowInterstitial();
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Mediation.ShowInterstitial: No Interstitial Available"));
}

// There is one slot for the final action. The second trigger overwrites it, so "first" never runs,
// even though both interstitials raised their shown event.
TEST_F(InterstitialGateTest, ASecondTriggerWhileShowingForgetsTheFirstFinalAction) {
    At(400);
    Loaded();
    ASSERT_TRUE(Trigger("first"));
    Loaded();  // another one is ready while the first shows
    ASSERT_TRUE(Trigger("second"));
    Push(Notice(AdNotice::InterstitialClosed));
    EXPECT_EQ(events, (std::vector<std::string>{"shown Interstitial", "shown Interstitial", "dismissed Interstitial",
                                                "second"}))
        << "only the second final action runs, on the dismissal";
}

TEST_F(InterstitialGateTest, APayerNeverSeesInterstitialsAndLoadsNone) {
    Inventory* inventory = Inventory::Instance();
    ASSERT_NE(inventory, nullptr);
    Inventory::Product* vip = inventory->Find("vip");
    ASSERT_NE(vip, nullptr);
    // An active subscription makes the player a payer. The interstitial is loaded and the time is
    // 1000 s, so payment is the one thing left that can hold it back.
    vip->UpdateSubscriptionInfo(Inventory::SubscriptionState{Inventory::Answer::True, Inventory::Answer::False, {}});
    EXPECT_FALSE(Mediation::ShouldShowAds());
    At(1000);
    Loaded();
    EXPECT_FALSE(Trigger());
    EXPECT_EQ(events, std::vector<std::string>{"final"});
    // Marks the end of the list, so only the calls made by LoadAllAds are examined.
    const std::size_t before = AdNetwork::Calls().size();
    Mediation::LoadAllAds();
    for (std::size_t i = before; i < AdNetwork::Calls().size(); ++i) {
        EXPECT_NE(AdNetwork::Calls()[i].operation, "LoadInterstitial");
    }
    // The inventory is a shared instance; the subscription is taken back so that it does not reach
    // later tests.
    vip->UpdateSubscriptionInfo(std::nullopt);
}

TEST_F(InterstitialGateTest, TheConsentHookLoadsAllAdvertsOnce) {
    Mediation::OnGdprChanged(Vesk::EventType::GdprChanged, Engine::Any{});
    Mediation::OnGdprChanged(Vesk::EventType::GdprChanged, Engine::Any{});
    // Counts over the whole list, so a load requested during SetUp would show up here too.
    std::size_t loads = 0;
    for (const auto& call : AdNetwork::Calls()) loads += call.operation == "LoadInterstitial";
    EXPECT_EQ(loads, 1u);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "<color=green>Mediation.OnGdprChanged</color>: GDPR Changed. Request all ads"));
}

}  // namespace
}  // namespace AdsTest
