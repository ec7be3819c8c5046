/*
 * Covers booster prices, levels and purchases, the way a booster's value feeds its target's
 * income, and how BoosterManager sorts, displays, saves and restores its boosters. The fixture
 * gives each test a new world and manager, and FakeTarget takes the place of the boosted item. The
 * usual order of calls is Wakeup, then Load where a save is involved, then Begin. Begin joins
 * boosters that are already owned to their target's evaluator and lets locked ones listen for the
 * target's changes. Unlock and UpgradeOrUnlock then raise the level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/AspectBooster.h"
#include "economy/items/Booster.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/Generator.h"
#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/Parameter.h"
#include "economy/settings/Settings.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/world/World.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WorldBuilder.h"

namespace {

using Vesk::SecuredDouble;
using Vesk::SecuredInt;

// A booster target whose two multiplier evaluators are distinct and whose availability and
// change notice the test controls.
class FakeTarget : public Engine::Asset, public IBoosterTarget {
public:
    std::shared_ptr<Vesk::AbstractEvaluator> MultiplierProduct() const override { return product; }
    std::shared_ptr<Vesk::AbstractEvaluator> MultiplierSum() const override { return sum; }
    std::string Description() const override { return "fake"; }
    SecuredDouble InitialCost() const override { return initialCost; }
    bool Available() const override { return available; }
    void AddOnChanged(ChangedEvent::Handler handler) override { changed.Add(std::move(handler)); }
    void RemoveOnChanged(const ChangedEvent::Handler& handler) override { changed.Remove(handler); }
    Engine::MediaRef Icon() const override { return Engine::MediaRef(); }
    Engine::MediaRef ParentIcon() const override { return Engine::MediaRef(); }

    // Two separate evaluators, so a test can tell which one a booster has joined.
    std::shared_ptr<Vesk::ProductEvaluator> product = std::make_shared<Vesk::ProductEvaluator>("product");
    std::shared_ptr<Vesk::SumEvaluator> sum = std::make_shared<Vesk::SumEvaluator>("sum");
    // With an initial cost of 1 a gold booster's first level costs 20, the figure many tests below
    // rely on.
    SecuredDouble initialCost = SecuredDouble(1.0);
    bool available = true;
    // Its handler count shows whether a booster is currently subscribed.
    ChangedEvent changed;
};

// Compares the nodes themselves, so a different parameter that happens to have the same value does
// not count as an input.
bool HasInput(const Vesk::AbstractEvaluator& evaluator, const Vesk::ParameterPtr& node) {
    for (const auto& input : evaluator.Parameters()) {
        if (input == node) return true;
    }
    return false;
}

class BoosterTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Rebuild();
    }
    // A new world with a new, empty booster manager.
    void Rebuild() {
        // The new builder is complete before the assignment destroys the old one. Pointers
        // obtained from the old world, boosters included, must not be used after this line.
        built = std::make_unique<TestSupport::WorldBuilder>("booster-world.dat");
        world = &built->World();
        manager = &built->Boosters();
        manager->SetWorld(Engine::Ref<Vesk::World>(world));
    }
    void TearDown() override {
        // The boosters go before their targets, because a booster removes its handler from the
        // target when it is destroyed and the target must still exist then.
        built.reset();
        targets.clear();
        EngineFixture::TearDown();
    }

    FakeTarget* AddTarget(bool available = true) {
        // Targets are held by pointer, so the addresses given to boosters stay valid when the
        // vector grows.
        targets.push_back(std::make_unique<FakeTarget>());
        targets.back()->available = available;
        return targets.back().get();
    }

    Booster* AddBooster(Engine::Asset* target, const std::string& id, int maxLevel = 10) {
        return &built->AddBooster(target, id, maxLevel);
    }
    AspectBooster* AddAspectBooster(Engine::Asset* target, const std::string& id) {
        return &built->AddAspectBooster(target, id);
    }

    std::unique_ptr<TestSupport::WorldBuilder> built;
    Vesk::World* world = nullptr;
    BoosterManager* manager = nullptr;
    std::vector<std::unique_ptr<FakeTarget>> targets;
};

TEST_F(BoosterTest, GoldCostGrowsGeometricallyFromTheTargetsInitialCost) {
    Aspect aspect;
    Generator generator;
    generator.c0 = SecuredDouble(50.0);
    struct Case {
        Engine::Asset* target;
        int level;
        double cost;
    };
    // The price is twenty times the target's initial cost, doubled for each level already reached.
    // The generator costs 50, so it starts at 50 * 20 = 1000 and reaches 4000 at level 2. Without
    // a target the initial cost counts as 1: 20 at level 0 and 20 * 32 = 640 at level 5.
    const Case cases[] = {
        {&aspect, 0, 20000.0},    {&aspect, 3, 160000.0}, {&generator, 0, 1000.0},
        {&generator, 2, 4000.0}, {nullptr, 0, 20.0},      {nullptr, 5, 640.0},
    };
    for (const Case& c : cases) {
        Booster booster;
        booster.target = Engine::Ref<Engine::Asset>(c.target);
        booster.Wakeup();
        booster.SetCurrentLevel(c.level);
        EXPECT_DOUBLE_EQ(booster.Price().Value(), c.cost) << "level " << c.level;
    }
}

TEST_F(BoosterTest, CostReducerWaivesItsFractionOfThePrice) {
    Aspect aspect;
    Booster booster;
    booster.target = Engine::Ref<Engine::Asset>(&aspect);
    booster.SetCostReduceParameter(std::make_shared<Vesk::Parameter>("VideoCostReducer", 0.5));
    booster.SetCurrentLevel(3);
    // At level 3 the full price is 160000, and half of it is waived. UnlockCost stays the price of
    // the first level whatever the current one is: 20000, halved to 10000.
    EXPECT_DOUBLE_EQ(booster.Price().Value(), 80000.0);
    EXPECT_DOUBLE_EQ(booster.UnlockCost().Value(), 10000.0);
}

TEST_F(BoosterTest, DiamondBoosterCostIsLinear) {
    AspectBooster booster;
    // Five diamonds times the level being bought: at level 7 the next is the eighth, so 40.
    const std::pair<int, double> cases[] = {{0, 5.0}, {1, 10.0}, {7, 40.0}};
    for (const auto& [level, cost] : cases) {
        booster.SetCurrentLevel(level);
        EXPECT_DOUBLE_EQ(booster.Price().Value(), cost) << "level " << level;
    }
    EXPECT_FALSE(booster.VideoRequired());
}

TEST_F(BoosterTest, DiamondBoosterIsBoughtWithTheUniversesDiamonds) {
    FakeTarget* target = AddTarget();
    AspectBooster* booster = AddAspectBooster(target, "a1");
    manager->Wakeup();
    booster->SetCurrentLevel(2);  // 15 diamonds
    // One diamond short is refused and the exact amount is enough, so the comparison includes
    // equality.
    Vesk::Settings::UniversalSettings().SetDiamond(SecuredDouble(14.0));
    EXPECT_FALSE(booster->CanBuyNextUpgrade());
    Vesk::Settings::UniversalSettings().SetDiamond(SecuredDouble(15.0));
    EXPECT_TRUE(booster->CanBuyNextUpgrade());
    // The diamonds still suffice here, so the refusal comes from the target alone.
    target->available = false;
    EXPECT_FALSE(booster->CanBuyNextUpgrade());
}

TEST_F(BoosterTest, LastLevelNeedsAVideoAndIsGrantedWithoutGold) {
    FakeTarget* target = AddTarget();
    Booster* booster = AddBooster(target, "b1", 5);
    manager->Wakeup();
    // Far more gold than any level costs, so a refusal below cannot be due to the price.
    world->SetGold(SecuredDouble(1e12));

    booster->SetCurrentLevel(3);
    EXPECT_FALSE(booster->VideoRequired());
    EXPECT_TRUE(booster->CanBuyNextUpgrade());

    // One level below the maximum of 5. The last step is offered for a video and not for gold, so
    // CanBuyNextUpgrade says no despite the full purse.
    booster->SetCurrentLevel(4);
    EXPECT_TRUE(booster->VideoRequired());
    EXPECT_FALSE(booster->CanBuyNextUpgrade());
    // UpgradeOrUnlock itself still grants the level and takes no gold. The regular price here
    // would be 20 * 16 = 320, a difference that would show in the balance.
    booster->UpgradeOrUnlock();
    EXPECT_EQ(booster->CurrentLevel(), 5);
    EXPECT_TRUE(booster->MaxUpgraded());
    EXPECT_DOUBLE_EQ(world->Gold().Value(), 1e12);
    // At the maximum there is no next level, so neither the video nor a purchase is offered.
    EXPECT_FALSE(booster->VideoRequired());
    EXPECT_FALSE(booster->CanBuyNextUpgrade());
}

TEST_F(BoosterTest, GoldBoosterNeedsTheWorldsGoldAndAnAvailableTarget) {
    FakeTarget* target = AddTarget();
    Booster* booster = AddBooster(target, "b1");
    manager->Wakeup();  // level 0 costs 20
    world->SetGold(SecuredDouble(19.0));
    EXPECT_FALSE(booster->CanBuyNextUpgrade());
    world->SetGold(SecuredDouble(20.0));
    EXPECT_TRUE(booster->CanBuyNextUpgrade());
    target->available = false;
    EXPECT_FALSE(booster->CanBuyNextUpgrade());

    Booster orphan;  // no manager, so no world to pay from
    // The target is available, so the refusal is due to the absent manager.
    orphan.target = Engine::Ref<Engine::Asset>(AddTarget());
    EXPECT_FALSE(orphan.CanBuyNextUpgrade());
}

TEST_F(BoosterTest, UnlockJoinsTheChosenEvaluatorOnceAndReturnsTheFirstPrice) {
    // Runs once for each kind of joining, with a fresh target so that both evaluators start empty.
    for (bool multiple : {true, false}) {
        FakeTarget* target = AddTarget();
        Booster* booster = AddBooster(target, multiple ? "m" : "s");
        booster->multiple = multiple;
        booster->Wakeup();
        booster->Begin();
        const auto& joined = multiple ? static_cast<Vesk::AbstractEvaluator&>(*target->product)
                                      : static_cast<Vesk::AbstractEvaluator&>(*target->sum);
        const auto& other = multiple ? static_cast<Vesk::AbstractEvaluator&>(*target->sum)
                                     : static_cast<Vesk::AbstractEvaluator&>(*target->product);
        // At level 0 Begin adds nothing to the evaluator; joining waits for the unlock.
        EXPECT_TRUE(joined.Parameters().empty());

        EXPECT_DOUBLE_EQ(booster->Unlock().Value(), 20.0);
        EXPECT_EQ(booster->CurrentLevel(), 1);
        EXPECT_TRUE(HasInput(joined, booster->ValueParameter()));
        EXPECT_TRUE(other.Parameters().empty());
        // The value is 1 plus 0.05 for each level, so 1.05 after the unlock and 1.15 at level 3.
        EXPECT_DOUBLE_EQ(booster->ValueParameter()->Value().Value(), 1.05);

        booster->UpgradeOrUnlock();
        booster->UpgradeOrUnlock();
        EXPECT_EQ(booster->CurrentLevel(), 3);
        // Upgrades change the value of the node that has already joined. Adding it again would
        // count the bonus twice.
        EXPECT_EQ(joined.Parameters().size(), 1u);
        EXPECT_DOUBLE_EQ(booster->ValueParameter()->Value().Value(), 1.15);
        // The percentage is the part above 1: (1.15 - 1) * 100 = 15, compared with a tolerance
        // because 1.15 has no exact binary form.
        EXPECT_NEAR(booster->PercentIncome().Value(), 15.0, 1e-9);
    }
}

TEST_F(BoosterTest, UnlockOfAnOwnedBoosterReturnsZeroAndChangesNothing) {
    FakeTarget* target = AddTarget();
    Booster* booster = AddBooster(target, "b1");
    booster->Wakeup();
    // The level is set before Begin, so Begin treats the booster as owned and joins it to the sum.
    booster->SetCurrentLevel(2);
    booster->Begin();
    int events = 0;
    // Added after the setup, so only events raised by the Unlock call are counted.
    booster->OnChanged.Add(this, "count", [&events](Vesk::Upgradable&) { ++events; });
    EXPECT_DOUBLE_EQ(booster->Unlock().Value(), 0.0);
    EXPECT_EQ(booster->CurrentLevel(), 2);
    EXPECT_EQ(events, 0);
    // Still the single input from Begin; the refused unlock did not join a second time.
    EXPECT_EQ(target->sum->Parameters().size(), 1u);
}

TEST_F(BoosterTest, BoostersOfAnAspectAddTheirPercentagesAndThoseOfAGeneratorMultiply) {
    Aspect aspect;
    Generator generator;
    // Declared after the two targets, so the boosters are destroyed first, while the targets they
    // refer to still exist.
    std::vector<std::unique_ptr<Booster>> owned;
    for (Engine::Asset* target : {static_cast<Engine::Asset*>(&aspect), static_cast<Engine::Asset*>(&generator)}) {
        for (int level : {1, 2}) {
            owned.push_back(std::make_unique<Booster>());
            owned.back()->target = Engine::Ref<Engine::Asset>(target);
            owned.back()->Wakeup();
            owned.back()->SetCurrentLevel(level);
            owned.back()->Begin();
        }
    }
    // Levels 1 and 2 bring 5 and 10 percent. On the aspect they add up to 1 + 0.05 + 0.10 = 1.15,
    // on the generator they multiply to 1.05 * 1.10 = 1.155.
    EXPECT_NEAR(aspect.IncomeMultiplier()->Value().Value(), 1.15, 1e-12);
    EXPECT_NEAR(generator.Parameters().IncomeMultiplier()->Value().Value(), 1.05 * 1.10, 1e-12);
}

TEST_F(BoosterTest, ALockedTargetsChangesReachTheBoosterUntilItIsUnlocked) {
    FakeTarget* target = AddTarget(false);
    Booster* booster = AddBooster(target, "b1");
    booster->Wakeup();
    // Begin subscribes a booster that is not yet owned to its target, so that listeners of the
    // booster hear when the target changes, for example when it becomes available.
    booster->Begin();
    int events = 0;
    booster->OnChanged.Add(this, "count", [&events](Vesk::Upgradable&) { ++events; });
    target->changed.Invoke(target);
    EXPECT_EQ(events, 1);

    booster->Unlock();  // raises its own OnChanged once
    events = 0;
    target->changed.Invoke(target);
    EXPECT_EQ(events, 0);
    // Unlocking ends the subscription, so the target no longer holds a handler for this booster.
    EXPECT_EQ(target->changed.Count(), 0u);
}

TEST_F(BoosterTest, ABoosterStopsListeningWhenDestroyed) {
    FakeTarget* target = AddTarget(false);
    {
        // The inner scope lets the booster die before its target. Its handler must go with it, or
        // the next change of the target would call a destroyed object.
        Booster booster;
        booster.target = Engine::Ref<Engine::Asset>(target);
        booster.Wakeup();
        booster.Begin();
        EXPECT_EQ(target->changed.Count(), 1u);
    }
    EXPECT_EQ(target->changed.Count(), 0u);
}

TEST_F(BoosterTest, ATargetThatIsNoBoosterTargetCannotActivate) {
    Booster notATarget;
    Booster booster;
    // A Booster is an asset and can be assigned here, but it does not implement IBoosterTarget.
    // Target() is then null, and Unlock throws instead of raising the level with nothing to act
    // on.
    booster.target = Engine::Ref<Engine::Asset>(&notATarget);
    booster.Wakeup();
    EXPECT_EQ(booster.Target(), nullptr);
    EXPECT_FALSE(booster.Available());
    EXPECT_THROW(booster.Unlock(), std::logic_error);
}

TEST_F(BoosterTest, WakeupSortsByTheSecondLevelsCostStablyAndIndexesByListPosition) {
    FakeTarget* cheap = AddTarget();
    FakeTarget* dear = AddTarget();
    // Ten times the initial cost makes the second level of b0 cost 400 against 40 for b1 and b2.
    dear->initialCost = SecuredDouble(10.0);
    Booster* b0 = AddBooster(dear, "b0");
    Booster* b1 = AddBooster(cheap, "b1");
    Booster* b2 = AddBooster(cheap, "b2");
    Booster* b3 = AddBooster(cheap, "b3");
    b3->c1 = SecuredDouble(1.5);
    AspectBooster* a0 = AddAspectBooster(cheap, "a0");
    manager->Wakeup();

    std::vector<Booster*> sorted;
    for (const auto& b : manager->SortedBoosters()) sorted.push_back(b.Get());
    // b1 and b2 cost the same and must keep the order in which they were added, which only a
    // stable sort ensures.
    EXPECT_EQ(sorted, (std::vector<Booster*>{b3, b1, b2, b0}));
    // The index is the place in the manager's own list and not in the sorted one: b0 is sorted
    // last but keeps 0. Aspect boosters are numbered separately, so a0 is 0 as well.
    EXPECT_EQ(b0->Index(), 0);
    EXPECT_EQ(b3->Index(), 3);
    EXPECT_EQ(a0->Index(), 0);
    EXPECT_EQ(b2->Manager().Get(), manager);
    EXPECT_EQ(a0->Manager().Get(), manager);
}

TEST_F(BoosterTest, DisplayListShowsTheBuyableBoostersAndOneOrTwoLockedOnes) {
    // 'A' available, 'M' available but maxed, 'U' target unavailable.
    struct Case {
        std::string pattern;
        // Positions within the pattern, in the order in which they should be displayed.
        std::vector<int> shown;
    };
    // Buyable boosters come first in list order, and maxed ones are left out. If at least one is
    // buyable, a single locked booster follows: UAMUA gives 1 and 4, then 0. If none is, up to two
    // locked ones are shown, so MMUUU gives 2 and 3.
    const Case cases[] = {
        {"AAAUUU", {0, 1, 2, 3}},
        {"UUU", {0, 1}},
        {"U", {0}},
        {"UAMUA", {1, 4, 0}},
        {"MMUUU", {2, 3}},
        {"AA", {0, 1}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Rebuild();
        // The old targets are dropped only after Rebuild has destroyed the boosters that refer to
        // them.
        targets.clear();
        std::vector<Booster*> made;
        for (char kind : c.pattern) {
            Booster* b = AddBooster(AddTarget(kind != 'U'), std::to_string(made.size()), 5);
            // The boosters of this test end at level 5, so this one counts as maxed while its
            // target stays available.
            if (kind == 'M') b->SetCurrentLevel(5);
            made.push_back(b);
        }
        std::vector<Booster*> expected;
        for (int i : c.shown) expected.push_back(made[static_cast<std::size_t>(i)]);
        std::vector<Booster*> shown;
        for (const auto& b : manager->DisplayBoosters()) shown.push_back(b.Get());
        EXPECT_EQ(shown, expected) << c.pattern;
        EXPECT_TRUE(manager->DisplayAspectBoosters().empty());
    }
}

TEST_F(BoosterTest, MetaListsBoostersThenAspectBoosters) {
    FakeTarget* target = AddTarget();
    // Added first on purpose: its key must still come after those of the gold boosters.
    AddAspectBooster(target, "a0");
    AddBooster(target, "b0");
    AddBooster(target, "b1");
    std::vector<std::string> keys;
    for (const auto& [key, object] : manager->Meta()) {
        keys.push_back(key);
        EXPECT_TRUE(object);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"b0", "b1", "a0"}));
}

TEST_F(BoosterTest, TabIsAlwaysUnlockedAndItsNoticeFollowsTheWorldsGold) {
    // The manager has no boosters at this point, so the tab's unlocked state does not depend on
    // having something to sell.
    EXPECT_TRUE(manager->IsTargetUnlocked());
    EXPECT_FALSE(manager->ShouldTargetBeNotified());
    int calls = 0;
    ITabPointerTarget::Callback cb(this, "tab", [&calls] { ++calls; });
    manager->AddTargetNotifyListener(cb);
    world->SetGold(SecuredDouble(5.0));
    EXPECT_EQ(calls, 1);
    // The callback is kept in a variable so that the same one can be passed for removal; the count
    // must then stay at 1 when the gold changes again.
    manager->RemoveTargetNotifyListener(cb);
    world->SetGold(SecuredDouble(6.0));
    EXPECT_EQ(calls, 1);
}

TEST_F(BoosterTest, LevelsSurviveASaveAndReloadAndOwnedBoostersJoinAtBegin) {
    const std::string path = Documents().Path().string() + "/boosters.dat";
    FakeTarget* target = AddTarget();
    AspectBooster* a0 = AddAspectBooster(target, "a0");
    a0->SetCurrentLevel(0);
    AddBooster(target, "b0");
    Booster* b1 = AddBooster(target, "b1");
    {
        // The scope closes this storage before the same path is opened again for reading.
        BinaryDataStorage file(path);
        manager->Wakeup();
        // Save takes no argument, so the manager writes to the storage it was given here. Load
        // therefore comes before Save even though there is nothing to read yet.
        manager->Load(file);
        manager->Begin();
        a0->UpgradeOrUnlock();
        b1->UpgradeOrUnlock();
        b1->UpgradeOrUnlock();
        b1->UpgradeOrUnlock();
        manager->Save();
        // The manager's Save only hands its values to the storage; this call writes them to the
        // file.
        file.Save();
    }

    BoosterManager reloaded;
    // A target with empty evaluators, so the inputs found at the end can only come from the
    // reloaded boosters.
    FakeTarget* freshTarget = AddTarget();
    // Owns the new boosters, since the manager only refers to them. Positions 0, 1 and 2 are a0,
    // b0 and b1.
    std::vector<std::unique_ptr<AbstractBooster>> fresh;
    for (const char* id : {"a0", "b0", "b1"}) {
        if (std::string(id) == "a0") {
            auto b = std::make_unique<AspectBooster>();
            reloaded.aspectBoosters.emplace_back(b.get());
            fresh.push_back(std::move(b));
        } else {
            auto b = std::make_unique<Booster>();
            reloaded.boosters.emplace_back(b.get());
            fresh.push_back(std::move(b));
        }
        // Saved levels find their booster by id, so the new objects need the same ids as the saved
        // ones.
        fresh.back()->id = id;
        fresh.back()->target = Engine::Ref<Engine::Asset>(freshTarget);
    }
    BinaryDataStorage file(path);
    reloaded.Wakeup();
    reloaded.Load(file);
    // Begin has to follow Load, because it decides from the loaded level which boosters join: a0
    // at 1 and b1 at 3 do, b0 at 0 does not.
    reloaded.Begin();
    EXPECT_EQ(fresh[0]->CurrentLevel(), 1);
    EXPECT_EQ(fresh[1]->CurrentLevel(), 0);
    EXPECT_EQ(fresh[2]->CurrentLevel(), 3);
    // The value follows from the restored level: 1 + 3 * 0.05 = 1.15.
    EXPECT_DOUBLE_EQ(fresh[2]->ValueParameter()->Value().Value(), 1.15);
    EXPECT_TRUE(HasInput(*freshTarget->sum, fresh[0]->ValueParameter()));
    EXPECT_FALSE(HasInput(*freshTarget->sum, fresh[1]->ValueParameter()));
    EXPECT_TRUE(HasInput(*freshTarget->sum, fresh[2]->ValueParameter()));
}

}  // namespace
