/*
 * Tests the Universe model without scene or views: choosing the start world, switching, sharing
 * diamonds, moving data out of older saves, saving with injected faults, granting purchases, and
 * coping with a changed clock or damaged files. Most tests lay out files, preferences or
 * configuration first, then Boot the universe and look at worlds, logs and disk. A second launch
 * is played by Restart, which needs the save files in place and is followed by another Boot. Time
 * stands still unless a test sets the clock, so time-based results can be compared exactly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <memory>
#include <string>
#include <vector>

#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "economy/items/PowerUpSelector.h"
#include "economy/storage/DataStorage.h"
#include "economy/time/TimeUtils.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/economy/world/WorldFixture.h"

namespace {

using Vesk::SecuredDouble;
using WorldTests::WorldFixture;

// worldIndex counts worlds from 1, so 2 reaches W(1). The default 0 means the current world, which
// is why such a product grants no world anything before the start.
Inventory::Product MakeProduct(const std::string& id, std::vector<Inventory::Bonus> bonuses, int worldIndex = 0,
                               Inventory::ProductType type = Inventory::ProductType::Consumable) {
    Inventory::Product p;
    p.id = id;
    p.worldIndex = worldIndex;
    p.productType = type;
    p.bonuses = std::move(bonuses);
    return p;
}

// The unit of amount depends on the type: a count for Gem, seconds for TimeTravel and the gold
// durations, a factor for PermanentGoldMultiplier.
Inventory::Bonus B(Inventory::BonusType type, int amount) { return Inventory::Bonus{type, amount, {}}; }

// ---- start world --------------------------------------------------------------------------

struct StartCase {
    const char* name;
    int savedIndex;  // -100: no saved record
    GameMode mode;
    // -1 stands for no choice made; 1 picks the second world, and only in Selective mode.
    int gender;
    int expected;
};

class StartWorldTest : public WorldFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartWorldTest, PicksTheSavedWorldElseTheChosenCharacterElseTheFirst) {
    const StartCase& c = GetParam();
    if (c.savedIndex != -100) {
        Universe::PersistentData record;
        record.worldIndex = c.savedIndex;
        // Offers the record under the universe's own key, so that the file looks like one the game
        // saved. Binding does nothing because this object is only ever stored, not loaded.
        struct Saver : IDataPersistent {
            Universe::PersistentData record;
            std::string Key() const override { return Universe::PersistentKey; }
            std::unique_ptr<AbstractPersistentData> GetPersistentData() override {
                return std::make_unique<Universe::PersistentData>(record);
            }
            void BindPersistentData(const AbstractPersistentData*) override {}
        } saver;
        saver.record = record;
        BinaryDataStorage file(FileUtils::GetDocumentPath("universe.dat"));
        file.Store(saver);
        file.Save();
    }
    Configuration::SetGameMode(c.mode);
    Configuration::SetSelectedGender(c.gender);
    AddWorld("man.dat");
    AddWorld("woman.dat");
    MakeUniverse();
    std::vector<Vesk::World*> announced;
    universe->PreInit();
    // Registered between the two steps: PreInit drops earlier listeners, and Init is what
    // announces the start world. The announcement must come exactly once.
    Universe::OnWorldChanged.Add(this, "seen", [&announced](Vesk::World* w) { announced.push_back(w); });
    universe->Init();

    EXPECT_EQ(universe->World(), &W(static_cast<std::size_t>(c.expected)));
    EXPECT_EQ(announced, (std::vector<Vesk::World*>{&W(static_cast<std::size_t>(c.expected))}));
    EXPECT_TRUE(W(static_cast<std::size_t>(c.expected)).PersistentData()->HasVisited());
    // 1 - expected is the index of the other world, which holds only as long as there are two.
    EXPECT_FALSE(W(static_cast<std::size_t>(1 - c.expected)).PersistentData()->HasVisited());
}

// A saved index beats the chosen character and is clamped to the worlds that exist: with two
// worlds, 5 becomes 1 and -3 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartWorldTest,
    ::testing::Values(StartCase{"FirstLaunch", -100, GameMode::None, -1, 0},
                      StartCase{"SelectiveNoneChosen", -100, GameMode::Selective, -1, 0},
                      StartCase{"SelectiveWoman", -100, GameMode::Selective, 1, 1},
                      StartCase{"BothIgnoresGender", -100, GameMode::Both, 1, 0},
                      StartCase{"UnknownModeIsNotSelective", -100, static_cast<GameMode>(7), 1, 0},
                      StartCase{"SavedWins", 0, GameMode::Selective, 1, 0},
                      StartCase{"SavedBeyondIsLast", 5, GameMode::Man, -1, 1},
                      StartCase{"SavedNegativeIsFirst", -3, GameMode::Man, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldFixture, AForeignUniverseRecordLeavesTheStartToTheChosenCharacter) {
    struct Saver : IDataPersistent {
        // Right key, wrong record type: the file holds a world's data where the universe looks for
        // its own.
        std::string Key() const override { return Universe::PersistentKey; }
        std::unique_ptr<AbstractPersistentData> GetPersistentData() override {
            return std::make_unique<WorldPersistentData::Data>();
        }
        void BindPersistentData(const AbstractPersistentData*) override {}
    } saver;
    {
        BinaryDataStorage file(FileUtils::GetDocumentPath("universe.dat"));
        file.Store(saver);
        file.Save();
    }
    {
        PersistentRecord stored = BinaryDataStorage(FileUtils::GetDocumentPath("universe.dat")).GetData(Universe::PersistentKey);
        // Makes sure the record really loads and really has another type; otherwise the test could
        // pass merely because nothing was stored.
        ASSERT_NE(stored, nullptr);
        ASSERT_EQ(dynamic_cast<const Universe::PersistentData*>(stored.get()), nullptr);
    }
    Configuration::SetGameMode(GameMode::Selective);
    Configuration::SetSelectedGender(1);
    AddWorld("man.dat");
    AddWorld("woman.dat");
    MakeUniverse();
    Boot();
    // The unusable record counts as no record, so gender 1 decides. Falling back to index 0 would
    // have given the first world.
    EXPECT_EQ(universe->World(), &W(1));
}

// ---- switching, diamonds, saving --------------------------------------------------------

class UniverseTest : public WorldFixture {
protected:
    // Builds the two worlds but does not start them, so a test can still put files or preferences
    // in place for Boot to read.
    void SetUp() override {
        WorldFixture::SetUp();
        AddWorld("man.dat", 2.0);
        AddWorld("woman.dat", 3.0);
        MakeUniverse();
    }
};

TEST_F(UniverseTest, SwitchingSavesTheWorldLeftAndKeepsGoldApartAndDiamondsShared) {
    Boot();
    W(0).AddGold(SecuredDouble(50.0));
    // Diamonds are whole: 7.4 counts as 7 below.
    W(0).AddDiamond(SecuredDouble(7.4));
    int leftNotices = 0;
    W(0).OnDeactivated.Add(this, "left", [&leftNotices] { ++leftNotices; });

    universe->SetWorld(&W(1));
    EXPECT_EQ(leftNotices, 1);
    // Only the world being left is written by the switch; the one being entered has no file yet.
    EXPECT_TRUE(FileExists("man.dat"));
    EXPECT_FALSE(FileExists("woman.dat"));
    EXPECT_EQ(Vesk::World::Current(), &W(1));
    EXPECT_DOUBLE_EQ(W(1).Gold().Value(), 100.0);
    EXPECT_DOUBLE_EQ(W(1).Diamond().Value(), 7.0);
    W(1).SpendDiamond(SecuredDouble(2.0));
    // Both worlds read the same universe balance, so spending 2 of 7 in the second leaves 5 in the
    // first, while gold stays separate at 100 and 150.
    EXPECT_DOUBLE_EQ(W(0).Diamond().Value(), 5.0);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 150.0);

    universe->SetWorld(&W(1));  // already current: nothing
    EXPECT_EQ(leftNotices, 1);
}

// Older saves kept diamonds per world. The start adds them up, 12 + 3 = 15, and writes the world
// files back with zero.
TEST_F(UniverseTest, DiamondsOfOlderWorldFilesMoveIntoTheUniverseOnce) {
    {
        BinaryDataStorage man(FileUtils::GetDocumentPath("man.dat"));
        man.SetGold(SecuredDouble(5.0));
        man.SetDiamond(SecuredDouble(12.0));
        man.Save();
        BinaryDataStorage woman(FileUtils::GetDocumentPath("woman.dat"));
        woman.SetGold(SecuredDouble(5.0));
        woman.SetDiamond(SecuredDouble(3.0));
        woman.Save();
    }
    Boot();
    EXPECT_DOUBLE_EQ(universe->Diamond().Value(), 15.0);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "Saving post diamond transfer"));
    EXPECT_DOUBLE_EQ(BinaryDataStorage(FileUtils::GetDocumentPath("man.dat")).Diamond().Value(), 0.0);
    EXPECT_DOUBLE_EQ(BinaryDataStorage(FileUtils::GetDocumentPath("woman.dat")).Diamond().Value(), 0.0);

    // The second launch proves that the move happens once: had the files kept their diamonds, the
    // total would now be 30.
    Restart({{"man.dat", 2.0}, {"woman.dat", 3.0}});
    // Cleared so that the last check sees only messages of the second launch.
    Logs().Clear();
    Boot();
    EXPECT_DOUBLE_EQ(universe->Diamond().Value(), 15.0);
    EXPECT_FALSE(Logs().Contains(Engine::LogLevel::Info, "Transferring diamond"));
}

TEST_F(UniverseTest, TheOldLastActivePreferenceMovesIntoTheFirstWorldOnce) {
    Vesk::Settings::PrefsSetDouble(Universe::LastActivePrefKey, 1234.5);
    Boot();
    EXPECT_DOUBLE_EQ(W(0).PersistentData()->LastActiveTime(), 1234.5);
    // The key is removed with the move, so a later launch cannot put the old time back over a
    // newer one.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Universe::LastActivePrefKey));
}

TEST_F(UniverseTest, AFailingWorldFileDoesNotKeepTheOthersFromBeingWrittenAndIsReportedEachTime) {
    Boot();
    // Makes the second world dirty, so it has a reason to be written besides the current one.
    W(1).SpendGold(SecuredDouble(1.0));
    SaveFileSequence::InjectFaultForTests(SaveStep::WriteTemporary);
    universe->Save(true, nullptr);
    // The outcome of a write is known only once the writer has finished, so the checks must come
    // after this call.
    universe->FinishSaves();
    EXPECT_FALSE(FileExists("man.dat"));
    EXPECT_TRUE(FileExists("woman.dat"));
    EXPECT_TRUE(FileExists("universe.dat"));
    const std::string path = W(0).DataPath();
    EXPECT_EQ(universe->FilesNotWritten(), std::set<std::string>{path});
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error, "[Universe] Save: man.dat not written: cannot create " + path +
                                                        "-tmp: Input/output error"),
              1u);
    EXPECT_TRUE(universe->HasUnsavedChanges());
    EXPECT_TRUE(W(0).DataDirty()) << "written again by the next save";
    // Has a value as long as something is still unsaved, and is empty again after the successful
    // save at the end.
    EXPECT_NE(Universe::UnsavedAtExit(), std::nullopt);

    SaveFileSequence::InjectFaultForTests(SaveStep::SyncFolder);
    universe->Save(false, nullptr);
    universe->FinishSaves();
    // This shorter text matches both failures, whose reasons differ. A count of 2 shows that a
    // repeated failure is not swallowed.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error, "[Universe] Save: man.dat not written"), 2u);

    universe->Save(false, nullptr);  // each fault was for one write only
    universe->FinishSaves();
    EXPECT_TRUE(FileExists("man.dat"));
    EXPECT_TRUE(universe->FilesNotWritten().empty());
    EXPECT_FALSE(universe->HasUnsavedChanges());
    EXPECT_EQ(Universe::UnsavedAtExit(), std::nullopt);
}

TEST_F(UniverseTest, DirtyAndTargetedWorldsAreSavedWithTheCurrentOne) {
    Boot();
    universe->Save(false, &W(1));
    EXPECT_TRUE(FileExists("woman.dat"));
    // Removed so that a file seen later can only come from a new write.
    std::filesystem::remove(std::filesystem::path(Documents().Path()) / "woman.dat");
    // The second world is now neither current, nor dirty, nor named as the target, so it is left
    // out.
    universe->Save(false, nullptr);
    EXPECT_FALSE(FileExists("woman.dat"));
    W(1).MarkDataDirty();
    universe->Save(false, nullptr);
    EXPECT_TRUE(FileExists("woman.dat"));
    EXPECT_FALSE(W(1).DataDirty());
}

TEST_F(UniverseTest, RepeatedStartCallsNeitherDoubleTheTickNorBootTheWorldsAgain) {
    int heardBefore = 0;
    Universe::OnWorldChanged.Add(this, "early", [&heardBefore](Vesk::World*) { ++heardBefore; });
    universe->PreInit();
    universe->PreInit();
    universe->Init();
    EXPECT_EQ(heardBefore, 0);  // listeners from before the start are dropped
    G(0).Upgrade();             // 2 gold per tick
    // Moves the balance away from the starting 100, so that a second grant or a reset would show.
    W(0).SpendGold(SecuredDouble(40.0));
    const double gold = W(0).Gold().Value();

    // Fired directly instead of through a controller. If the repeated PreInit had subscribed
    // twice, the gain would be 4.
    UniverseController::OnIntervalUpdate.Invoke(1.0f);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value() - gold, 2.0);

    universe->Init();  // the worlds keep their run-time state: no new grant, no reset of the parts
    EXPECT_DOUBLE_EQ(W(0).Gold().Value() - gold, 2.0);
    EXPECT_EQ(G(0).CurrentLevel(), 1);
    EXPECT_EQ(universe->World(), &W(0));
}

// The names count from 1 although W() counts from 0, so "World0" matches nothing and gives null.
TEST_F(UniverseTest, IdentifiersNameTheWorldsFromOne) {
    EXPECT_EQ(universe->GetIdentifiers(), (std::vector<std::string>{"World1", "World2"}));
    EXPECT_EQ(universe->Select("World2"), &W(1));
    EXPECT_EQ(universe->Select("World0"), nullptr);
    EXPECT_EQ(W(0).Select("AspectCareer"), worlds[0].career);
    EXPECT_EQ(W(0).GetAspect(AspectType::Social), worlds[0].social);
    EXPECT_EQ(W(0).GetAspect(AspectType::None), nullptr);
}

// ---- purchases ---------------------------------------------------------------------------

class PurchaseTest : public UniverseTest {
protected:
    void SetUp() override {
        UniverseTest::SetUp();
        // Shared values come first; x50 gets its own factor further down, which must stay after
        // this loop.
        for (auto* p : {&x10, &x50}) {
            p->factor = 10;
            p->parameter.name = "VideoGoldMultiplier";
        }
        x10.id = "00000000-0000-4000-8000-000000000901";
        x10.name = "x10";
        x50.id = "00000000-0000-4000-8000-000000000902";
        x50.name = "x50";
        x50.factor = 50;
        powerUps.goldPowerUpX10 = &x10;
        powerUps.goldPowerUpX50 = &x50;
        // Only the first world gets a manager; the selector test relies on the second having none.
        W(0).powerUpManager = &powerUps;
    }
    void TearDown() override {
        DropAssets();
        UniverseTest::TearDown();
    }

    // These belong to the test and not to a world, so they outlive a Restart and have to be
    // attached again to the new first world.
    Vesk::PowerUp x10;
    Vesk::PowerUp x50;
    Vesk::PowerUpManager powerUps;
};

TEST_F(PurchaseTest, TimeTravelGrantsWhatTheShopShows) {
    Boot();
    const auto travel = MakeProduct("travel", {B(Inventory::BonusType::TimeTravel, 3600)});
    // With no income the travel pays 1 gold for each of its 3600 seconds; with income it pays the
    // rate times the seconds, 20 * 3600 = 72000.
    universe->HandleBuyPack(travel);  // no income yet: one gold per second
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 100.0 + 3600.0);

    G(0).BulkUpgrades(10);  // 20 gold per second
    ASSERT_DOUBLE_EQ(W(0).Parameters()->FinalIncomeNoVideo()->Value().Value(), 20.0);
    const double before = W(0).Gold().Value();
    universe->HandleBuyPack(travel);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value() - before, 72000.0);
}

TEST_F(PurchaseTest, GoldPowerUpsStartOrLastLonger) {
    Boot();
    const double now = TimeUtils::CurrentSeconds();
    universe->HandleBuyPack(MakeProduct("x10", {B(Inventory::BonusType::X10GoldDuration, 600)}));
    EXPECT_TRUE(x10.Activated());
    EXPECT_DOUBLE_EQ(x10.EndTime().Value(), now + 600.0);
    universe->HandleBuyPack(MakeProduct("x10", {B(Inventory::BonusType::X10GoldDuration, 300)}));
    // The second purchase is added to the running end time, 600 + 300, and does not restart from
    // now. The x50 power-up keeps its own end time.
    EXPECT_DOUBLE_EQ(x10.EndTime().Value(), now + 900.0);
    EXPECT_FALSE(x50.Activated());
    universe->HandleBuyPack(MakeProduct("x50", {B(Inventory::BonusType::X50GoldDuration, 60)}));
    EXPECT_DOUBLE_EQ(x50.EndTime().Value(), now + 60.0);
}

TEST_F(PurchaseTest, PermanentMultiplierJoinsTheIncomeOnce) {
    Boot();
    G(0).Upgrade();
    auto doubler = MakeProduct("doubler", {B(Inventory::BonusType::PermanentGoldMultiplier, 2)});
    universe->HandleBuyPack(doubler);
    // One level earns 2, doubled to 4. Buying the same product again must not make it 8.
    EXPECT_DOUBLE_EQ(W(0).FinalIncomeParam()->Value().Value(), 4.0);
    universe->HandleBuyPack(doubler);
    EXPECT_DOUBLE_EQ(W(0).FinalIncomeParam()->Value().Value(), 4.0);
    EXPECT_EQ(doubler.PermanentGoldMultiplier()->Name(), "doubler PermanentGoldMultiplier");
}

TEST_F(PurchaseTest, GemsGoToTheUniverseOnceAndTheRestToTheTargetWorld) {
    Boot();
    // The pack names world 2, so the time travel pays 10 gold to W(1) alone, while the gems go to
    // the shared balance.
    universe->HandleBuyPack(MakeProduct("pack", {B(Inventory::BonusType::Gem, 25), B(Inventory::BonusType::TimeTravel, 10)}, 2));
    EXPECT_DOUBLE_EQ(universe->Diamond().Value(), 25.0);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 100.0);
    EXPECT_DOUBLE_EQ(W(1).Gold().Value(), 110.0);

    // A subscription pays its time travel to both worlds although it names world 1. Its 5 gems are
    // still added only once, from 25 to 30.
    universe->HandleBuyPack(
        MakeProduct("sub", {B(Inventory::BonusType::Gem, 5), B(Inventory::BonusType::TimeTravel, 10)}, 1,
                    Inventory::ProductType::Subscription));
    EXPECT_DOUBLE_EQ(universe->Diamond().Value(), 30.0);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 110.0);
    EXPECT_DOUBLE_EQ(W(1).Gold().Value(), 120.0);

    // There are two worlds, so index 3 is reported as an error.
    universe->HandleBuyPack(MakeProduct("nowhere", {B(Inventory::BonusType::TimeTravel, 10)}, 3));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "HandleBuyPack: No world 3"));
}

TEST_F(PurchaseTest, BeforeStartUpGemsStillCountButWorldsGrantNothing) {
    // Only the first half of the start has run, so the universe can hold diamonds but no world is
    // current.
    universe->PreInit();
    universe->HandleBuyPack(MakeProduct("pack", {B(Inventory::BonusType::Gem, 4)}));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "HandleBuyPack: Universe is not yet initialized"));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "HandleBuyPack: No world is activated"));
    EXPECT_DOUBLE_EQ(universe->Diamond().Value(), 4.0);

    // Calling the world directly meets its own check: a world that has not started refuses the
    // product.
    W(0).HandleBuyPack(MakeProduct("travel", {B(Inventory::BonusType::TimeTravel, 10)}));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "World 0: HandleBuyPack refused, state None"));

    universe->HandlePurchasedProducts();
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "HandlePurchasedProducts: Universe is not yet initialized"));
}

TEST_F(PurchaseTest, TheClockSetBackEndsRunningPowerUpsOneSecondAfterBegin) {
    Boot();
    universe->HandleBuyPack(MakeProduct("x10", {B(Inventory::BonusType::X10GoldDuration, 3600)}));
    universe->Save(false, nullptr);

    // One hour before the time of the save, so the last activity lies in the future and is taken
    // as a clock set back.
    SetDeviceUtcNow(Engine::DateTime(2024, 1, 1, 11, 0, 0, Engine::DateTimeKind::Utc));
    // The manager is used again after Restart, so it lets go of its ad events before it is
    // attached to the new world.
    powerUps.UnRegisterAdEvents();
    Restart({{"man.dat", 2.0}, {"woman.dat", 3.0}});
    W(0).powerUpManager = &powerUps;
    Boot();
    EXPECT_TRUE(W(0).TimeCheatDetected());
    EXPECT_TRUE(x10.Activated());
    // The bought hour ran until 13:00, two hours ahead on the new clock; it is cut to one second
    // from now.
    EXPECT_DOUBLE_EQ(x10.EndTime().Value(), TimeUtils::CurrentSeconds() + 1.0);
}

}  // namespace

namespace {

TEST_F(PurchaseTest, PowerUpSelectorsReadTheCurrentWorldsManagerOnceTheUniverseStarts) {
    Vesk::PowerUpSelector x10Selector("VideoGoldX10");
    // Before the start there is no current world to ask, so the selector gives null and not an
    // error. After that it follows the current world, and a world without a manager also gives
    // null.
    EXPECT_EQ(x10Selector.Value(), nullptr);
    Boot();
    EXPECT_EQ(x10Selector.Value(), &x10);
    universe->SetWorld(&W(1));  // the second world has no power-up manager
    EXPECT_EQ(x10Selector.Value(), nullptr);
}

}  // namespace

namespace {

TEST_F(UniverseTest, AClockSetBackForOneSessionDoesNotTurnTheNextHonestLaunchIntoAnHourAway) {
    const auto at = [](int hour, int minute, int second) {
        return Engine::DateTime(2024, 1, 1, hour, minute, second, Engine::DateTimeKind::Utc);
    };
    Boot();
    universe->Save(false, nullptr);  // the last honest session ends at 12:00:00

    SetDeviceUtcNow(at(11, 0, 10));  // ten seconds later, with the clock an hour back
    Restart({{"man.dat", 2.0}, {"woman.dat", 3.0}});
    Boot();
    EXPECT_TRUE(W(0).TimeCheatDetected()) << "the penalty of a set-back clock still applies";
    // This save happens under the wrong clock. It must not replace the honest 12:00:00 as the time
    // of last activity.
    universe->Save(false, nullptr);

    SetDeviceUtcNow(at(12, 0, 30));  // the clock put right
    Restart({{"man.dat", 2.0}, {"woman.dat", 3.0}});
    Boot();
    EXPECT_FALSE(W(0).TimeCheatDetected());
    // Counted from 12:00:00. Had the session at 11:00:10 been taken as the last activity, this
    // would be 3620 seconds.
    EXPECT_DOUBLE_EQ(W(0).TimeSinceLastActive(), 30.0);
    EXPECT_DOUBLE_EQ(W(0).GetOfflineIncome(W(0).TimeSinceLastActive()).Value(), 0.0);
}

TEST_F(UniverseTest, ASlotOfTheWrongKindReadsAsItsDefaultAndTheUniverseStarts) {
    {
        BinaryDataStorage man(FileUtils::GetDocumentPath("man.dat"));
        man.SetGold(SecuredDouble(250.0));
        // Stores a plain integer in a slot that is read as another type, to stand for a damaged or
        // foreign entry.
        man.Set("__level__", std::int32_t{4});
        man.Save();
    }
    Boot();
    EXPECT_EQ(W(0).CurrentState(), Vesk::World::State::Operating);
    EXPECT_EQ(universe->World(), &W(0));
    // The bad slot costs only itself: the gold beside it is read as saved, the level takes its
    // default of 1, and the error names the file and the slot.
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 250.0);
    EXPECT_EQ(W(0).Level().Value(), 1);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error, "the slot __level__ holds a Int32"), 1u);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, FileUtils::GetDocumentPath("man.dat") + ": the slot"));
}

TEST_F(UniverseTest, WhileASaveFileCannotBeReadNothingIsWritten) {
    // A directory in the place of the file exists but cannot be read, which differs from a missing
    // file and so must not pass for a first launch.
    std::filesystem::create_directory(FileUtils::GetDocumentPath("man.dat"));
    {
        BinaryDataStorage woman(FileUtils::GetDocumentPath("woman.dat"));
        woman.SetGold(SecuredDouble(5.0));
        woman.Save();
    }
    const auto womanBefore = std::filesystem::last_write_time(FileUtils::GetDocumentPath("woman.dat"));
    Boot();
    EXPECT_EQ(universe->UnreadableSaveFiles(),
              std::vector<std::string>{FileUtils::GetDocumentPath("man.dat") + ": Is a directory"});
    // Gives the second world something to save, so its unchanged file time below shows that the
    // write was held back.
    W(1).AddGold(SecuredDouble(10.0));
    universe->Save(true, nullptr);
    universe->FinishSaves();
    // One unreadable file stops the whole save, including files that could have been written, and
    // the changes stay reported as unsaved.
    EXPECT_FALSE(FileExists("universe.dat"));
    EXPECT_TRUE(std::filesystem::is_directory(FileUtils::GetDocumentPath("man.dat")));
    EXPECT_EQ(std::filesystem::last_write_time(FileUtils::GetDocumentPath("woman.dat")), womanBefore);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Save: nothing written: " +
                                                             FileUtils::GetDocumentPath("man.dat") +
                                                             ": Is a directory could not be read"));
    EXPECT_NE(Universe::UnsavedAtExit(), std::nullopt);
}

TEST_F(UniverseTest, ARecoverableWorldIsLoadedAndNotStartedAfresh) {
    {
        BinaryDataStorage man(FileUtils::GetDocumentPath("man.dat"));
        man.SetGold(SecuredDouble(640.0));
        man.Save();
    }
    // Only the backup of an interrupted save is left, with one flipped bit in the main file.
    std::filesystem::copy_file(FileUtils::GetDocumentPath("man.dat"), FileUtils::GetDocumentPath("man.dat-bak"));
    {
        // Opened for both reading and writing, so the content is kept and put() replaces the
        // single byte at offset 20 without changing the length.
        std::fstream file(FileUtils::GetDocumentPath("man.dat"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(20);
        file.put('\x7f');
    }
    Boot();
    // The backup supplies the 640. A world taken for new would have started with 100.
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 640.0) << "no first-launch grant over the recovered gold";
    universe->Save(true, nullptr);
    universe->FinishSaves();
    EXPECT_DOUBLE_EQ(BinaryDataStorage(FileUtils::GetDocumentPath("man.dat")).Gold().Value(), 640.0);
    // The damaged file is kept under a name that carries the UTC time of the device clock, noon on
    // 1 January 2024.
    EXPECT_TRUE(FileExists("man.dat.damaged-20240101T120000Z"));
}

}  // namespace
