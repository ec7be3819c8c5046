/*
 * Checks how a LivingLife sorts its environments and items, handles selection, unlocking, saving
 * and loading, and tells a tab listener about changes. The fixture boots a world, binds the life
 * to it and owns the environments and items, while the life only receives references to them. A
 * test fills the room, then either calls Wakeup alone, which is enough for sorting, selecting and
 * switching, or runs Wakeup, Load and Begin in that order. Saving is observed from outside: the
 * world's file is removed, an action runs, and the file is looked for again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WorldBuilder.h"

namespace {

using Vesk::SecuredDouble;

// Declared only here, so no class under test can recognise it as its own record.
class OtherRecord : public AbstractPersistentData {};

// Three environments (authored order: cheap, open, dear), each a few items; the world is booted
// by a universe so that saving can be observed through the world's file.
class LivingLifeTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        built = std::make_unique<TestSupport::WorldBuilder>("living-world.dat");
        world = &built->World();
        built->MakeUniverse();
        built->Boot();
        life = MakeLife();
    }
    void TearDown() override {
        // The life goes before the items and environments it refers to, and the world goes last.
        // Left to the member order, items and envs would be destroyed while the life still
        // existed.
        life.reset();
        items.clear();
        envs.clear();
        built.reset();
        EngineFixture::TearDown();
    }

    // The object sits behind a unique_ptr, so the returned pointer stays valid while envs grows
    // and dies when envs is cleared. The order of calls is the authored order.
    LivingEnv* AddEnv(std::unique_ptr<LivingLife>& owner, const std::string& guid, double unlockCost) {
        envs.push_back(std::make_unique<LivingEnv>());
        LivingEnv* env = envs.back().get();
        env->guid = guid;
        env->unlockCost = SecuredDouble(unlockCost);
        owner->livingEnvs.emplace_back(env);
        return env;
    }

    LivingItem* AddItem(LivingEnv* env, const std::string& id, double c0, LivingItemGroup group) {
        items.push_back(std::make_unique<LivingItem>());
        LivingItem* item = items.back().get();
        item->id = id;
        item->c0 = SecuredDouble(c0);
        // With c1 at 2 the price doubles per level, so 30 becomes 60 and then 120, and items keep
        // the order of their c0.
        item->c1 = SecuredDouble(2.0);
        item->itemGroup = group;
        env->items.emplace_back(item);
        return item;
    }

    std::unique_ptr<LivingLife> MakeLife() {
        auto made = std::make_unique<LivingLife>();
        made->guid = "life";
        made->SetWorld(Engine::Ref<Vesk::World>(world));
        return made;
    }

    // cheap (100): sofaA 30, sofaB 10, lamp 20 (None), plant 5 (None); open (0): sofaC 1; dear
    // (500): nothing.
    void BuildRoom() {
        // The authored order differs from the order by cost, and the cheapest item is authored
        // last, so an unsorted result cannot pass for a sorted one.
        cheap = AddEnv(life, "env-cheap", 100.0);
        open = AddEnv(life, "env-open", 0.0);
        dear = AddEnv(life, "env-dear", 500.0);
        sofaA = AddItem(cheap, "sofa-a", 30.0, LivingItemGroup::Sofa);
        sofaB = AddItem(cheap, "sofa-b", 10.0, LivingItemGroup::Sofa);
        lamp = AddItem(cheap, "lamp", 20.0, LivingItemGroup::None);
        plant = AddItem(cheap, "plant", 5.0, LivingItemGroup::None);
        sofaC = AddItem(open, "sofa-c", 1.0, LivingItemGroup::Sofa);
    }

    // Wakeup builds the sorted lists and the links between items and environments, Load applies
    // stored records to those objects, and Begin settles what is still open, such as a free unlock
    // or a missing active environment.
    void Boot(IPersistentDataStorage& file) {
        life->Wakeup();
        life->Load(file);
        life->Begin();
    }

    std::string WorldFile() { return Documents().Path().string() + "/" + world->dataName; }
    // Whether the world's file is on disk once the writer thread has written what was queued.
    bool WorldFileWritten() {
        SaveWriter::Instance().Wait();
        return std::filesystem::exists(WorldFile());
    }

    std::unique_ptr<TestSupport::WorldBuilder> built;
    Vesk::World* world = nullptr;
    std::unique_ptr<LivingLife> life;
    std::vector<std::unique_ptr<LivingEnv>> envs;
    std::vector<std::unique_ptr<LivingItem>> items;
    LivingEnv* cheap = nullptr;
    LivingEnv* open = nullptr;
    LivingEnv* dear = nullptr;
    LivingItem* sofaA = nullptr;
    LivingItem* sofaB = nullptr;
    LivingItem* lamp = nullptr;
    LivingItem* plant = nullptr;
    LivingItem* sofaC = nullptr;
};

TEST_F(LivingLifeTest, WakeupOrdersEnvironmentsByUnlockCostAndItemsByTheirSecondPrice) {
    BuildRoom();
    // Costs the same as cheap but is added later, so ties must keep the authored order: open 0,
    // cheap 100, tie 100, dear 500.
    LivingEnv* tie = AddEnv(life, "env-tie", 100.0);
    life->Wakeup();

    std::vector<LivingEnv*> sortedEnvs;
    for (const auto& env : life->SortedEnvs()) sortedEnvs.push_back(env.Get());
    EXPECT_EQ(sortedEnvs, (std::vector<LivingEnv*>{open, cheap, tie, dear}));
    EXPECT_EQ(open->Index(), 0);
    EXPECT_EQ(tie->Index(), 2);
    EXPECT_EQ(dear->LivingLife(), life.get());

    std::vector<LivingItem*> sortedItems;
    for (const auto& item : life->SortedItems()) sortedItems.push_back(item.Get());
    // Items of different environments share one list, and Index is the position in it. The prices
    // at level 1 are sofaC 2, plant 10, sofaB 20, lamp 40 and sofaA 60.
    EXPECT_EQ(sortedItems, (std::vector<LivingItem*>{sofaC, plant, sofaB, lamp, sofaA}));
    EXPECT_EQ(sofaC->Index(), 0);
    EXPECT_EQ(sofaA->Index(), 4);
    EXPECT_EQ(sofaA->LivingEnv(), cheap);
    EXPECT_EQ(sofaC->LivingEnv(), open);
    EXPECT_EQ(lamp->LivingLife(), life.get());
}

TEST_F(LivingLifeTest, ItemPricesAndTheGemRule) {
    LivingItem item;
    item.c0 = SecuredDouble(40.0);
    item.c1 = SecuredDouble(1.5);
    item.v0 = SecuredDouble(2.0);
    item.v1 = SecuredDouble(0.5);
    item.SetMaxLevel(Vesk::SecuredInt(1));
    // The cost is c0 times c1 to the power of the level, so level 2 gives 40 * 1.5 * 1.5 = 90. The
    // value grows linearly from v0 by v1 per level: 2 + 3 * 0.5 = 3.5.
    EXPECT_DOUBLE_EQ(item.GetCost(0).Value(), 40.0);
    EXPECT_DOUBLE_EQ(item.GetCost(2).Value(), 90.0);
    EXPECT_DOUBLE_EQ(item.GetValue(3).Value(), 3.5);
    // An item counts as bought with gems once gemCost is set. A balance equal to the cost is
    // enough, but at the maximum level even 1000 is refused.
    EXPECT_FALSE(item.BuyWithGem());
    item.gemCost = SecuredDouble(12.0);
    EXPECT_TRUE(item.BuyWithGem());
    EXPECT_FALSE(item.CanUpgradeWithGem(11.0));
    EXPECT_TRUE(item.CanUpgradeWithGem(12.0));
    item.SetCurrentLevel(1);
    EXPECT_FALSE(item.CanUpgradeWithGem(1000.0));
}

TEST_F(LivingLifeTest, SelectingASofaDeselectsTheOtherSofasOfItsEnvironmentOnly) {
    BuildRoom();
    LivingItem* otherSofa = AddItem(cheap, "sofa-d", 50.0, LivingItemGroup::Sofa);
    life->Wakeup();
    // SetIsSelected changes just this item and leaves its group alone, so several sofas can be
    // selected at once before Select is tried.
    sofaA->SetIsSelected(true);
    otherSofa->SetIsSelected(true);
    sofaC->SetIsSelected(true);
    lamp->SetIsSelected(true);
    std::vector<std::string> notices;
    for (LivingItem* item : {sofaA, sofaB, otherSofa, sofaC, lamp}) {
        item->OnSelectionChanged.Add(this, item->id, [&notices, item] { notices.push_back(item->id); });
    }

    // Clearing the group also runs over sofaB, which sends a notice although it was not selected,
    // and a second one follows when it is selected. sofaC belongs to another environment and lamp
    // to no group, so neither is touched.
    sofaB->Select(true, true);
    EXPECT_TRUE(sofaB->IsSelected());
    EXPECT_FALSE(sofaA->IsSelected());
    EXPECT_FALSE(otherSofa->IsSelected());
    EXPECT_TRUE(sofaC->IsSelected());
    EXPECT_TRUE(lamp->IsSelected());
    // Sorted order: sofa-b (10), sofa-a (30), sofa-d (50), then the selection itself.
    EXPECT_EQ(notices, (std::vector<std::string>{"sofa-b", "sofa-a", "sofa-d", "sofa-b"}));
}

TEST_F(LivingLifeTest, SelectingAnUngroupedItemDeselectsNothing) {
    BuildRoom();
    life->Wakeup();
    plant->SetIsSelected(true);
    int changes = 0;
    plant->OnSelectionChanged.Add(this, "plant", [&changes] { ++changes; });
    // Lamp and plant share an environment and the value None, which must not be treated as a group
    // of its own.
    lamp->Select(true, true);
    EXPECT_TRUE(lamp->IsSelected());
    EXPECT_TRUE(plant->IsSelected());
    EXPECT_EQ(changes, 0);
}

TEST_F(LivingLifeTest, OnlyASelectionThatAsksForItClearsTheGroup) {
    struct Case {
        bool sel;
        bool deselectOthers;
        bool otherStaysSelected;
        int changes;  // clearing the group also runs the item's own deselection
    };
    // The second row deselects sofaB, so the request to clear the others has no effect. Only the
    // last row clears the group.
    const Case cases[] = {{true, false, true, 1}, {false, true, true, 1}, {true, true, false, 2}};
    for (const Case& c : cases) {
        // The old life is replaced before the environments and items it refers to are freed.
        // BuildRoom then points the fixture's fields at the new objects.
        life = MakeLife();
        envs.clear();
        items.clear();
        BuildRoom();
        life->Wakeup();
        sofaA->SetIsSelected(true);
        sofaB->SetIsSelected(!c.sel);
        int changed = 0;
        sofaB->OnChanged.Add(this, "changed", [&changed](Vesk::Upgradable&) { ++changed; });
        sofaB->Select(c.sel, c.deselectOthers);
        EXPECT_EQ(sofaB->IsSelected(), c.sel) << c.sel << c.deselectOthers;
        EXPECT_EQ(sofaA->IsSelected(), c.otherStaysSelected) << c.sel << c.deselectOthers;
        EXPECT_EQ(changed, c.changes) << c.sel << c.deselectOthers;
    }
}

TEST_F(LivingLifeTest, PreboughtItemsAreOwnedAndPreselectedUnlessTheirGroupHasASelection) {
    struct Case {
        bool preselect;
        bool otherSelected;
        bool expectSelected;
    };
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        life = MakeLife();
        envs.clear();
        items.clear();
        BuildRoom();
        sofaA->prebought = true;
        sofaA->preselectOnPrebought = c.preselect;
        life->Wakeup();
        if (c.otherSelected) sofaB->SetIsSelected(true);
        int upgrades = 0;
        // A prebought item reaches level 1 without raising OnUpgraded, so listeners do not take it
        // for a purchase.
        sofaA->OnUpgraded.Add(this, "up", [&upgrades](Vesk::Upgradable&) { ++upgrades; });
        std::filesystem::remove(WorldFile());
        BinaryDataStorage file(Documents().Path().string() + "/living.dat");
        life->Load(file);
        life->Begin();
        EXPECT_EQ(sofaA->CurrentLevel(), 1);
        EXPECT_EQ(upgrades, 0);
        EXPECT_FALSE(std::filesystem::exists(WorldFile()));
        EXPECT_EQ(sofaA->IsSelected(), c.expectSelected) << c.preselect << c.otherSelected;
        EXPECT_EQ(sofaB->IsSelected(), c.otherSelected);
    }
}

TEST_F(LivingLifeTest, SwitchEnvCyclesThroughTheSortedEnvironments) {
    BuildRoom();
    life->Wakeup();  // sorted: open, cheap, dear
    struct Case {
        LivingEnv* from;
        LivingEnv* argument;
        LivingEnv* to;
    };
    // Without an argument the next sorted environment follows, wrapping from last to first, and
    // with none active the first is taken. In the last row the argument wins over the order: from
    // open the next would be cheap, yet dear is chosen.
    const Case cases[] = {
        {nullptr, nullptr, open}, {open, nullptr, cheap}, {cheap, nullptr, dear},
        {dear, nullptr, open},    {open, dear, dear},
    };
    for (const Case& c : cases) {
        life->ActiveEnv().SilentSet(Engine::Ref<LivingEnv>(c.from));
        life->SwitchEnv(c.argument);
        EXPECT_EQ(life->ActiveEnv().value().Get(), c.to);
    }

    LivingLife empty;
    empty.Wakeup();
    EXPECT_THROW(empty.SwitchEnv(), std::out_of_range);
}

TEST_F(LivingLifeTest, AFreeEnvironmentUnlocksAtBeginWithoutSavingButUnlocksAndPurchasesSave) {
    BuildRoom();
    std::filesystem::remove(WorldFile());
    BinaryDataStorage file(Documents().Path().string() + "/living.dat");
    Boot(file);
    EXPECT_TRUE(open->IsUnlocked().value());
    EXPECT_FALSE(cheap->IsUnlocked().value());
    EXPECT_FALSE(WorldFileWritten());

    // The free unlock can be worked out again at the next Begin. This one costs 100 and cannot, so
    // it has to reach the file.
    cheap->IsUnlocked().SetValue(true);
    EXPECT_TRUE(WorldFileWritten());

    std::filesystem::remove(WorldFile());
    // The check above has drained the writer, so no queued write can bring the removed file back.
    // Selecting alone does not save, an upgrade does.
    sofaB->Select(true, true);
    EXPECT_FALSE(WorldFileWritten());
    sofaB->Upgrade();
    EXPECT_TRUE(WorldFileWritten());
}

TEST_F(LivingLifeTest, BeginPicksTheCheapestEnvironmentWhenNoneIsActive) {
    BuildRoom();
    BinaryDataStorage file(Documents().Path().string() + "/living.dat");
    Boot(file);
    EXPECT_EQ(life->ActiveEnv().value().Get(), open);
}

TEST_F(LivingLifeTest, RecordsRoundTripThroughTheFile) {
    const std::string path = Documents().Path().string() + "/living.dat";
    BuildRoom();
    {
        BinaryDataStorage file(path);
        Boot(file);
        cheap->IsUnlocked().SetValue(true);
        life->SwitchEnv(cheap);
        sofaA->Upgrade();
        sofaA->Upgrade();
        sofaA->Select(true, true);
        // The first call puts the records into the storage given to Load, the second writes that
        // storage to disk. The new storage below needs both.
        life->Save();
        file.Save();
    }

    // The second room uses the same guids and ids, which are all that ties the new objects to the
    // stored records.
    life = MakeLife();
    envs.clear();
    items.clear();
    BuildRoom();
    int selectionNotices = 0;
    sofaA->OnSelectionChanged.Add(this, "sel", [&selectionNotices] { ++selectionNotices; });
    BinaryDataStorage file(path);
    // Begin is left out, so the values checked below come from Load alone, and they are restored
    // without a selection notice.
    life->Wakeup();
    life->Load(file);
    EXPECT_EQ(life->ActiveEnv().value().Get(), cheap);
    EXPECT_TRUE(cheap->IsUnlocked().value());
    EXPECT_FALSE(dear->IsUnlocked().value());
    EXPECT_EQ(sofaA->CurrentLevel(), 2);
    EXPECT_TRUE(sofaA->IsSelected());
    EXPECT_FALSE(sofaB->IsSelected());
    EXPECT_EQ(selectionNotices, 0);
}

TEST_F(LivingLifeTest, AnActiveEnvironmentThatNoLongerExistsLoadsAsNone) {
    BuildRoom();
    life->Wakeup();
    // The id matches no environment, so the active one becomes null instead of raising an error,
    // and Begin then picks open as on a first start.
    LivingLife::PersistentData gone;
    gone.activeEnvID = "env-removed";
    life->BindPersistentData(&gone);
    EXPECT_FALSE(life->ActiveEnv().value());
    BinaryDataStorage file(Documents().Path().string() + "/living.dat");
    life->Load(file);
    life->Begin();
    EXPECT_EQ(life->ActiveEnv().value().Get(), open);

    life->ActiveEnv().SilentSet(Engine::Ref<LivingEnv>());
    const auto none = life->GetPersistentData();
    EXPECT_FALSE(dynamic_cast<const LivingLife::PersistentData&>(*none).activeEnvID.has_value());
}

TEST_F(LivingLifeTest, ForeignRecordsAreIgnoredByTheLivingLifeAndEnvironmentsButNotByItems) {
    BuildRoom();
    life->Wakeup();
    life->SwitchEnv(cheap);
    cheap->IsUnlocked().SilentSet(true);
    OtherRecord other;
    life->BindPersistentData(&other);
    life->BindPersistentData(nullptr);
    cheap->BindPersistentData(&other);
    EXPECT_EQ(life->ActiveEnv().value().Get(), cheap);
    EXPECT_TRUE(cheap->IsUnlocked().value());
    EXPECT_THROW(sofaA->BindPersistentData(&other), std::invalid_argument);
}

TEST_F(LivingLifeTest, TabNoticeWhileAnAvailableEnvironmentIsLocked) {
    BuildRoom();
    BinaryDataStorage file(Documents().Path().string() + "/living.dat");
    Boot(file);
    EXPECT_TRUE(life->IsTargetUnlocked());
    EXPECT_TRUE(life->ShouldTargetBeNotified());
    int calls = 0;
    ITabPointerTarget::Callback cb(this, "tab", [&calls] { ++calls; });
    life->AddTargetNotifyListener(cb);
    cheap->IsUnlocked().SetValue(true);
    dear->IsUnlocked().SetValue(true);
    // One call for each of the two unlocks; with no environment left locked, the notice ends.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(life->ShouldTargetBeNotified());
    life->RemoveTargetNotifyListener(cb);
    dear->IsUnlocked().SetValue(false);
    EXPECT_EQ(calls, 2);
}

TEST_F(LivingLifeTest, MetaListsEnvironmentsItemsAndTheLivingLife) {
    BuildRoom();
    std::vector<std::string> keys;
    for (const auto& entry : life->Meta()) keys.push_back(entry.first);
    // Wakeup has not run, so the order is the authored one: environments, then items environment
    // by environment, and the life last.
    EXPECT_EQ(keys, (std::vector<std::string>{"env-cheap", "env-open", "env-dear", "sofa-a", "sofa-b", "lamp", "plant",
                                              "sofa-c", "life"}));
}

}  // namespace
