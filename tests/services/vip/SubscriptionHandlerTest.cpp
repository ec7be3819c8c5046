/*
 * Plays launches of the game at chosen dates and checks when the daily and weekly subscription
 * rewards fall due. Launch syncs a clock to a fixed time, puts the "vip" product into the wanted
 * state, then wakes and begins the handler; running seconds afterwards lets the handler step its
 * counters. The handler comes from the Inventory and keeps its counters from one launch to the
 * next within a test. It refers to a clock owned by the fixture, so it must be shut down before
 * that clock is replaced or freed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <memory>

#include "economy/settings/Settings.h"
#include "economy/time/ITimeServer.h"
#include "economy/time/TimeController.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/DateTime.h"
#include "platform/sdk/PurchasingPlatform.h"
#include "services/executors/Executor.h"
#include "services/store/Inventory.h"
#include "services/utils/GeoLocator.h"
#include "services/vip/SubscriptionHandler.h"
#include "services/vip/SubscriptionView.h"
#include "tests/support/EngineFixture.h"
#include "ui/vip/VIPConfig.h"

namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::LogLevel;

constexpr double kDay = 86400.0;
constexpr double kHour = 3600.0;

// Answers one fixed time (a year below 1000 is "no answer").
class FixedServer : public Vesk::ITimeServer {
public:
    explicit FixedServer(DateTime answer) : answer(answer) {}
    DateTime GetTime() override { return answer; }
    DateTime answer;
};

// Ticks are 100 ns long, so 1e7 of them make a second. This puts dates on the same scale as the
// counters' time stamps.
double Seconds(const DateTime& t) { return static_cast<double>(t.Ticks()) / 1e7; }

// The shipped handler over the shipped catalogue ("vip": 1-day daily, 7-day weekly, first weekly
// 3 days), a synced clock of the test's choice and three VIP styles.
class SubscriptionHandlerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
        MakeObjectWith<Executor>("Executors");
        // The number of styles limits the weekly rewards: with three, the fourth week has nothing
        // left to give.
        VIPConfig::Instance()->styles.resize(3);
    }
    void TearDown() override {
        // The handler was given a bare pointer to the clock, so it has to stop before the clock
        // goes.
        if (handler) handler->Shutdown();
        clock.reset();
        Engine::Resources::ResetForTests();
        EngineFixture::TearDown();
    }

    // A launch: the clock synced to `server` (or failing), the handler woken and begun.
    Vesk::SubscriptionHandler& Launch(DateTime server, bool subscribed, bool trial, const std::string& order = "order-1") {
        // A second launch in one test replaces the clock below, so the handler of the previous
        // launch is shut down first.
        if (handler) handler->Shutdown();
        // The device agrees with the server, as it does unless the player changed it.
        if (server.Year() >= 1000) SetDeviceUtcNow(server);
        clock = std::make_unique<Vesk::TimeController>(std::make_shared<FixedServer>(server));
        clock->Synchronize();
        // The exchange runs on a worker: frames go on until its answer is taken up.
        for (int i = 0; i < 5000 && clock->CurrentState() == Vesk::TimeController::State::Synching; ++i) {
            // The sleep gives the worker real time, and a step of 0 takes up its answer without
            // moving game time on. The clock therefore still stands at the server's time when the
            // handler begins. A failed exchange also leaves the Synching state and ends the loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step(0.0);
        }
        Inventory::Product& vip = *Inventory::Instance()->Find("vip");
        // Clears what the previous launch left, so that an unsubscribed launch does not inherit an
        // old order.
        vip.SetInternalProduct(nullptr);
        vip.SetSubscriptionInfo(std::nullopt);
        if (subscribed) {
            record.transactionID = order;
            vip.SetInternalProduct(&record);
            vip.SetSubscriptionInfo(State(true, trial));
        }
        // The Inventory hands out the same handler at later launches, so a reference that a test
        // took from an earlier launch stays usable.
        handler = Inventory::Instance()->SubscriptionHandler();
        handler->SetClock(clock.get());
        handler->Wakeup();
        handler->Begin();
        return *handler;
    }
    static Inventory::SubscriptionState State(bool subscribed, bool trial) {
        Inventory::SubscriptionState s;
        s.subscribed = subscribed ? Inventory::Answer::True : Inventory::Answer::False;
        s.freeTrial = trial ? Inventory::Answer::True : Inventory::Answer::False;
        return s;
    }
    double Now() const { return clock->CurrentServerSeconds(); }

    std::unique_ptr<Vesk::TimeController> clock;
    Vesk::SubscriptionHandler* handler = nullptr;
    Engine::Sdk::StoreProduct record;
};

// Three in the afternoon and the midnight that follows it, nine hours later.
const DateTime kAt1500(2024, 3, 10, 15, 0, 0, DateTimeKind::Utc);
const DateTime kMidnight(2024, 3, 11, 0, 0, 0, DateTimeKind::Utc);

TEST_F(SubscriptionHandlerTest, APaidSubscriptionMakesBothRewardsDueAtOnceThenDailyAtMidnight) {
    Vesk::SubscriptionHandler& h = Launch(kAt1500, true, false);
    ASSERT_TRUE(clock->Synced());
    EXPECT_TRUE(h.Paid());
    EXPECT_FALSE(h.DailyCounter().HasPendingReward()) << "nothing before the first step";
    // Just over one second, enough for the handler's first step to raise the rewards.
    RunSeconds(1.05, 0.05);
    EXPECT_TRUE(h.DailyCounter().HasPendingReward());
    EXPECT_TRUE(h.WeeklyCounter().HasPendingReward());
    EXPECT_TRUE(h.DailyCounter().ConsumePendingReward());
    EXPECT_EQ(h.DailyCounter().RewardedCount(), 1);
    // The reference moves to the start of the day, not to the moment of collection: 10 March 00:00
    // plus one day gives 11 March 00:00, although the reward was taken at 15:00.
    EXPECT_NEAR(h.DailyCounter().LastRewardTs() + h.DailyCounter().Interval(), Seconds(kMidnight), 1e-3);
    // One reward can be consumed once; a second try returns false and logs an error instead of
    // counting again.
    EXPECT_FALSE(h.DailyCounter().ConsumePendingReward());
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "vip_daily: No pending reward"));
}

TEST_F(SubscriptionHandlerTest, AFreeTrialMakesTheDailyDueAtOnceAndTheWeeklyThreeDaysAfterTheStartOfToday) {
    Vesk::SubscriptionHandler& h = Launch(kAt1500, true, true);
    EXPECT_FALSE(h.Paid());
    EXPECT_EQ(h.TrackedOrder(), "order-1");
    RunSeconds(1.05, 0.05);
    EXPECT_TRUE(h.DailyCounter().HasPendingReward());
    EXPECT_FALSE(h.WeeklyCounter().HasPendingReward());
    // The first weekly period of a trial is three days, counted from 10 March 00:00 and not from
    // 15:00, which gives 13 March 00:00.
    const DateTime due(2024, 3, 13, 0, 0, 0, DateTimeKind::Utc);  // two days and nine hours later
    EXPECT_NEAR(h.WeeklyCounter().TimeToNextReward(), Seconds(due) - Now(), 1e-3);

    // The same order at the next launch keeps the references.
    Launch(kAt1500.AddHours(5), true, true);
    // The log line is what tells that the order was recognised: at 20:00 it is still 10 March, so
    // a fresh count would reach the same date.
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Order already tracked: order-1"));
    EXPECT_NEAR(h.WeeklyCounter().LastRewardTs() + h.WeeklyCounter().Interval(), Seconds(due), 1e-3);
}

TEST_F(SubscriptionHandlerTest, FiveDaysAwayPayOneDailyRewardAndMoveToTheLatestMidnight) {
    Launch(kAt1500, true, false);
    RunSeconds(1.05, 0.05);
    ASSERT_TRUE(handler->DailyCounter().ConsumePendingReward());
    Vesk::SubscriptionHandler& h = Launch(kAt1500.AddDays(5), true, false);
    RunSeconds(1.05, 0.05);
    ASSERT_TRUE(h.DailyCounter().HasPendingReward());
    ASSERT_TRUE(h.DailyCounter().ConsumePendingReward());
    // Midnights of 11 to 15 March have passed, but they pay one reward together. The reference
    // jumps to the latest of them, so the next reward is due on 16 March and a further second
    // brings nothing.
    EXPECT_NEAR(h.DailyCounter().LastRewardTs(), Seconds(DateTime(2024, 3, 15, 0, 0, 0, DateTimeKind::Utc)), 1e-3);
    RunSeconds(1.05, 0.05);
    EXPECT_FALSE(h.DailyCounter().HasPendingReward());
}

TEST_F(SubscriptionHandlerTest, NoWeeklyRewardOnceEveryStyleWasGiven) {
    Launch(kAt1500, true, false);
    // The launches are 0, 7 and 14 days after the start, and the reward is taken at each, which
    // uses up the three styles.
    for (int week = 0; week < 3; ++week) {
        Launch(kAt1500.AddDays(7.0 * week), true, false);
        RunSeconds(1.05, 0.05);
        ASSERT_TRUE(handler->WeeklyCounter().ConsumePendingReward()) << week;
    }
    // Two weeks have passed since the last weekly reward, so time alone would make one due; having
    // no style left is what holds it back.
    Launch(kAt1500.AddDays(28), true, false);
    RunSeconds(1.05, 0.05);
    EXPECT_FALSE(handler->WeeklyCounter().HasPendingReward());
    auto* view = MakeObjectWith<Vesk::SubscriptionView>("View");
    EXPECT_TRUE(view->NoMoreWeeklyReward());
    // Three is one past the last style index, 2.
    EXPECT_EQ(view->WeeklyRewardIndex(), 3);
}

TEST_F(SubscriptionHandlerTest, NothingFallsDueWhileTheClockIsNotSynced) {
    // An empty DateTime has a year below 1000, which the clock takes as no answer, so it stays
    // unsynced.
    Vesk::SubscriptionHandler& h = Launch(DateTime(), true, false);
    ASSERT_FALSE(clock->Synced());
    EXPECT_FALSE(h.TimeSynced());
    RunSeconds(3.0, 0.1);
    // The due time and the pending mark are separate: the time is already over, but the mark waits
    // for a synced clock.
    EXPECT_LT(h.DailyCounter().TimeToNextReward(), 0.0) << "its time has passed";
    EXPECT_FALSE(h.DailyCounter().HasPendingReward());
}

TEST_F(SubscriptionHandlerTest, ALapseClearsTheRewardsWithinASecondAndEndsTheSteps) {
    Vesk::SubscriptionHandler& h = Launch(kAt1500, true, false);
    auto* view = MakeObjectWith<Vesk::SubscriptionView>("View");
    RunSeconds(1.05, 0.05);
    ASSERT_TRUE(view->HasReward());
    // The state changes while the handler is running, unlike in Launch, where it is set
    // beforehand. Subscribed follows at once; the rewards are cleared by the handler's next step,
    // within a second.
    Inventory::Instance()->Find("vip")->UpdateSubscriptionInfo(State(false, false));
    EXPECT_FALSE(h.Subscribed());
    RunSeconds(1.0, 0.05);
    EXPECT_FALSE(view->HasReward());
    EXPECT_FALSE(h.DailyCounter().HasNewReward());
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Exit Stepping..."));
}

TEST_F(SubscriptionHandlerTest, TheWeeklyTimerShowsWholeDaysAndAtLeastOne) {
    Launch(kAt1500, true, true);
    auto* view = MakeObjectWith<Vesk::SubscriptionView>("View");
    int weeklyChanges = 0;
    view->AddOnDataChangedEvent(DataChangedHandler(this, "count", [&](IDataProvider*, std::int32_t mask, const Engine::Any&) {
        if (mask == 2) ++weeklyChanges;
    }));
    for (double hoursLeft : {30.0, 2.0}) {
        // A launch at which the first weekly reward is that many hours away.
        const DateTime due(2024, 3, 13, 0, 0, 0, DateTimeKind::Utc);
        // The launches are on 11 March 18:00 and 12 March 22:00. The order is unchanged, so the
        // reward stays due on 13 March.
        Launch(due.AddHours(-hoursLeft), true, true);
        // The view lives on across the launch, so it is switched off and on to run its disable and
        // enable handlers again.
        view->sceneObject()->SetActive(false);
        view->sceneObject()->SetActive(true);
        RunSeconds(1.05, 0.05);
        // 30 hours are one whole day and a rest that is dropped; 2 hours are less than a day and
        // are raised to one.
        EXPECT_DOUBLE_EQ(view->TimeToNextWeeklyReward(), kDay) << hoursLeft;
    }
    EXPECT_EQ(weeklyChanges, 2) << "raised once per launch, not on every step";
    view->ToggleDetailedTimer();
    RunSeconds(1.05, 0.05);
    // The detailed timer shows the real remainder: 2 hours less the two runs of 1.05 s, about
    // 7197.9 s.
    EXPECT_NEAR(view->TimeToNextWeeklyReward(), 2 * kHour - 2.1, 0.2);
}

TEST_F(SubscriptionHandlerTest, InIsraelTheViewIsUnavailableAndReactsToNothing) {
    // The country has to be stored before the launch and before the view is made, because both are
    // checked as unavailable afterwards.
    GeoLocator::SetCountry("IL");
    Launch(kAt1500, true, false);
    auto* view = MakeObjectWith<Vesk::SubscriptionView>("View");
    int changes = 0;
    view->AddOnDataChangedEvent(DataChangedHandler(this, "count", [&](IDataProvider*, std::int32_t, const Engine::Any&) { ++changes; }));
    EXPECT_FALSE(view->Available());
    EXPECT_FALSE(Vesk::SubscriptionHandler::Available());
    // Long enough for two steps. The same paid launch makes both rewards due elsewhere, so silence
    // here comes from the country.
    RunSeconds(2.1, 0.05);
    EXPECT_EQ(changes, 0);
}

TEST_F(SubscriptionHandlerTest, AnIntervalOfZeroIsReportedAndNeverFallsDue) {
    // The fixture's own handler pointer is still null before the first launch, so the handler is
    // taken from the Inventory. The interval has to be changed before the launch, whose start
    // reports it.
    Vesk::SubscriptionHandler& h = *Inventory::Instance()->SubscriptionHandler();
    h.dailyReward.interval.ticks = 0;
    Launch(kAt1500, true, false);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "vip_daily: interval 0 s is not above 0"));
    RunSeconds(1.05, 0.05);
    EXPECT_FALSE(h.DailyCounter().HasNewReward());
    // The faulty daily interval does not stop the weekly counter.
    EXPECT_TRUE(h.WeeklyCounter().HasNewReward());
}

}  // namespace
