/*
 * Runs whole worlds through boot, ticks, saves and relaunches, then checks balances, notices and
 * files on disk. A test adds its worlds, gathers them into a universe with MakeUniverse, and
 * usually calls Boot before it acts on them. MakeUniverse takes only the worlds added so far, so
 * it has to follow the last AddWorld. Where a handler is attached decides what it counts: before
 * Boot it also hears the starting gold being granted, after Boot it hears only what the test does.
 * Relaunch tests go through Restart, which keeps the files but replaces the assets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/time/TimeUtils.h"
#include "economy/world/Constants.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "services/offers/OfferManager.h"
#include "tests/economy/world/WorldFixture.h"

namespace {

using Vesk::SecuredDouble;
using WorldTests::WorldFixture;

// Records the world's phases as the avatar resource and the special offer see them.
std::vector<std::string>* journal = nullptr;

// Notes each phase together with the world's state at that moment. The overrides do not call the
// base class, so a phase leaves a journal entry and nothing else.
class RecordingAppearance : public PlayerAppearanceResource {
public:
    void WakeUp() override { Note("appearance.WakeUp"); }
    void Load(IPersistentDataStorage&) override { Note("appearance.Load"); }
    void Begin() override { Note("appearance.Begin"); }
    void Save(IPersistentDataStorage&) override { Note("appearance.Save"); }

private:
    void Note(const std::string& what) {
        // The world may not be set yet, so the pointer is tested before its state is read. "none"
        // therefore covers two cases: no world, and a world in some state other than Operating.
        const Vesk::World* w = World().Get();
        std::string state = w && w->CurrentState() == Vesk::World::State::Operating ? "operating" : "none";
        journal->push_back(what + " (" + state + ")");
    }
};

class RecordingOffer : public ProductOffer {
public:
    // Must be set before Boot, because Begin reads it without a null test.
    Aspect* health = nullptr;
    void Wakeup() override { journal->push_back("offer.Wakeup"); }
    void Begin() override {
        journal->push_back(std::string("offer.Begin, free aspect unlocked: ") + (health->IsUnlocked().value() ? "yes" : "no"));
    }
};

class WorldBootTest : public WorldFixture {};

// The journal fixes the order across both parts: the offer wakes before the appearance, and the
// free aspect is already unlocked when the offer begins. The appearance still sees "none" in its
// own Begin, while the world reports Operating once Boot has returned.
TEST_F(WorldBootTest, PartsBootInTheirOrderAndTheWorldOperatesOnlyAfterBegin) {
    std::vector<std::string> recorded;
    journal = &recorded;
    // This reference points into the fixture's vector of worlds. Adding another world here could
    // move the elements and leave it dangling.
    auto& parts = AddWorld("man.dat");
    RecordingAppearance appearance;
    RecordingOffer offer;
    offer.health = parts.health;
    OfferManager offers;
    offers.specialOffer = &offer;
    parts.world->playerAppearanceResource = &appearance;
    parts.world->offerManager = &offers;
    MakeUniverse();

    Boot();
    // The vector is local to this test, so the shared pointer must not keep its address
    // afterwards.
    journal = nullptr;

    EXPECT_EQ(recorded, (std::vector<std::string>{"offer.Wakeup", "appearance.WakeUp (none)", "appearance.Load (none)",
                                                  "appearance.Begin (none)", "offer.Begin, free aspect unlocked: yes"}));
    EXPECT_EQ(W(0).CurrentState(), Vesk::World::State::Operating);
    EXPECT_EQ(appearance.World().Get(), &W(0));
    EXPECT_EQ(offers.World().Get(), &W(0));
    EXPECT_EQ(parts.health->AspectType(), AspectType::Health);
    EXPECT_EQ(W(0).Parameters()->World().Get(), &W(0));
    ASSERT_EQ(offers.Meta().size(), 1u);
}

TEST_F(WorldBootTest, NewWorldIsGrantedHundredGoldWithEveryNoticeInOrder) {
    AddWorld("man.dat");
    MakeUniverse();
    std::vector<std::string> notices;
    // The handlers go on before Boot because the grant happens during it.
    W(0).OnGoldChanged.Add(this, "gold", [&] { notices.push_back("OnGoldChanged"); });
    Vesk::EventDispatcher::Instance().AddListener(
        Vesk::EventType::GoldChanged,
        Vesk::EventDispatcher::Handler(this, "bus", [&](Vesk::EventType, const Engine::Any&) { notices.push_back("GoldChanged"); }));
    W(0).OnChanged.Add(this, "changed", [&](Vesk::World&, const std::string& what) { notices.push_back("OnChanged " + what); });

    Boot();

    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 100.0);
    // Only the first three notices are compared, as boot may raise more. This assertion has to
    // stop the test when there are fewer, or begin() + 3 would run past the end.
    ASSERT_GE(notices.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(notices.begin(), notices.begin() + 3),
              (std::vector<std::string>{"OnGoldChanged", "GoldChanged", "OnChanged gold"}));
}

TEST_F(WorldBootTest, BootingWritesNoFile) {
    AddWorld("man.dat");
    AddWorld("woman.dat");
    MakeUniverse();
    Boot();
    EXPECT_FALSE(FileExists("man.dat"));
    EXPECT_FALSE(FileExists("woman.dat"));
    EXPECT_FALSE(FileExists("universe.dat"));
    // With false, only the current world, here the first one added, is written along with the
    // universe. With true, the other worlds are saved too.
    universe->Save(false, nullptr);
    EXPECT_TRUE(FileExists("man.dat"));
    EXPECT_FALSE(FileExists("woman.dat"));
    EXPECT_TRUE(FileExists("universe.dat"));
}

TEST_F(WorldBootTest, SavedStateComesBackAtTheNextLaunch) {
    AddWorld("man.dat", 3.0);
    MakeUniverse();
    Boot();
    // The upgrades take no gold: the 100 granted at boot less the 30 spent below gives the 70
    // expected after the relaunch.
    G(0).BulkUpgrades(4);
    W(0).SpendGold(SecuredDouble(30.0));
    W(0).PersistentData()->SwitchUpgradeRepeats();
    W(0).PersistentData()->SetSkinColor(SkinColor::Black);
    universe->Save(false, nullptr);
    // Read after the save, so matching it to LastActiveTime needs a clock that stands still
    // between the two calls.
    const double savedAt = TimeUtils::CurrentSeconds();

    // The income is passed again because it belongs to the rebuilt asset. Only the level comes
    // from the file, and 4 levels at 3.0 give the 12.0 checked below.
    Restart({{"man.dat", 3.0}});
    Boot();
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 70.0);
    EXPECT_EQ(G(0).CurrentLevel(), 4);
    EXPECT_EQ(W(0).PersistentData()->UpgradeRepeats().value(), 10);
    EXPECT_EQ(W(0).PersistentData()->SkinColor().value(), SkinColor::Black);
    EXPECT_TRUE(W(0).PersistentData()->HasVisited());
    EXPECT_DOUBLE_EQ(W(0).PersistentData()->LastActiveTime(), savedAt);
    EXPECT_DOUBLE_EQ(W(0).FinalIncomeParam()->Value().Value(), 12.0);
}

// ---- the tick ----------------------------------------------------------------------------

struct TickCase {
    const char* name;
    double income;
    double added;
    bool notified;
};

class WorldTickTest : public WorldFixture, public ::testing::WithParamInterface<TickCase> {};

// One upgrade brings the generator to level 1, so the income equals the case's figure. The balance
// is read after Boot to leave the starting gold out of the difference.
TEST_P(WorldTickTest, AddsTheRoundedIncome) {
    const TickCase& c = GetParam();
    AddWorld("man.dat", c.income);
    MakeUniverse();
    Boot();
    G(0).Upgrade();
    ASSERT_DOUBLE_EQ(W(0).FinalIncomeParam()->Value().Value(), c.income);
    const double before = W(0).Gold().Value();
    int notices = 0;
    W(0).OnGoldChanged.Add(this, "count", [&notices] { ++notices; });

    universe->OnUniversalIntervalUpdate(1.0f);

    EXPECT_DOUBLE_EQ(W(0).Gold().Value() - before, c.added);
    EXPECT_EQ(notices > 0, c.notified);
}

// Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. A positive income
// raises a notice even when it rounds to nothing, as 0.4 does; zero and negative incomes add
// nothing and stay silent.
INSTANTIATE_TEST_SUITE_P(Incomes, WorldTickTest,
                         ::testing::Values(TickCase{"BelowHalf", 0.4, 0.0, true}, TickCase{"Half", 0.5, 0.0, true},
                                           TickCase{"OneAndHalf", 1.5, 2.0, true}, TickCase{"TwoAndHalf", 2.5, 2.0, true},
                                           TickCase{"Zero", 0.0, 0.0, false}, TickCase{"Negative", -3.0, 0.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first world added is the current one. Two ticks at 5.0 bring it 10, and the second world's
// 7.0 per tick is not paid.
TEST_F(WorldTickTest, OnlyTheCurrentWorldEarns) {
    AddWorld("man.dat", 5.0);
    AddWorld("woman.dat", 7.0);
    MakeUniverse();
    Boot();
    G(0).Upgrade();
    G(1).Upgrade();
    const double manBefore = W(0).Gold().Value();
    const double womanBefore = W(1).Gold().Value();
    universe->OnUniversalIntervalUpdate(1.0f);
    universe->OnUniversalIntervalUpdate(1.0f);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value() - manBefore, 10.0);
    EXPECT_DOUBLE_EQ(W(1).Gold().Value(), womanBefore);
}

// ---- offline income ------------------------------------------------------------------------

struct OfflineCase {
    const char* name;
    double incomePerSecond;
    // Seconds away; negative when the clock was set back.
    double period;
    double offered;
};

class OfflineIncomeTest : public WorldFixture, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineIncomeTest, OffersOneTwelfthOfAtMostOneHour) {
    const OfflineCase& c = GetParam();
    AddWorld("man.dat", c.incomePerSecond);
    MakeUniverse();
    Boot();
    G(0).Upgrade();
    ASSERT_DOUBLE_EQ(W(0).Parameters()->FinalIncomeNoVideo()->Value().Value(), c.incomePerSecond);
    EXPECT_DOUBLE_EQ(W(0).GetOfflineIncome(c.period).Value(), c.offered);
}

// The offer is income times seconds, divided by 12 and rounded. 120 seconds at 10.0 make 1200, so
// 100 is offered, while 119 seconds fall below the two-minute minimum. Ten hours count as 3600
// seconds and give 3000. The small share is 0.02 * 240 / 12 = 0.4, which rounds to 0, and 0.75 *
// 120 / 12 = 7.5 becomes 8.
INSTANTIATE_TEST_SUITE_P(
    Periods, OfflineIncomeTest,
    ::testing::Values(OfflineCase{"JustUnderTwoMinutes", 10.0, 119.0, 0.0}, OfflineCase{"TwoMinutes", 10.0, 120.0, 100.0},
                      OfflineCase{"OneHour", 10.0, 3600.0, 3000.0}, OfflineCase{"TenHoursAsOne", 10.0, 36000.0, 3000.0},
                      OfflineCase{"ClockSetBack", 10.0, -600.0, 0.0}, OfflineCase{"TinyShareRoundsToZero", 0.02, 240.0, 0.0},
                      OfflineCase{"NearHalfRoundsUp", 0.75, 120.0, 8.0}),
    [](const auto& info) { return std::string(info.param.name); });

class WorldClockTest : public WorldFixture {};

TEST_F(WorldClockTest, TimeAwayAndTheClockSetBackAreMeasuredFromTheLastSaveWhileCurrent) {
    AddWorld("man.dat");
    AddWorld("woman.dat");
    MakeUniverse();
    Boot();
    EXPECT_DOUBLE_EQ(W(0).TimeSinceLastActive(), 0.0);  // never saved while current
    EXPECT_FALSE(W(0).TimeCheatDetected());

    universe->Save(true, nullptr);
    EXPECT_DOUBLE_EQ(W(1).PersistentData()->LastActiveTime(), 0.0);  // saved, but not current

    SetDeviceUtcNow(Engine::DateTime(2024, 1, 1, 12, 30, 0, Engine::DateTimeKind::Utc));
    EXPECT_DOUBLE_EQ(W(0).TimeSinceLastActive(), 1800.0);
    EXPECT_FALSE(W(0).TimeCheatDetected());

    // No save has happened since, so both readings start from the same moment: half an hour later
    // gave 1800, an hour earlier gives -3600. The negative span then earns no offline income.
    SetDeviceUtcNow(Engine::DateTime(2024, 1, 1, 11, 0, 0, Engine::DateTimeKind::Utc));
    EXPECT_TRUE(W(0).TimeCheatDetected());
    EXPECT_DOUBLE_EQ(W(0).TimeSinceLastActive(), -3600.0);
    EXPECT_DOUBLE_EQ(W(0).GetOfflineIncome(W(0).TimeSinceLastActive()).Value(), 0.0);
}

// ---- amounts -------------------------------------------------------------------------------

class WorldMoneyTest : public WorldFixture {};

TEST_F(WorldMoneyTest, NonPositiveAmountsChangeAndRaiseNothing) {
    AddWorld("man.dat");
    MakeUniverse();
    Boot();
    int notices = 0;
    W(0).OnGoldChanged.Add(this, "g", [&notices] { ++notices; });
    W(0).OnDiamondChanged.Add(this, "d", [&notices] { ++notices; });
    // The spending calls matter as much as the adding ones: subtracting -5 unchecked would raise
    // the balance.
    for (double amount : {0.0, -5.0}) {
        W(0).AddGold(SecuredDouble(amount));
        W(0).SpendGold(SecuredDouble(amount));
        W(0).AddDiamond(SecuredDouble(amount));
        W(0).SpendDiamond(SecuredDouble(amount));
    }
    EXPECT_EQ(notices, 0);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 100.0);
    EXPECT_DOUBLE_EQ(W(0).Diamond().Value(), 0.0);

    W(0).SpendGold(SecuredDouble(140.5));  // callers check the balance, the world does not
    // Rounding half to even drops the half, so 100 less 140.5 ends at -40. The display stops at
    // zero, but the stored balance keeps the debt.
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), -40.0);
    EXPECT_DOUBLE_EQ(W(0).DisplayGold().Value(), 0.0);
}

TEST_F(WorldMoneyTest, FlyingAmountsAreHiddenFromTheDisplayAndReannounced) {
    AddWorld("man.dat");
    MakeUniverse();
    Boot();
    W(0).AddDiamond(SecuredDouble(9.0));
    std::vector<std::string> words;
    W(0).OnChanged.Add(this, "w", [&words](Vesk::World&, const std::string& w) { words.push_back(w); });
    // Setting a flying amount raises the same word as a change of balance, so listeners redraw.
    // The display shows the balance less the flying part: 100 - 30 = 70 for gold, and 9 - 20 held
    // at 0 for diamonds.
    W(0).FlyingGold().SetValue(SecuredDouble(30.0));
    W(0).FlyingDiamond().SetValue(SecuredDouble(20.0));
    EXPECT_EQ(words, (std::vector<std::string>{"gold", "diamond"}));
    EXPECT_DOUBLE_EQ(W(0).DisplayGold().Value(), 70.0);
    EXPECT_DOUBLE_EQ(W(0).DisplayDiamond().Value(), 0.0);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 100.0);
}

TEST_F(WorldMoneyTest, UpgradeRepeatsCycleAndLoadAsAtLeastOne) {
    AddWorld("man.dat");
    MakeUniverse();
    Boot();
    WorldPersistentData& data = *W(0).PersistentData();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        data.SwitchUpgradeRepeats();
        seen.push_back(data.UpgradeRepeats().value());
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 100, 1, 10}));

    // A stored 0 loads as 1, so an upgrade step is at least one level; the steps of the cycle load
    // unchanged.
    for (auto [stored, loaded] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {10, 10}, {100, 100}}) {
        WorldPersistentData::Data record;
        record.upgradeRepeats = stored;
        data.BindPersistentData(&record);
        EXPECT_EQ(data.UpgradeRepeats().value(), loaded) << "stored " << stored;
    }
}

TEST_F(WorldMoneyTest, LevelAndExperienceBelongToEachWorldAndComeBackAtTheNextLaunch) {
    AddWorld("man.dat");
    AddWorld("woman.dat");
    MakeUniverse();
    Boot();
    // Starting levels are read rather than assumed, so the checks below hold whatever level a new
    // world begins with.
    const int manLevel = W(0).Level().Value();
    const int womanLevel = W(1).Level().Value();
    const double womanXp = W(1).XP().Value();
    std::vector<std::string> notices;
    for (auto type : {Vesk::EventType::LevelChanged, Vesk::EventType::XpChanged}) {
        Vesk::EventDispatcher::Instance().AddListener(
            type, Vesk::EventDispatcher::Handler(this, "bus", [&notices](Vesk::EventType t, const Engine::Any&) {
                notices.push_back(t == Vesk::EventType::LevelChanged ? "LevelChanged" : "XpChanged");
            }));
    }
    W(0).OnChanged.Add(this, "w", [&notices](Vesk::World&, const std::string& w) { notices.push_back("OnChanged " + w); });

    W(0).LevelUp();
    W(0).AddXp(SecuredDouble(2.5));  // rounds half to even
    W(0).AddXp(SecuredDouble(3.5));
    W(0).AddXp(SecuredDouble(0.0));
    W(0).AddXp(SecuredDouble(-4.0));

    // The shared dispatcher hears of a change before the world's own OnChanged. The zero and
    // negative amounts add no entries, which leaves one pair for the level and two for experience.
    EXPECT_EQ(notices, (std::vector<std::string>{"LevelChanged", "OnChanged level", "XpChanged", "OnChanged xp", "XpChanged",
                                                 "OnChanged xp"}));
    EXPECT_EQ(W(0).Level().Value(), manLevel + 1);
    // 2.5 rounds to 2 and 3.5 to 4, making 6; rounding halves up would give 7.
    EXPECT_DOUBLE_EQ(W(0).XP().Value(), 6.0);
    EXPECT_EQ(W(1).Level().Value(), womanLevel);
    EXPECT_DOUBLE_EQ(W(1).XP().Value(), womanXp);
    // Needs true, since the second world is not current and its file would otherwise not be
    // written.
    universe->Save(true, nullptr);

    Restart({{"man.dat", 1.0}, {"woman.dat", 1.0}});
    Boot();
    EXPECT_EQ(W(0).Level().Value(), manLevel + 1);
    EXPECT_DOUBLE_EQ(W(0).XP().Value(), 6.0);
    EXPECT_EQ(W(1).Level().Value(), womanLevel);
    // Reset clears the experience but leaves the level alone.
    W(0).Reset();
    EXPECT_DOUBLE_EQ(W(0).XP().Value(), 0.0);
    EXPECT_EQ(W(0).Level().Value(), manLevel + 1);
}

// The steps go 1 to 10, 10 to 100, then 100 to 1, and only the last raises "simpleChanges" twice.
// Listeners must therefore cope with a repeated notice for one switch.
TEST_F(WorldMoneyTest, TheWayBackToOneStepIsAnnouncedTwice) {
    AddWorld("man.dat");
    MakeUniverse();
    Boot();
    WorldPersistentData& data = *W(0).PersistentData();
    std::vector<std::size_t> changesPerSwitch;
    std::size_t changes = 0;
    W(0).OnChanged.Add(this, "w", [&changes](Vesk::World&, const std::string& w) {
        if (w == "simpleChanges") ++changes;
    });
    for (int i = 0; i < 3; ++i) {
        changes = 0;
        data.SwitchUpgradeRepeats();
        changesPerSwitch.push_back(changes);
    }
    EXPECT_EQ(changesPerSwitch, (std::vector<std::size_t>{1, 1, 2}));
}

// Binding a record of another type, or null, is ignored. Repeats and skin colour are set first so
// that a fall back to starting values would show.
TEST_F(WorldMoneyTest, AForeignRecordLeavesThePersistentDataAsItWas) {
    AddWorld("man.dat");
    MakeUniverse();
    Boot();
    WorldPersistentData& data = *W(0).PersistentData();
    data.SwitchUpgradeRepeats();
    data.SetSkinColor(SkinColor::White);
    const double lastActive = data.LastActiveTime();
    Universe::PersistentData foreign;
    foreign.worldIndex = 0;
    data.BindPersistentData(&foreign);
    data.BindPersistentData(nullptr);
    EXPECT_EQ(data.UpgradeRepeats().value(), 10);
    EXPECT_EQ(data.SkinColor().value(), SkinColor::White);
    EXPECT_TRUE(data.HasVisited());
    EXPECT_DOUBLE_EQ(data.LastActiveTime(), lastActive);
}

TEST_F(WorldBootTest, NothingIsSavedBeforeTheWorldsHaveBegun) {
    AddWorld("man.dat");
    MakeUniverse();
    universe->PreInit();
    universe->Save(true, nullptr);  // before the universe started
    EXPECT_FALSE(FileExists("man.dat"));
    EXPECT_FALSE(FileExists("universe.dat"));

    // The phases are called on the world directly, in the order boot needs, so the test can stop
    // between Load and Begin. Begin is what opens the way to saving; until then Save returns
    // without writing a file.
    W(0).Wakeup();
    W(0).Load();
    W(0).Save();  // woken and loaded, but not begun
    EXPECT_FALSE(FileExists("man.dat"));
    W(0).Begin();
    W(0).Save();
    EXPECT_TRUE(FileExists("man.dat"));
}

}  // namespace
