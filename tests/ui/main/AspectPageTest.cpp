// The aspect page and its generator rows: the offer of the next press, the purchase order, the
// far-locked rows, the requirement chips and the page's description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/world/WorldPersistentData.h"
#include "platform/tween/Tweens.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "ui/main/GeneratorView.h"
#include "ui/main/MainGameTabAspect.h"
#include "ui/main/RequirementView.h"

namespace MainScreenTests {
namespace {

using TT = MainGameTabs::TabType;

// SetUp prepares the generators and the tooltip hook, and Start builds the screen from them. The
// generators have to be there first, because the page makes its rows from them when the game
// starts. The resulting Health rows are two from the fixture, then flat, then the four of chain.
class AspectPageTest : public MainScreenFixture {
protected:
    void SetUp() override {
        MainScreenFixture::SetUp();
        // Health: the fixture's two, a flat-priced one, then a chain each needing the one before
        // (the fourth needs the Career generator instead, another tab's requirement).
        flat = &builders[0]->AddGenerator(AspectType::Health, "00000000-0000-4000-8000-000000000601", {10, 0, 0, 1});
        Generator* previous = flat;
        for (int i = 0; i < 4; ++i) {
            Generator& g = builders[0]->AddGenerator(AspectType::Health, "00000000-0000-4000-8000-00000000070" + std::to_string(i),
                                                     {1000, 100, 0, 10});
            g.availableConditions.type = AvailableConditions::Type::Generators;
            // The second link, chain[1], is the one that waits for the Career generator. chain[0]
            // needs flat, chain[2] needs chain[1] and chain[3] needs chain[2], each at level 1.
            g.availableConditions.generators = {{Engine::Ref<Generator>(i == 1 ? careerGenerator : previous), 1}};
            chain.push_back(&g);
            previous = &g;
        }
        // The hook is static and shared by all requirement chips. Here it records the texts
        // instead of showing them, so a test can count the tooltips.
        RequirementView::showTooltip = [this](const std::string& text, const Engine::Vector3&) { tooltips.push_back(text); };
    }
    void TearDown() override {
        // The lambda holds this fixture's address, so the hook must be cleared before the fixture
        // goes away.
        RequirementView::showTooltip = nullptr;
        MainScreenFixture::TearDown();
    }

    // The templates must be complete and assigned to the panel before StartGame, which creates the
    // pages from them. The Health room is selected last, so the page is on show when a test
    // begins.
    void Start() {
        BuildPanel();
        auto* page = MakePageTemplate<MainGameTabAspect>("Aspect Page");
        Engine::SceneObject* row = UIObject("Row", pageTemplates, {0, 1}, {1, 1});
        RectOf(row)->SetSizeDelta({0.0f, 100.0f});
        auto* view = row->AddComponent<GeneratorView>();
        view->requirementsParent = UIObject("Requirements", row, {0, 0}, {1, 1})->transform();
        view->animatedTransforms = {UIObject("Icon", row, {0, 0}, {0, 1})->transform()};
        Engine::SceneObject* chip = UIObject("Chip", pageTemplates, {0, 0}, {0, 0});
        view->requirementPrefab = chip->AddComponent<RequirementView>();
        page->generatorViewPrefab = view;
        panel->tabAspectPrefab = page;
        StartGame();
        health = PageOf<MainGameTabAspect>(TT::Health);
        ASSERT_NE(health, nullptr);
        rooms->SelectRoom(RoomType::Health, true);
    }

    // Searches the page's current rows at each call, since a change of world replaces them.
    // Returns null for a generator with no row on this page.
    GeneratorView* RowOf(const Generator* g) const {
        for (GeneratorView* view : health->generatorViews()) {
            if (view->Generator() == g) return view;
        }
        return nullptr;
    }
    // The setting can only be stepped to its next value, so this steps until it matches. The
    // argument must be one of the values the switch passes through, or the loop does not end.
    void SetRepeats(int repeats) {
        auto& value = W(0).PersistentData()->UpgradeRepeats();
        while (value.value() != repeats) W(0).PersistentData()->SwitchUpgradeRepeats();
    }
    void SetGold(double gold) { W(0).SetGold(Vesk::SecuredDouble(gold)); }

    Generator* flat = nullptr;
    std::vector<Generator*> chain;
    std::vector<std::string> tooltips;
    MainGameTabAspect* health = nullptr;
};

// Sets level, repeat and gold for the flat generator, whose price is 10 a level, and checks four
// results of the row: the levels a press buys, the number shown, the cost shown and whether the
// button works.
TEST_F(AspectPageTest, TheRowsOfferWhatTheGoldPaysUpToTheRepeatSetting) {
    Start();
    ASSERT_EQ(health->generatorViews().size(), 7u);
    GeneratorView* row = RowOf(flat);
    struct Case {
        const char* what;
        int level;
        int repeats;
        double gold;
        // The levels a press would really buy, which may be 0. The display field below is the
        // number the row shows, and it is 1 in both cases where nothing can be bought.
        int levels;
        int display;
        double cost;
        bool canUpgrade;
    };
    // With 375 gold at 10 a level, 37 levels are affordable out of the 100 asked for, costing 370.
    // At level 97 only three levels remain below the maximum of 100, so a repeat of 10 is cut to 3
    // and costs 30. With 5 gold the row still shows the price of one level, but at the maximum the
    // cost is 0.
    const std::vector<Case> cases = {
        {"level 0 offers one level whatever the repeat", 0, 100, 1000, 1, 1, 10, true},
        {"repeat 100, gold for 37", 1, 100, 375, 37, 37, 370, true},
        {"three below the maximum, repeat 10", 97, 10, 1000, 3, 3, 30, true},
        {"nothing affordable: one at the price, disabled", 1, 10, 5, 0, 1, 10, false},
        {"at the maximum nothing is offered", 100, 10, 1000, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        // Level and repeat are set before the gold, because the gold change is what makes the row
        // recompute from all three.
        flat->SetCurrentLevel(c.level);
        SetRepeats(c.repeats);
        SetGold(c.gold);  // a gold change makes every row recompute
        EXPECT_EQ(row->UpgradeLevels(), c.levels) << c.what;
        EXPECT_EQ(row->DisplayUpgradeLevels(), c.display) << c.what;
        EXPECT_DOUBLE_EQ(row->UpgradeCost().Value(), c.cost) << c.what;
        EXPECT_EQ(row->CanUpgrade(), c.canUpgrade) << c.what;
    }
}

TEST_F(AspectPageTest, TheRepeatButtonRefreshesEveryRowAtOnce) {
    Start();
    flat->SetCurrentLevel(1);
    SetGold(1000);
    std::vector<std::int32_t> flags;
    // Subscribed after the level and gold are set, so what is recorded comes from the button press
    // alone.
    RowOf(flat)->AddOnDataChangedEvent(DataChangedHandler(this, "row", [&](IDataProvider*, std::int32_t f, const Engine::Any&) {
        flags.push_back(f);
    }));
    panel->OnUpgradeRepeatsPressed();
    // The press steps the repeat setting to 10, and 1000 gold covers ten levels at 10 each.
    EXPECT_EQ(RowOf(flat)->UpgradeLevels(), 10);
    EXPECT_EQ(flags, std::vector<std::int32_t>{2});
}

TEST_F(AspectPageTest, APressBuysTheLevelsFirstThenSpendsExactlyTheirCost) {
    Start();
    flat->SetCurrentLevel(1);
    SetRepeats(100);
    SetGold(375);
    std::vector<std::string> order;
    // Both listeners write down the gold at the moment they run, so the entries show the order of
    // the two steps and the balance at each.
    flat->OnUpgraded.Add(this, "upgraded", [&](Vesk::Upgradable&) { order.push_back("upgrade " + std::to_string(W(0).Gold().Value())); });
    W(0).OnGoldChanged.Add(this, "gold", [&] { order.push_back("spend " + std::to_string(W(0).Gold().Value())); });
    RowOf(flat)->OnUpgradePressed();
    ASSERT_EQ(order.size(), 2u);
    // rfind with position 0 matches only at the start of the text, which makes it a prefix test.
    // std::to_string adds six decimals, and the prefix leaves them out of the comparison. The
    // level is announced while all 375 gold is still there; 370 is then taken and 5 is left.
    EXPECT_EQ(order[0].rfind("upgrade 375", 0), 0u);
    EXPECT_EQ(order[1].rfind("spend 5", 0), 0u);
    // From level 1, the 37 levels paid for lead to 38, in a single upgrade notice.
    EXPECT_EQ(flat->CurrentLevel(), 38);
    EXPECT_EQ(RowOf(flat)->UpgradeLevels(), 0) << "5 gold pays nothing more";
    RowOf(flat)->OnUpgradePressed();
    EXPECT_EQ(flat->CurrentLevel(), 38);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 5.0) << "a disabled row spends nothing";
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "OnGeneratorUpgraded"));
}

TEST_F(AspectPageTest, TheFirstTwoLockedRowsAfterTheLastUnlockedAreNotFarLocked) {
    Start();
    // Unlocked: the fixture's two and the flat one (rows 0..2); the chain is rows 3..6.
    G(0).SetCurrentLevel(1);
    secondHealth->SetCurrentLevel(1);
    SetGold(0);
    flat->CummulatedUpgrade(1);  // announces the new unlock
    std::vector<bool> far;
    for (Generator* g : chain) far.push_back(RowOf(g)->IsFarLocked());
    // The last unlocked row is row 2. The two after it, chain[0] and chain[1], stay near; chain[2]
    // and chain[3] are far.
    EXPECT_EQ(far, (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(chain[0]->IsAvailable().value()) << "its condition, the flat one at level 1, is met";
    EXPECT_FALSE(RowOf(chain[0])->IsLocked());
    EXPECT_TRUE(RowOf(chain[1])->IsLocked()) << "waits for the Career generator";
    EXPECT_FALSE(RowOf(chain[2])->IsLocked()) << "a far-locked row hides its requirements";
}

TEST_F(AspectPageTest, ChipsOfAnotherTabShowTheTooltipAndChipsOfThisTabScroll) {
    Start();
    // Passing true includes inactive children, so chips are found even when their row hides them.
    auto chips = [](GeneratorView* row) { return row->requirementsParent->sceneObject()->GetComponentsInChildren<RequirementView>(true); };
    ASSERT_EQ(chips(RowOf(chain[1])).size(), 1u);
    RequirementView* other = chips(RowOf(chain[1]))[0];
    RequirementView* same = chips(RowOf(chain[0]))[0];
    EXPECT_TRUE(other->DifferentTab);
    EXPECT_FALSE(same->DifferentTab);
    // The chip asks for flat at level 1, and flat is still at level 0.
    EXPECT_FALSE(same->IsMet());

    other->OnPressed();
    EXPECT_EQ(tooltips.size(), 1u);
    // The scroll shows as a tween on the page's scroll content, so the absence of one proves that
    // the other tab's chip leaves this page where it is.
    EXPECT_FALSE(Engine::Tween::Tweens::IsTweeningTarget(health->scrollRect->content()));

    same->OnPressed();
    EXPECT_EQ(tooltips.size(), 1u) << "no tooltip for this tab's requirement";
    EXPECT_TRUE(Engine::Tween::Tweens::IsTweeningTarget(health->scrollRect->content()));

    flat->SetCurrentLevel(0);
    // A real upgrade from 0 to 1 raises the notice the chip listens for; the level is first put at
    // 0 so that this step is the one that meets the condition.
    flat->Upgrade();
    EXPECT_TRUE(same->IsMet()) << "the chip follows its condition";
}

TEST_F(AspectPageTest, AWorldChangeRebuildsTheRowsAndTheDescriptionFollowsUnlocks) {
    Start();
    EXPECT_EQ(health->generatorViews().size(), 7u);
    int descChanges = 0;
    health->onDescChanged.Add(this, "desc", [&] { ++descChanges; });
    SetGold(1000);
    // Buying the first level unlocks the generator, and the page announces a changed description
    // once. The gold change just before it announces none.
    RowOf(&G(0))->OnUpgradePressed();
    EXPECT_EQ(descChanges, 1);
    controller->SwitchWorld(&W(1));
    EXPECT_EQ(health->Aspect(), worlds[1].health);
    EXPECT_EQ(health->generatorViews().size(), 1u);
    // Counting the children of the content as well shows that the old world's seven row objects
    // are gone from it, and not merely dropped from the list.
    EXPECT_EQ(health->scrollContent()->childCount(), 1);
}

}  // namespace
}  // namespace MainScreenTests
