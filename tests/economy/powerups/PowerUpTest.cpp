/*
 * Drives timed power-ups through activation, expiry, saving, adverts and prestige, and checks
 * their effect on a real parameter graph. The fixture owns the power-ups, the graph and the
 * manager; the manager refers to the power-ups, and injection ties each power-up to its target
 * node. Tests change state through the power-up or the manager, move time with Advance, and read
 * back the end time, the node values, the events and the log. End times are absolute seconds on
 * the device clock, so moving that clock alone stands for time spent with the game closed. Loading
 * restores end times, and a separate resume call restarts what is still due.
 */
#include <gtest/gtest.h>

#include "economy/items/PowerUpView.h"

#include <memory>
#include <string>
#include <vector>

#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "economy/items/PowerUpSelector.h"
#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/Parameters.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/time/TimeUtils.h"
#include "platform/runtime/DateTime.h"
#include "platform/time/Time.h"
#include "services/ads/Mediation.h"
#include "services/executors/Executor.h"
#include "tests/support/EngineFixture.h"

namespace {

using Vesk::PowerUp;
using Vesk::PowerUpManager;
using Vesk::SecuredDouble;

// A record of an unrelated type, used to check that binding ignores data that is not a power-up's.
class OtherRecord : public AbstractPersistentData {};

// One world's power-ups on a real graph: the gold power-ups feed the summing node
// "VideoGoldMultiplier", the cost power-up the plain node "VideoCostReducer". The device clock
// and game time advance together in steps of 0.1 s.
class PowerUpTest : public TestSupport::EngineFixture {
protected:
    // The clock is set before the world is built, so all times in a test count from second 0.
    void SetUp() override {
        EngineFixture::SetUp();
        MakeObjectWith<Executor>("Executor");
        SetClock(0.0);
        BuildWorld();
    }
    // Goes from user to used: the resolver may hold a lambda over a test's locals or the manager,
    // the manager refers to the power-ups, and the engine fixture goes last because it was set up
    // first.
    void TearDown() override {
        Vesk::PowerUpSelector::SetCurrentManagerResolver(nullptr);
        manager.reset();
        powerUps.clear();
        graph.reset();
        EngineFixture::TearDown();
    }

    // Seconds are an offset from a fixed UTC noon and may be negative, which lets a test set the
    // clock back.
    void SetClock(double seconds) {
        clock = seconds;
        SetDeviceUtcNow(Engine::DateTime(2024, 1, 1, 12, 0, 0, Engine::DateTimeKind::Utc).AddSeconds(seconds));
    }
    // The device clock and game time move on together.
    void Advance(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest step instead of cutting off: 0.6 s
        // gives 6.5 and so 6 steps.
        const int steps = static_cast<int>(seconds * 10.0 + 0.5);
        for (int i = 0; i < steps; ++i) {
            // The clock moves before the step, so code run by the step already sees the new time.
            SetClock(clock + 0.1);
            Step(0.1);
        }
    }

    // Gives a power-up with a 60 s default duration that aims at the named node but is not yet
    // bound to it; the caller has to inject it and wake it. The vector holds unique_ptrs, so the
    // returned pointer stays valid when the vector grows, until the next BuildWorld.
    PowerUp* Make(const std::string& name, const char* node, double factor, double defaultFactor) {
        powerUps.push_back(std::make_unique<PowerUp>());
        PowerUp* p = powerUps.back().get();
        p->id = "id-" + name;
        p->name = name;
        p->factor = SecuredDouble(factor);
        p->defaultFactor = SecuredDouble(defaultFactor);
        p->duration = SecuredDouble(60.0);
        p->parameter.name = node;
        return p;
    }

    // A fresh launch: new assets, graph and manager, woken up.
    void BuildWorld() {
        // The old manager goes before the power-ups it refers to. Pointers to power-ups or nodes
        // taken earlier must not be used after this call.
        manager.reset();
        powerUps.clear();
        graph = std::make_unique<Vesk::Parameters>();
        manager = std::make_unique<PowerUpManager>();
        manager->goldPowerUp = Engine::Ref<PowerUp>(Make("VideoGold", "VideoGoldMultiplier", 2.0, 1.0));
        manager->goldPowerUpX4 = Engine::Ref<PowerUp>(Make("GoldX4", "VideoGoldMultiplier", 4.0, 1.0));
        manager->costPowerUp = Engine::Ref<PowerUp>(Make("Cost", "VideoCostReducer", 0.5, 0.0));
        // Binding comes before the wake-up, so the power-ups already have their target nodes when
        // the manager starts.
        for (auto& p : powerUps) graph->Inject(*p);
        manager->Wakeup();
    }

    PowerUp* Gold() const { return manager->VideoGold(); }
    PowerUp* GoldX4() const { return manager->VideoGoldX4(); }
    PowerUp* Cost() const { return manager->CostReducer(); }
    Vesk::ParameterPtr GoldNode() const { return Gold()->parameter.Parameter(); }
    Vesk::ParameterPtr CostNode() const { return Cost()->parameter.Parameter(); }
    double Remaining(const PowerUp* p) const { return p->Remaining().Value(); }

    // Saving takes two steps: the manager puts its records into the storage object, then the
    // storage writes its file. A second storage opened on the same path can then read them.
    void SaveTo(const std::string& path) {
        BinaryDataStorage file(path);
        manager->Save(file);
        file.Save();
    }

    double clock = 0.0;
    std::unique_ptr<Vesk::Parameters> graph;
    std::vector<std::unique_ptr<PowerUp>> powerUps;
    std::unique_ptr<PowerUpManager> manager;
};

TEST_F(PowerUpTest, EndsAtTheFirstCheckAfterItsEndTimeWithStateThenProgress) {
    std::vector<std::string> events;
    double endedAt = -1.0;
    // Notes the clock at the moment the state event arrives with the power-up already off, which
    // gives the actual end rather than the planned one.
    Gold()->OnChanged.Add(this, "log", [&](PowerUp& p, const std::string& what) {
        events.push_back(what);
        if (what == "state" && !p.Activated()) endedAt = clock;
    });
    Gold()->Activate();
    EXPECT_TRUE(Gold()->Activated());
    EXPECT_DOUBLE_EQ(Gold()->EndTime().Value(), TimeUtils::CurrentSeconds() + 60.0);
    ASSERT_EQ(events, (std::vector<std::string>{"state"}));

    Advance(59.9);
    EXPECT_TRUE(Gold()->Activated());
    Advance(1.0);
    EXPECT_FALSE(Gold()->Activated());
    // The end is noticed by a check made every half second, so it falls after 60 s but no later
    // than 60.5 s. The 1e-9 absorbs the rounding error of adding 0.1 hundreds of times.
    EXPECT_GT(endedAt, 60.0);
    EXPECT_LE(endedAt, 60.5 + 1e-9);
    EXPECT_DOUBLE_EQ(Gold()->EndTime().Value(), 0.0);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 2], "state");
    EXPECT_EQ(events.back(), "progress");
    // One check every half second of the 60 s, and none once ended.
    const std::size_t count = events.size();
    EXPECT_GE(count, 120u);
    // Two more seconds would bring about four checks if the timer were still running.
    Advance(2.0);
    EXPECT_EQ(events.size(), count);
}

TEST_F(PowerUpTest, APlainTargetFollowsTheFactorAndHoldsTheDefaultFactorAfterwards) {
    for (double defaultFactor : {0.0, 1.0}) {
        Cost()->defaultFactor = SecuredDouble(defaultFactor);
        // The node starts at 0.25, a value that is neither the factor nor a default. Ending
        // therefore has to write the default factor and does not bring back the earlier value.
        CostNode()->SetValue(SecuredDouble(0.25));
        Cost()->Activate();
        EXPECT_DOUBLE_EQ(CostNode()->Value().Value(), 0.5);
        EXPECT_DOUBLE_EQ(Cost()->FinalFactor().Value(), 0.5);
        Cost()->Deactivate();
        EXPECT_DOUBLE_EQ(CostNode()->Value().Value(), defaultFactor);
    }
}

TEST_F(PowerUpTest, TwoPowerUpsOnOneEvaluatorBothFeedItAndEachTakesOnlyItsOwnFactorAway) {
    auto sum = std::dynamic_pointer_cast<Vesk::AbstractEvaluator>(GoldNode());
    ASSERT_TRUE(sum);
    // Snapshot of the summing node's inputs. The final comparison needs the same pointers in the
    // same order, so a leftover or replaced input would show.
    const auto before = sum->Parameters();
    const double baseline = sum->Value().Value();
    Gold()->Activate();
    GoldX4()->Activate();
    EXPECT_EQ(sum->Parameters().size(), before.size() + 2);
    const double both = sum->Value().Value();
    Gold()->Deactivate();
    // Only the factor 2 leaves the sum while the factor 4 stays in it, so the total drops by
    // exactly 2.
    EXPECT_DOUBLE_EQ(both - sum->Value().Value(), 2.0);
    EXPECT_EQ(sum->Parameters().size(), before.size() + 1);
    GoldX4()->Deactivate();
    EXPECT_EQ(sum->Parameters(), before);
    EXPECT_DOUBLE_EQ(sum->Value().Value(), baseline);
}

TEST_F(PowerUpTest, APowerUpWithoutATargetNodeStillRunsItsCourse) {
    // Built outside the manager, so injection and wake-up, which BuildWorld does for the others,
    // are done by hand here.
    PowerUp* loose = Make("Loose", "NoSuchNode", 3.0, 1.0);
    graph->Inject(*loose);
    loose->Wakeup();
    ASSERT_EQ(loose->parameter.Parameter(), nullptr);
    // The argument overrides the default 60 s for this run, so 2 s of game time are enough to see
    // it end.
    loose->Activate(SecuredDouble(1.0));
    EXPECT_TRUE(loose->Activated());
    EXPECT_DOUBLE_EQ(loose->FinalFactor().Value(), 3.0);
    Advance(2.0);
    EXPECT_FALSE(loose->Activated());
    EXPECT_DOUBLE_EQ(loose->EndTime().Value(), 0.0);
}

TEST_F(PowerUpTest, ASecondActivationIsRefusedWhileExtendingAddsTime) {
    Gold()->Activate(SecuredDouble(60.0));
    const double end = Gold()->EndTime().Value();
    // Refused with an error, and the longer duration is dropped: the end time does not move.
    Gold()->Activate(SecuredDouble(300.0));
    EXPECT_DOUBLE_EQ(Gold()->EndTime().Value(), end);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "PowerUp VideoGold is activated"));

    int stateEvents = 0;
    Gold()->OnChanged.Add(this, "count", [&stateEvents](PowerUp&, const std::string& w) { stateEvents += w == "state"; });
    Gold()->ExtendDuration(SecuredDouble(30.0));
    EXPECT_DOUBLE_EQ(Gold()->EndTime().Value(), end + 30.0);
    // Sets the time left exactly and can shorten it: 60 s plus the 30 s extension leaves 90 s,
    // which this call cuts to 5 s.
    Gold()->EnsureRemaining(SecuredDouble(5.0));
    EXPECT_DOUBLE_EQ(Remaining(Gold()), 5.0);
    // Moving the end of a running power-up is not a change of state, so listeners hear no "state"
    // event.
    EXPECT_EQ(stateEvents, 0);

    // On a power-up that is off both start it.
    Cost()->ExtendDuration(SecuredDouble(40.0));
    EXPECT_TRUE(Cost()->Activated());
    EXPECT_DOUBLE_EQ(Remaining(Cost()), 40.0);
    GoldX4()->EnsureRemaining(SecuredDouble(12.0));
    EXPECT_TRUE(GoldX4()->Activated());
    EXPECT_DOUBLE_EQ(Remaining(GoldX4()), 12.0);
}

TEST_F(PowerUpTest, DeactivatingAnOffPowerUpIsRefused) {
    int events = 0;
    Gold()->OnChanged.Add(this, "count", [&events](PowerUp&, const std::string&) { ++events; });
    Gold()->Deactivate();
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "[Vesk.PowerUp] PowerUp VideoGold is NOT activated"));
    // A refused call must not notify listeners, whatever the event.
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(Gold()->Activated());
}

TEST_F(PowerUpTest, AfterClosingThePowerUpResumesWithWhatIsLeftOrStaysOff) {
    struct Case {
        double closedFor;
        bool running;
    };
    // Both cases start with 60 s. Closed for 30 s, 30 s are left and it resumes; closed for 90 s,
    // the end has passed and it stays off.
    const Case cases[] = {{30.0, true}, {90.0, false}};
    for (const Case& c : cases) {
        const std::string path = Documents().Path().string() + "/powerups-" + std::to_string(c.closedFor) + ".dat";
        BuildWorld();
        Gold()->Activate(SecuredDouble(60.0));
        const double end = Gold()->EndTime().Value();
        SaveTo(path);

        // Moves the device clock without a game step, as when the game is not running.
        SetClock(clock + c.closedFor);
        BuildWorld();
        BinaryDataStorage file(path);
        manager->Load(file);
        // Loading brings back the end time but does not start anything; the resume call below
        // decides that.
        EXPECT_FALSE(Gold()->Activated());
        EXPECT_DOUBLE_EQ(Gold()->EndTime().Value(), end);
        manager->ResumeAndPenaltyPowerUps(false);
        EXPECT_EQ(Gold()->Activated(), c.running) << c.closedFor;
        EXPECT_FALSE(GoldX4()->Activated());
        // The end time survives in both cases, since resuming continues towards the same absolute
        // end and an expired one is left as loaded.
        EXPECT_DOUBLE_EQ(Gold()->EndTime().Value(), end);
        if (c.running) {
            EXPECT_DOUBLE_EQ(Remaining(Gold()), 30.0);
            EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "[Vesk.PowerUp] Resuming VideoGold for 30"));
        }
        // The manager remembers the storage it loaded from; Save without an argument writes there.
        EXPECT_EQ(manager->DataStorage(), &file);
    }
}

TEST_F(PowerUpTest, AClockSetBackCutsEveryResumedPowerUpToOneSecond) {
    const std::string path = Documents().Path().string() + "/powerups.dat";
    Gold()->Activate(SecuredDouble(600.0));
    Cost()->Activate(SecuredDouble(600.0));
    SaveTo(path);

    // With the clock an hour back, an end at second 600 would seem 600 + 3600 = 4200 s away.
    SetClock(clock - 3600.0);
    BuildWorld();
    BinaryDataStorage file(path);
    manager->Load(file);
    // The flag tells the manager that the clock was tampered with. Running power-ups are then cut
    // to one second instead of resuming with the apparent 4200 s.
    manager->ResumeAndPenaltyPowerUps(true);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Time cheat detected"));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "[Vesk.PowerUp] Vesk.PowerUp penalty for time cheat"));
    EXPECT_DOUBLE_EQ(Remaining(Gold()), 1.0);
    EXPECT_DOUBLE_EQ(Remaining(Cost()), 1.0);
    // The penalty second goes to power-ups that were running; one that was off does not get
    // started by it.
    EXPECT_FALSE(GoldX4()->Activated());
    EXPECT_DOUBLE_EQ(GoldX4()->EndTime().Value(), 0.0);
    Advance(2.0);
    EXPECT_FALSE(Gold()->Activated());
    // The cost power-up has ended too, and its node holds its default factor, 0.
    EXPECT_DOUBLE_EQ(CostNode()->Value().Value(), 0.0);
}

TEST_F(PowerUpTest, AnAdvertHoldsTheRemainingTimeEvenWhenTheEndPassedMeanwhile) {
    Gold()->Activate(SecuredDouble(10.0));
    Mediation::AdShown.Invoke(Mediation::AdType::Rewarded);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "[Vesk.PowerUpManager] OnAdShown"));
    // Game time runs on during the advert here, so the 10 s power-up ends while it shows. Its
    // remaining time was held when the advert opened, and the dismissal starts it again with the
    // full 10 s.
    Advance(20.0);
    EXPECT_FALSE(Gold()->Activated());
    Mediation::AdDismissed.Invoke(Mediation::AdType::Rewarded);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "[Vesk.PowerUpManager] OnAdDismissed"));
    EXPECT_TRUE(Gold()->Activated());
    EXPECT_DOUBLE_EQ(Remaining(Gold()), 10.0);
    // Held times are used up by the dismissal, so a later advert starts with none left over.
    EXPECT_TRUE(manager->Held().empty());
    EXPECT_FALSE(Cost()->Activated());
}

TEST_F(PowerUpTest, ARewardDuringAnAdvertExtendsThePowerUpInsteadOfBeingWipedByTheRestore) {
    // The video gold power-up has 10 s left when a 20 s advert starts; the reward arrives at
    // `grantAt` seconds into the advert (20: after the dismissal, as rewarded videos deliver it).
    struct Case {
        const char* what;
        double grantAt;
        bool activate;
        double remainingAfter;
    };
    // The advert itself costs no time: 10 s held plus 60 s extension gives 70 s, whether granted
    // during or after it. In the last case the power-up ends about 10 s in and is started for 30 s
    // at 15 s; 10 + 30 gives 40 s, with the last 5 s of the advert not charged.
    const Case cases[] = {
        {"extension after the dismissal", 20.0, false, 70.0},
        {"extension while showing", 5.0, false, 70.0},
        {"new start after it ended during the advert", 15.0, true, 40.0},
    };
    for (const Case& c : cases) {
        BuildWorld();
        Gold()->Activate(SecuredDouble(10.0));
        Mediation::AdShown.Invoke(Mediation::AdType::Rewarded);
        // Stops at the grant or at the end of the advert, whichever comes first; the grant branch
        // below runs the rest of the 20 s.
        Advance(c.grantAt < 20.0 ? c.grantAt : 20.0);
        auto grant = [&] {
            if (c.activate) {
                Gold()->Activate(SecuredDouble(30.0));
            } else {
                Gold()->ExtendDuration(SecuredDouble(60.0));
            }
        };
        if (c.grantAt < 20.0) {
            grant();
            Advance(20.0 - c.grantAt);
            Mediation::AdDismissed.Invoke(Mediation::AdType::Rewarded);
        } else {
            Mediation::AdDismissed.Invoke(Mediation::AdType::Rewarded);
            grant();
        }
        EXPECT_TRUE(Gold()->Activated()) << c.what;
        // A tolerance is needed because the clock is a sum of 0.1 s steps and the grant falls
        // between them.
        EXPECT_NEAR(Remaining(Gold()), c.remainingAfter, 1e-6) << c.what;
    }
}

TEST_F(PowerUpTest, AnAdvertLeavesOffPowerUpsAloneAndAPowerUpStartedDuringItRunsOnItsOwnClock) {
    Mediation::AdShown.Invoke(Mediation::AdType::Interstitial);
    Advance(5.0);
    // Off when the advert opened, so nothing is held for it. It starts with 30 s, loses 5 s before
    // the dismissal and gets nothing back, which leaves 25 s.
    Cost()->Activate(SecuredDouble(30.0));
    Advance(5.0);
    Mediation::AdDismissed.Invoke(Mediation::AdType::Interstitial);
    EXPECT_FALSE(Gold()->Activated());
    EXPECT_NEAR(Remaining(Cost()), 25.0, 1e-6);
}

TEST_F(PowerUpTest, ADestroyedManagerNoLongerHearsAdverts) {
    // The fixture's own manager already listens, so the counts are compared with this baseline and
    // not with zero.
    const std::size_t shown = Mediation::AdShown.Count();
    const std::size_t dismissed = Mediation::AdDismissed.Count();
    {
        PowerUpManager other;
        other.Wakeup();
        // Waking twice must not subscribe twice; a second subscription would raise the counts by
        // 2.
        other.Wakeup();
        EXPECT_EQ(Mediation::AdShown.Count(), shown + 1);
        EXPECT_EQ(Mediation::AdDismissed.Count(), dismissed + 1);
    }
    EXPECT_EQ(Mediation::AdShown.Count(), shown);
    EXPECT_EQ(Mediation::AdDismissed.Count(), dismissed);
    manager->UnRegisterAdEvents();
    // A running power-up would be held when an advert opens, so the empty list shows that the
    // manager no longer listens.
    Gold()->Activate(SecuredDouble(10.0));
    Mediation::AdShown.Invoke(Mediation::AdType::Rewarded);
    EXPECT_TRUE(manager->Held().empty());
}

TEST_F(PowerUpTest, PrestigeEndsEveryPowerUpAndRemovesTheirRecords) {
    BinaryDataStorage file(Documents().Path().string() + "/powerups.dat");
    // The file is new and holds no records; loading is what ties the manager to it, so that Save
    // and Prestige work on this storage.
    manager->Load(file);
    Gold()->Activate();
    manager->Save();
    EXPECT_TRUE(file.HasData(Gold()->Key()));
    // Saving writes a record for a power-up that was never started as well, so prestige has to
    // remove those too.
    EXPECT_TRUE(file.HasData(GoldX4()->Key()));
    manager->Prestige();
    EXPECT_FALSE(Gold()->Activated());
    EXPECT_FALSE(file.HasData(Gold()->Key()));
    EXPECT_FALSE(file.HasData(GoldX4()->Key()));
    EXPECT_FALSE(file.HasData(Cost()->Key()));
}

TEST_F(PowerUpTest, RecordsCarryOnlyTheEndTime) {
    Gold()->SetEndTime(SecuredDouble(12345.5));
    const auto record = Gold()->GetPersistentData();
    PowerUp copy;
    copy.BindPersistentData(record.get());
    EXPECT_DOUBLE_EQ(copy.EndTime().Value(), 12345.5);
    // The running state is not part of the record, so a bound copy stays off until something
    // resumes it.
    EXPECT_FALSE(copy.Activated());

    OtherRecord other;
    PowerUp untouched;
    // A record of another type and a null record are both ignored, and the end time keeps its
    // initial 0.
    untouched.BindPersistentData(&other);
    untouched.BindPersistentData(nullptr);
    EXPECT_DOUBLE_EQ(untouched.EndTime().Value(), 0.0);
}

TEST_F(PowerUpTest, RemainingTextNeverGoesNegative) {
    Gold()->Activate(SecuredDouble(125.0));
    EXPECT_EQ(Gold()->RemainingString(), "02:05");
    // Puts the end 10 s into the past without a game step, so no check has switched the power-up
    // off and the text must stop at zero by itself.
    Gold()->SetEndTime(SecuredDouble(TimeUtils::CurrentSeconds() - 10.0));
    EXPECT_EQ(Gold()->RemainingString(), "00:00");
    // Comes from the configured 60 s, not from the 125 s this run was started with.
    EXPECT_DOUBLE_EQ(Gold()->DurationMinutes().Value(), 1.0);
}

TEST_F(PowerUpTest, ABonusFactorNodeJoinsTheFinalFactor) {
    auto bonus = std::make_shared<Vesk::Parameter>("Bonus", 3.0);
    Cost()->SetBonusFactor(bonus);
    // The bonus multiplies the factor: 0.5 * 3 = 1.5. Setting it to null takes it out again.
    EXPECT_DOUBLE_EQ(Cost()->FinalFactor().Value(), 1.5);
    Cost()->SetBonusFactor(nullptr);
    EXPECT_DOUBLE_EQ(Cost()->FinalFactor().Value(), 0.5);
}

TEST_F(PowerUpTest, TheSelectorReadsThePowerUpOfTheCurrentManager) {
    Vesk::PowerUpSelector cost("CostReducer");
    EXPECT_EQ(cost.Value(), nullptr);  // no current manager yet

    PowerUpManager* current = manager.get();
    Vesk::PowerUpSelector::SetCurrentManagerResolver([&current] { return current; });
    EXPECT_EQ(cost.Value(), Cost());
    EXPECT_EQ(Vesk::PowerUpSelector("VideoGoldX4").Value(), GoldX4());
    EXPECT_EQ(Vesk::PowerUpSelector("SocialPowerUp").Value(), nullptr);  // the slot is empty

    PowerUpManager other;
    PowerUp otherCost;
    other.costPowerUp = Engine::Ref<PowerUp>(&otherCost);
    current = &other;
    // The selector looks up the manager on each read, so it follows the switch without being told.
    EXPECT_EQ(cost.Value(), &otherCost);

    // A name that is not a power-up slot reads as null and is reported as an error.
    EXPECT_EQ(Vesk::PowerUpSelector("Nothing").Value(), nullptr);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Property Nothing not found in Vesk.PowerUpManager"));
    EXPECT_EQ(Vesk::PowerUpSelector::Identifiers(),
              (std::vector<std::string>{"VideoGold", "VideoGoldX4", "VideoGoldX10", "VideoGoldX50", "CostReducer",
                                        "WorkoutPowerUp", "CareerPowerUp", "SocialPowerUp"}));
}

TEST_F(PowerUpTest, AViewTellsItsBindersOfTheStateAndTheProgressOfItsPowerUp) {
    Vesk::PowerUpSelector::SetCurrentManagerResolver([this] { return manager.get(); });
    Engine::SceneObject* object = MakeObject("Badge");
    // Kept inactive while the view is added and set up, so the view has its selector and its
    // listener before it first shows.
    object->SetActive(false);
    auto* view = object->AddComponent<Vesk::PowerUpView>();
    view->powerUp = Vesk::PowerUpSelector("VideoGoldX4");
    std::vector<std::int32_t> masks;
    view->AddOnDataChangedEvent(DataChangedHandler(&masks, "Note", [&masks](IDataProvider*, std::int32_t mask, const Engine::Any&) {
        masks.push_back(mask);
    }));
    object->SetActive(true);
    EXPECT_EQ(masks, std::vector<std::int32_t>{0xFFFF}) << "every filter once it shows";
    masks.clear();
    // Starts the selected power-up with its own final duration, as no duration is passed.
    view->Activate();
    EXPECT_TRUE(GoldX4()->Activated());
    EXPECT_DOUBLE_EQ(GoldX4()->Remaining().Value(), GoldX4()->FinalDuration().Value());
    EXPECT_EQ(masks, std::vector<std::int32_t>{1}) << "\"state\"";
    masks.clear();
    // Longer than the half-second check interval, so at least one progress event must fall within
    // it.
    Advance(0.6);
    ASSERT_FALSE(masks.empty());
    for (std::int32_t mask : masks) EXPECT_EQ(mask, 2) << "\"progress\"";
    masks.clear();
    object->SetActive(false);
    // The power-up itself is still running here, so its events go on and silence means that the
    // view has unsubscribed.
    Advance(1.0);
    EXPECT_TRUE(masks.empty()) << "a hidden view stops following";

    Engine::SceneObject* empty = MakeObject("Empty Badge");
    empty->SetActive(false);
    empty->AddComponent<Vesk::PowerUpView>()->powerUp = Vesk::PowerUpSelector("SocialPowerUp");
    empty->SetActive(true);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "[Vesk.PowerUpView] PowerUp is null (Empty Badge)"));
}

TEST_F(PowerUpTest, MetaListsThePowerUpsInTheirFixedOrder) {
    std::vector<std::string> keys;
    for (const auto& entry : manager->Meta()) keys.push_back(entry.first);
    // Keys are the ids, not the names or slot names, and slots without a power-up are left out.
    EXPECT_EQ(keys, (std::vector<std::string>{"id-VideoGold", "id-GoldX4", "id-Cost"}));
}

}  // namespace
