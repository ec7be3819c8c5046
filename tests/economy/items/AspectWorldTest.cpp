/*
 * Checks an aspect and its generators inside a running world: sorting, unlocking, selection,
 * income, availability, bulk purchases and saving. The fixture builds the universe but does not
 * start it, so a test can still change authored values such as unlockCost or availableConditions
 * before it calls Boot. After that an upgrade travels from the generator to its aspect, whose
 * income node feeds the world's BaseIncome, and the aspect raises the events for unlocks, offers
 * and the visual level. The saving tests read the world file back through BinaryDataStorage, apart
 * from the objects in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingLife.h"
#include "economy/items/UpgradableSelector.h"
#include "economy/items/UpgradableView.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/SaveWriter.h"
#include "economy/storage/FileUtils.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WorldBuilder.h"

namespace {

using Vesk::SecuredDouble;

// One universe with one world whose Health aspect holds four generators, authored out of price
// order: "big" (second level 51), "cheap" (15), "mid" (24), "twin" (15, authored after cheap).
class AspectWorldTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        built = std::make_unique<TestSupport::WorldBuilder>("man.dat");
        // The first two numbers of a curve give the price of the next level and the last two the
        // income, each as a + b * level. So cheap at level 1 costs 10 + 5 * 1 = 15 and earns 2 + 1
        // * 1 = 3.
        big = &AddGenerator("big", {50, 1, 100, 10});
        cheap = &AddGenerator("cheap", {10, 5, 2, 1});
        mid = &AddGenerator("mid", {4, 20, 7, 3});
        twin = &AddGenerator("twin", {5, 10, 1, 1});
        // The two flags overlap only in big: cheap evolves without being selectable, mid is
        // selectable without evolving, and twin is neither. Tests rely on this to tell the two
        // rules apart.
        cheap->evolveVisual = true;
        big->evolveVisual = true;
        mid->selectable = true;
        big->selectable = true;
        aspect = &built->Aspect(AspectType::Health);
        // The aspect's record is stored in the world file under this id, and the round trip test
        // looks it up by it.
        aspect->guid = "a5e0c3d2-1111-4000-8000-00000000000a";
        // Career and Social hold no generator: an income node without its aspect would read as
        // an empty product, 1.
        career = &built->Aspect(AspectType::Career);
        social = &built->Aspect(AspectType::Social);
        world = &built->World();
        universe = &built->MakeUniverse();
    }
    // The world goes first, while the engine it was built in is still up.
    void TearDown() override {
        built.reset();
        EngineFixture::TearDown();
    }

    // Besides the curve, each generator gets the index values 1 and 0.5, which at level 5 make 1 +
    // 0.5 * 5 = 3.5.
    Generator& AddGenerator(const std::string& id, TestSupport::GeneratorCurve curve) {
        Generator& g = built->AddGenerator(AspectType::Health, id, curve);
        g.iv0 = 1;
        g.iv1 = 0.5;
        return g;
    }

    // The two halves are separate calls because saving depends on them: a test that needs the
    // state between them calls them itself.
    void Boot() {
        universe->PreInit();
        universe->Init();
    }
    double WorldIncome() const { return world->Parameters()->BaseIncome()->Value().Value(); }
    std::string FilePath() const { return FileUtils::GetDocumentPath("man.dat"); }
    // The level saved for an item in the world's file, or -1 without a record.
    int SavedLevel(const std::string& id) const {
        // Opened anew at each call, so the answer comes from the file and not from the running
        // world. The cast also turns a record of another type into -1.
        BinaryDataStorage file(FilePath());
        auto record = std::dynamic_pointer_cast<const Vesk::Upgradable::PersistentData>(file.GetData(id));
        return record ? record->currentLevel.Value() : -1;
    }

    std::unique_ptr<TestSupport::WorldBuilder> built;
    Generator *big = nullptr, *cheap = nullptr, *mid = nullptr, *twin = nullptr;
    Aspect *aspect = nullptr, *career = nullptr, *social = nullptr;
    Vesk::World* world = nullptr;
    Universe* universe = nullptr;
};

// cheap and twin both cost 15 at their second level, so only a stable sort keeps cheap, authored
// first, in front.
TEST_F(AspectWorldTest, GeneratorsAreSortedByTheirSecondLevelStably) {
    Boot();
    std::vector<std::string> order;
    for (const auto& g : aspect->SortedGenerators()) order.push_back(g->ID());
    EXPECT_EQ(order, (std::vector<std::string>{"cheap", "twin", "mid", "big"}));
    EXPECT_EQ(cheap->Index(), 0);
    EXPECT_EQ(big->Index(), 3);
    // The names count from 1 while Index counts from 0, so Generator1 is index 0. The names 0 and
    // 5 lie just outside the four generators and give null.
    EXPECT_EQ(aspect->Select("Generator1"), cheap);
    EXPECT_EQ(aspect->Select("Generator4"), big);
    EXPECT_EQ(aspect->Select("Generator0"), nullptr);
    EXPECT_EQ(aspect->Select("Generator5"), nullptr);
    EXPECT_EQ(aspect->GetIdentifiers(), (std::vector<std::string>{"Generator1", "Generator2", "Generator3", "Generator4"}));
    // The node is named after the sorted position, so it has to be named after the sort: big was
    // authored first and is still number 4.
    EXPECT_EQ(big->IncomeFinal()->Name(), "Generator 4 IncomeFinal");
}

TEST_F(AspectWorldTest, FreeAspectIsUnlockedAtBeginAndFirstLevelJoinsTheIncomeOnce) {
    Boot();
    EXPECT_TRUE(aspect->IsUnlocked().value());
    EXPECT_DOUBLE_EQ(aspect->UnlockedMultiplier()->Value().Value(), 1.0);
    EXPECT_DOUBLE_EQ(WorldIncome(), 0.0);

    cheap->BulkUpgrades(1);
    EXPECT_DOUBLE_EQ(WorldIncome(), 3.0);  // v0 + v1 * 1
    // Brings cheap to level 5, which earns 2 + 1 * 5 = 7. The list of income parameters must still
    // hold one entry, as only the first level adds the generator.
    cheap->BulkUpgrades(4);
    EXPECT_DOUBLE_EQ(WorldIncome(), 7.0);
    EXPECT_EQ(aspect->GeneratorsIncome()->Parameters().size(), 1u);
    EXPECT_DOUBLE_EQ(aspect->IndexParameter()->Value().Value(), 1 + 0.5 * 5);

    // mid joins with 7 + 3 * 1 = 10 as the second entry.
    mid->Upgrade();
    EXPECT_DOUBLE_EQ(WorldIncome(), 7.0 + 10.0);
    EXPECT_EQ(aspect->GeneratorsIncome()->Parameters().size(), 2u);
}

TEST_F(AspectWorldTest, LockedAspectEarnsNothingUntilUnlocked) {
    // Set before Boot, since a free aspect is unlocked as soon as it begins.
    aspect->unlockCost = 50;
    Boot();
    cheap->Upgrade();
    EXPECT_FALSE(aspect->IsUnlocked().value());
    EXPECT_DOUBLE_EQ(WorldIncome(), 0.0);
    EXPECT_TRUE(aspect->ShouldTargetBeNotified());  // 100 gold granted at first launch
    // Now above the 100 gold at hand. The answer changes at once, so the cost is compared anew at
    // each call.
    aspect->unlockCost = 500;
    EXPECT_FALSE(aspect->ShouldTargetBeNotified());

    // cheap already stands at level 1, so the unlock alone brings in its income of 3 without
    // another upgrade.
    aspect->IsUnlocked().SetValue(true);
    EXPECT_DOUBLE_EQ(WorldIncome(), 3.0);
    EXPECT_FALSE(aspect->ShouldTargetBeNotified());
    EXPECT_NE(SavedLevel("cheap"), -1);  // the unlock saved the world
}

TEST_F(AspectWorldTest, VisualLevelCountsOnlyEvolvingGenerators) {
    Boot();
    int raised = 0;
    aspect->VisualLevel().OnValueChanged.Add(this, "visual", [&raised] { ++raised; });
    cheap->Upgrade();
    EXPECT_EQ(aspect->VisualLevel().value(), 1);
    // twin does not evolve, so its first level neither counts nor raises the event.
    twin->Upgrade();
    EXPECT_EQ(aspect->VisualLevel().value(), 1);
    EXPECT_EQ(raised, 1);
    big->Upgrade();
    EXPECT_EQ(aspect->VisualLevel().value(), 2);
    EXPECT_EQ(raised, 2);

    big->ClearUpgrades();
    aspect->RefreshVisualLevel();
    EXPECT_EQ(aspect->VisualLevel().value(), 1);
    aspect->RefreshVisualLevel();
    // Two first levels and two recounts make four, so ClearUpgrades raised nothing by itself. That
    // is why RefreshVisualLevel has to be called after it.
    EXPECT_EQ(raised, 4);  // the recount announces itself even when equal
}

TEST_F(AspectWorldTest, UnlocksSelectAnnounceAndTriggerOffers) {
    Boot();
    std::vector<std::pair<int, int>> offers;
    aspect->AddConditionChanged(IOfferTrigger::ConditionEvent::Handler(
        this, "offer", [&offers](std::int32_t category, std::int32_t value) { offers.emplace_back(category, value); }));
    std::vector<std::string> unlocked;
    aspect->OnNewGeneratorUnlocked.Add(this, "new", [&unlocked](Generator& g) { unlocked.push_back(g.ID()); });
    int cheapChanged = 0;
    cheap->OnChanged.Add(this, "changed", [&cheapChanged](Vesk::Upgradable&) { ++cheapChanged; });

    mid->Upgrade();  // third in sorted order, selectable
    // The offer carries category 0 and the sorted position counted from 1, which for mid is 3.
    EXPECT_EQ(offers, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(aspect->SelectedGenerator().value().Get(), mid);
    EXPECT_TRUE(mid->IsSelected());
    EXPECT_EQ(cheapChanged, 1);  // every generator hears the selection change
    cheap->Upgrade();            // not selectable: the selection stays
    EXPECT_EQ(aspect->SelectedGenerator().value().Get(), mid);
    mid->Upgrade();  // a later level is no new unlock
    // Listed in the order of the unlocks, not in sorted order, and the second upgrade of mid adds
    // nothing.
    EXPECT_EQ(unlocked, (std::vector<std::string>{"mid", "cheap"}));
    // The value asked for is 2 with two generators unlocked, and not the position 3 that the event
    // carried for mid.
    EXPECT_EQ(aspect->GetConditionValue(0), 2);
}

// The levels and both positions use the sorted order, so position 2 is mid and 3 is big.
struct SelectionRecountCase {
    const char* name;
    int levels[4];  // cheap, twin, mid, big: the sorted order
    int selected;   // position in that order, -1 for none
    int expected;
};

class SelectionRecount : public AspectWorldTest, public ::testing::WithParamInterface<SelectionRecountCase> {};

// Only mid and big are selectable; a recount announces the selection even when it stays.
TEST_P(SelectionRecount, FallsBackToTheLastOwnedSelectableGenerator) {
    const SelectionRecountCase c = GetParam();
    Boot();
    Generator* const sorted[] = {cheap, twin, mid, big};
    for (int i = 0; i < 4; ++i) sorted[i]->SetCurrentLevel(c.levels[i]);
    // Set silently and before the listener is added, so the one event counted below can only come
    // from the recount.
    aspect->SelectedGenerator().SilentSet(Engine::Ref<Generator>(c.selected < 0 ? nullptr : sorted[c.selected]));
    int raised = 0;
    aspect->SelectedGenerator().OnValueChanged.Add(this, "recount", [&raised] { ++raised; });
    aspect->RefreshSelectedGenerator();
    EXPECT_EQ(aspect->SelectedGenerator().value().Get(), c.expected < 0 ? nullptr : sorted[c.expected]);
    EXPECT_EQ(raised, 1);
}

// In the first row mid is selected at level 0, so the choice falls to big, which is owned at level
// 2. In the second big is not owned and twin, though at level 5, is not selectable, which leaves
// mid. The last row stays without a selection even though mid and big are both owned.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectionRecount,
    ::testing::Values(SelectionRecountCase{"UnownedSelectionFallsToTheLastOwned", {3, 0, 0, 2}, 2, 3},
                      SelectionRecountCase{"SkipsOwnedButUnselectable", {3, 4, 5, 0}, 3, 2},
                      SelectionRecountCase{"NothingOwnedAndSelectableGivesNone", {3, 4, 0, 0}, 2, -1},
                      SelectionRecountCase{"OwnedSelectionStays", {0, 0, 1, 2}, 2, 2},
                      SelectionRecountCase{"NoSelectionStaysNone", {3, 0, 1, 2}, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AspectWorldTest, RecordsRoundTripThroughTheWorldFile) {
    Boot();
    cheap->BulkUpgrades(7);
    mid->Upgrade();
    // Saved explicitly, because the levels above the first are what the file has to show. A
    // generator that was never bought still gets a record: big reads 0, not the -1 of a missing
    // one.
    universe->Save(false, nullptr);
    EXPECT_EQ(SavedLevel("cheap"), 7);
    EXPECT_EQ(SavedLevel("mid"), 1);
    EXPECT_EQ(SavedLevel("big"), 0);

    BinaryDataStorage file(FilePath());
    auto record = std::dynamic_pointer_cast<const Aspect::PersistentData>(file.GetData(aspect->guid));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isUnlocked);
    EXPECT_EQ(record->selectedGeneratorID, "mid");

    // A second launch: fresh run-time state, the same file.
    Vesk::World relaunched;
    // The second world shares the aspects and the file name with the first, so it loads what was
    // just saved.
    relaunched.dataName = "man.dat";
    relaunched.aspectHealth = aspect;
    relaunched.aspectCareer = career;
    relaunched.aspectSocial = social;
    // The unlock and the selection are wiped without an event, so finding them again after Load
    // proves that they came from the file.
    aspect->IsUnlocked().SilentSet(false);
    aspect->SelectedGenerator().SilentSet(Engine::Ref<Generator>());
    relaunched.Wakeup();
    relaunched.Load();
    EXPECT_EQ(cheap->CurrentLevel(), 7);
    EXPECT_EQ(mid->CurrentLevel(), 1);
    EXPECT_TRUE(aspect->IsUnlocked().value());
    EXPECT_EQ(aspect->SelectedGenerator().value().Get(), mid);
    // The income is read only after Begin, which connects the loaded generators. cheap at level 7
    // earns 2 + 7 = 9 and mid at level 1 earns 7 + 3 = 10, together 19.
    relaunched.Begin();
    EXPECT_DOUBLE_EQ(relaunched.Parameters()->BaseIncome()->Value().Value(), (2 + 7) + (7 + 3));
}

TEST_F(AspectWorldTest, ARepeatedBeginStillUnlocksAGeneratorOnce) {
    Boot();
    // Boot has begun the aspect already. Were the second Begin to subscribe again, one upgrade
    // would be announced twice and the income would be added twice, which the checks below would
    // show.
    aspect->Begin();
    std::vector<std::string> unlocked;
    aspect->OnNewGeneratorUnlocked.Add(this, "new", [&unlocked](Generator& g) { unlocked.push_back(g.ID()); });
    int offers = 0;
    aspect->AddConditionChanged(
        IOfferTrigger::ConditionEvent::Handler(this, "offer", [&offers](std::int32_t, std::int32_t) { ++offers; }));
    cheap->Upgrade();
    cheap->Upgrade();
    EXPECT_EQ(unlocked, (std::vector<std::string>{"cheap"}));
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(aspect->GeneratorsIncome()->Parameters().size(), 1u);
    EXPECT_FALSE(Logs().Contains(Engine::LogLevel::Error, "already contains"));
}

TEST_F(AspectWorldTest, UnknownSelectionLoadsAsNoneAndForeignRecordIsIgnored) {
    Aspect::PersistentData record;
    record.isUnlocked = true;
    record.selectedGeneratorID = "gone";
    // A selection is put in place first, so the null below shows that an unknown id clears it
    // instead of leaving the old one.
    aspect->SelectedGenerator().SilentSet(Engine::Ref<Generator>(mid));
    aspect->BindPersistentData(&record);
    EXPECT_TRUE(aspect->IsUnlocked().value());
    EXPECT_EQ(aspect->SelectedGenerator().value().Get(), nullptr);

    // A generator's record handed to an aspect. The flag is lowered before binding, so any effect
    // of the foreign record on it would be seen.
    Vesk::Upgradable::PersistentData other(Vesk::SecuredInt(3));
    aspect->IsUnlocked().SilentSet(false);
    aspect->BindPersistentData(&other);
    EXPECT_FALSE(aspect->IsUnlocked().value());
}

TEST_F(AspectWorldTest, SavesAreIgnoredUntilTheUniverseHasStarted) {
    // Brings the world up by hand but leaves out Init, which is the state in which a save must be
    // dropped.
    universe->PreInit();
    world->SetUniverse(universe);
    world->Bootstrap();
    cheap->Upgrade();  // a first unlock asks for a save
    universe->Save(true, nullptr);
    // Waits for the writer before looking, otherwise a missing file could just mean a write still
    // under way.
    SaveWriter::Instance().Wait();
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    universe->Init();
    universe->Save(false, nullptr);
    SaveWriter::Instance().Wait();
    EXPECT_TRUE(std::filesystem::exists(FilePath()));
}

// One purchase: the level cheap starts from, the number of levels asked for, and the gold at hand.
struct NearMaxCase {
    const char* name;
    int from;
    int requested;
    double gold;
};

class GeneratorBulkPurchase : public AspectWorldTest, public ::testing::WithParamInterface<NearMaxCase> {};

// Compares the plan of GetUpgrades with what BulkUpgrades then charges. The plan must stay within
// the gold and below the top level of 100, and must not stop while another level is affordable.
TEST_P(GeneratorBulkPurchase, PlanChargesExactlyAndNeverOverdraws) {
    const NearMaxCase c = GetParam();
    Boot();
    // A reducer of 0.1 leaves 0.9 of each price, so the plan and the charge both have to take it
    // into account.
    world->Parameters()->operator[]("VideoCostReducer")->SetValue(0.1);
    cheap->SetCurrentLevel(c.from);
    const auto [count, cost] = cheap->GetUpgrades(c.gold, c.requested);
    ASSERT_GE(count, 0);
    EXPECT_LE(c.from + count, 100);
    // An empty plan is right only at the top level or when the next level costs more than the
    // gold. The row starting at 100 has nothing further to compare.
    if (count == 0) {
        if (c.from < 100) {
            EXPECT_GT(cheap->Price().Value(), c.gold);
        }
        return;
    }
    EXPECT_LE(cost.Value(), c.gold);
    const SecuredDouble charged = cheap->BulkUpgrades(static_cast<std::int32_t>(count));
    // Exact on purpose: the amount shown before the purchase and the amount taken must be the same
    // number, without a rounding difference.
    EXPECT_EQ(charged.Value(), cost.Value());
    EXPECT_EQ(cheap->CurrentLevel(), c.from + count);
    // When neither the top nor the request ended the plan, the gold left over must be too little
    // for one more level.
    if (cheap->CurrentLevel() < 100 && count < c.requested) {
        EXPECT_GT(cheap->GetEffectiveBulkCost(1).Value(), c.gold - cost.Value());
    }
}

// From level 95 two levels cost 0.9 * (485 + 490) = 877.5, just the gold of that row. From 0 the
// 12345 gold pays for 72 of the 100 levels at 12150, and the 195 left do not reach the next price
// of 333. From 10 the next level costs 0.9 * 60 = 54, more than the 50 at hand.
INSTANTIATE_TEST_SUITE_P(Table, GeneratorBulkPurchase,
                         ::testing::Values(NearMaxCase{"RichAtTheTop", 97, 10, 1e12, },
                                           NearMaxCase{"RichOneBelowTheTop", 99, 100, 1e12},
                                           NearMaxCase{"AtTheTop", 100, 10, 1e12},
                                           NearMaxCase{"ExactlyTwoLevelsNearTheTop", 95, 10, 0.9 * (485 + 490)},
                                           NearMaxCase{"HundredLevelsPartly", 0, 100, 12345},
                                           NearMaxCase{"NotEvenOne", 10, 100, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AspectWorldTest, GeneratorPrerequisiteLevelMakesItAvailable) {
    big->availableConditions.type = AvailableConditions::Type::Generators;
    big->availableConditions.generators = {{cheap, 5}};
    Boot();
    int changed = 0;
    big->OnChanged.Add(this, "changed", [&changed](Vesk::Upgradable&) { ++changed; });
    // Level 4 is one short of the required 5, so big must stay unavailable and silent. The next
    // upgrade meets the condition and is announced once.
    cheap->BulkUpgrades(4);
    EXPECT_FALSE(big->IsAvailable().value());
    EXPECT_FALSE(big->CanBuyNextUpgrade());
    EXPECT_EQ(changed, 0);
    cheap->Upgrade();
    EXPECT_TRUE(big->IsAvailable().value());
    EXPECT_EQ(changed, 1);
}

TEST_F(AspectWorldTest, IndexConditionNeedsTheThreshold) {
    mid->availableConditions.type = AvailableConditions::Type::Index;
    mid->availableConditions.indexSelector.name = "HealthStage";
    mid->availableConditions.indexValue = 10;
    Boot();
    auto stage = (*world->Parameters())["HealthStage"];
    // Just under the threshold of 10, which itself already counts as met.
    stage->SetValue(9.99);
    EXPECT_FALSE(mid->IsAvailable().value());
    stage->SetValue(10);
    EXPECT_TRUE(mid->IsAvailable().value());
    // Availability follows the value down again; having been met once does not keep it.
    stage->SetValue(3);
    EXPECT_FALSE(mid->IsAvailable().value());
    ASSERT_TRUE(mid->availableConditions.Entries().has_value());
    EXPECT_EQ((*mid->availableConditions.Entries())[0]->desc(), "10 HealthStage");
}

TEST_F(AspectWorldTest, RequirementTextUsesTheMoneyNotation) {
    // The threshold is written in short form in front of the node's name, so 1500 becomes 1.5k.
    AvailableConditions::ConditionEntry entry(std::make_shared<Vesk::Parameter>("HealthStage", 0.0), 1500.0);
    EXPECT_EQ(entry.desc(), "1.5k HealthStage");
    AvailableConditions::ConditionEntry missing(nullptr, 2.0);
    EXPECT_FALSE(missing.IsMet().value());  // a node that resolved to nothing is never met
}

TEST_F(AspectWorldTest, CummulatedUpgradeRaisesPrerequisitesFirst) {
    mid->availableConditions.type = AvailableConditions::Type::Generators;
    mid->availableConditions.generators = {{cheap, 3}};
    big->availableConditions.type = AvailableConditions::Type::Generators;
    big->availableConditions.generators = {{mid, 2}};
    Boot();
    // The request runs down the chain before it raises big: big needs mid at 2 and mid needs cheap
    // at 3, so a single call leaves the levels 3, 2 and 1.
    big->CummulatedUpgrade(1);
    EXPECT_EQ(cheap->CurrentLevel(), 3);
    EXPECT_EQ(mid->CurrentLevel(), 2);
    EXPECT_EQ(big->CurrentLevel(), 1);
    EXPECT_TRUE(big->IsAvailable().value());
    // Anything above the top level ends at 100.
    big->CummulatedUpgrade(500);
    EXPECT_EQ(big->CurrentLevel(), 100);
}

// from is the level mid starts at and until the level asked for; the last two are the levels mid
// and cheap must end with.
struct CummulatedCase {
    const char* name;
    int from;
    int until;
    int level;
    int prerequisiteLevel;
};

class CummulatedUpgradeBounds : public AspectWorldTest, public ::testing::WithParamInterface<CummulatedCase> {};

// mid needs cheap at level 3; the raise is free and announced even when the level stays.
TEST_P(CummulatedUpgradeBounds, NeverLowersAndRaisesPrerequisitesOnlyForALevel) {
    const CummulatedCase c = GetParam();
    mid->availableConditions.type = AvailableConditions::Type::Generators;
    mid->availableConditions.generators = {{cheap, 3}};
    Boot();
    // Sets the level directly, past the prerequisite, so cheap is still at 0 when the raise
    // begins.
    mid->SetCurrentLevel(c.from);
    int upgraded = 0;
    mid->OnUpgraded.Add(this, "up", [&upgraded](Vesk::Upgradable&) { ++upgraded; });
    // Taken before the raise, because no gold may be spent on mid or on the prerequisite.
    const double gold = world->Gold().Value();
    mid->CummulatedUpgrade(c.until);
    EXPECT_EQ(mid->CurrentLevel(), c.level);
    EXPECT_EQ(cheap->CurrentLevel(), c.prerequisiteLevel);
    EXPECT_EQ(upgraded, 1);
    EXPECT_DOUBLE_EQ(world->Gold().Value(), gold);
}

// Asking for 2 from level 6 keeps the 6 but still lifts cheap to 3, whereas asking for 0 leaves
// cheap at 0. Asking for 250 from 99 stops at 100.
INSTANTIATE_TEST_SUITE_P(Table, CummulatedUpgradeBounds,
                         ::testing::Values(CummulatedCase{"Raises", 0, 4, 4, 3},
                                           CummulatedCase{"BelowTheCurrentLevelKeepsIt", 6, 2, 6, 3},
                                           CummulatedCase{"ZeroRaisesNoPrerequisite", 0, 0, 0, 0},
                                           CummulatedCase{"CappedAtTheMaximum", 99, 250, 100, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AspectWorldTest, AGeneratorOutsideAnAspectIsAProgrammingError) {
    LivingLife notAnAspect;
    // Covers both ways to have no aspect: no manager at all, and a manager of another kind.
    Vesk::UpgradableManager* const owners[] = {nullptr, &notAnAspect};
    for (Vesk::UpgradableManager* owner : owners) {
        Generator orphan;
        orphan.id = "orphan";
        orphan.SetManager(Engine::Ref<Vesk::UpgradableManager>(owner));
        EXPECT_THROW(orphan.Wakeup(), std::logic_error);
        // The calls that need the aspect throw, while the two queries below answer false, so they
        // can be asked of such a generator.
        EXPECT_THROW(orphan.Select(), std::logic_error);
        EXPECT_FALSE(orphan.IsSelected());
        EXPECT_FALSE(orphan.CanBuyNextUpgrade());
    }
}

TEST_F(AspectWorldTest, SelectorReadsTheHealthAspectOfTheCurrentWorld) {
    Vesk::UpgradableSelector selector("Anything");
    EXPECT_EQ(selector.Value(), nullptr);  // no world yet
    Boot();
    EXPECT_EQ(selector.Value(), nullptr);  // the manager marks no property
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Property Anything not found"));

    // A view over a selector that yields nothing says so and tells its binders nothing.
    Engine::SceneObject* object = MakeObject("Upgrade View");
    // Kept inactive until the selector and the listener are in place, so that the view wakes with
    // both and an event raised on waking would be counted.
    object->SetActive(false);
    auto* view = object->AddComponent<Vesk::UpgradableView>();
    view->upgrader = selector;
    int raised = 0;
    view->AddOnDataChangedEvent(DataChangedHandler(&raised, "Count", [&raised](IDataProvider*, std::int32_t, const Engine::Any&) { ++raised; }));
    object->SetActive(true);
    // The message carries the name of the scene object, which tells the view at fault from others
    // in a scene.
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Upgradable is null (Upgrade View)"));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(view->BindingFilters(), (std::vector<std::string>{"default", "upgrade"}));
}

}  // namespace
