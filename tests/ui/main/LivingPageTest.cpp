// The living page: rows per item shown for the active environment, purchases in gold or
// diamonds, group selection, the currency marks, the unlock cards and the switch.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "ui/main/LivingViews.h"
#include "ui/main/MainGameTabLiving.h"
#include "ui/main/RequirementView.h"

namespace MainScreenTests {
namespace {

using TT = MainGameTabs::TabType;

// Runs the living page inside a started game and checks what it shows against the world's money,
// item levels and room locks. The fixture builds three rooms and seven items into the first world
// before start-up, and Start() then swaps the real page into the panel and boots the game. After
// that a test sets balances, presses a row, a card or the switch, and reads the result from both
// the view and the economy. The row, card and mark helpers read the page, so they work only after
// Start().
class LivingPageTest : public MainScreenFixture {
protected:
    void SetUp() override {
        MainScreenFixture::SetUp();
        LivingLife& life = builders[0]->Living();
        home = AddEnv(life, "home", 0);
        villa = AddEnv(life, "villa", 500);
        penthouse = AddEnv(life, "penthouse", 5000);
        sofaA = AddItem(home, "sofa-a", 50, LivingItemGroup::Sofa);
        sofaB = AddItem(home, "sofa-b", 80, LivingItemGroup::Sofa);
        gemLamp = AddItem(home, "gem-lamp", 0, LivingItemGroup::None, 5);
        gemRug = AddItem(home, "gem-rug", 0, LivingItemGroup::Table, 8);
        table = AddItem(home, "table", 300, LivingItemGroup::Chairs);
        villaSofa = AddItem(villa, "villa-sofa", 30, LivingItemGroup::Sofa);
        penthouseSofa = AddItem(penthouse, "penthouse-sofa", 20, LivingItemGroup::Sofa);
    }
    // The base tears down first, while the items and rooms still exist, because the life and the
    // page hold pointers to objects that these two vectors own.
    void TearDown() override {
        MainScreenFixture::TearDown();
        items.clear();
        envs.clear();
    }

    // The fixture keeps ownership and the life receives the bare pointer. The size is read after
    // the push, so the first room's guid ends in 000000000910. The last group keeps its twelve
    // digits for up to nine rooms.
    LivingEnv* AddEnv(LivingLife& life, const std::string& name, double cost) {
        envs.push_back(std::make_unique<LivingEnv>());
        LivingEnv* env = envs.back().get();
        env->guid = "00000000-0000-4000-8000-0000000009" + std::to_string(envs.size()) + "0";
        env->unlockCost = Vesk::SecuredDouble(cost);
        env->SetName(name);
        life.livingEnvs.emplace_back(env);
        return env;
    }
    // An item is priced in one currency here: gem items pass 0 gold, gold items leave gems at 0.
    // With a maximum level of 1, a single purchase completes it. Counting from 10 keeps the id
    // suffix at two digits, so the first item ends in 000000001011.
    LivingItem* AddItem(LivingEnv* env, const std::string& name, double gold, LivingItemGroup group, double gems = 0) {
        items.push_back(std::make_unique<LivingItem>());
        LivingItem* item = items.back().get();
        item->id = "00000000-0000-4000-8000-0000000010" + std::to_string(10 + items.size());
        item->c0 = Vesk::SecuredDouble(gold);
        item->c1 = Vesk::SecuredDouble(1.0);
        item->gemCost = Vesk::SecuredDouble(gems);
        item->maxLevel = Vesk::SecuredInt(1);
        item->itemGroup = group;
        item->SetName(name);
        env->items.emplace_back(item);
        return item;
    }

    // The order matters: BuildPanel() points every page prefab at the recording page,
    // MakePageTemplate() creates the holder that the row, card and chip prefabs go under, and
    // StartGame() makes the pages from whatever prefabs are set by then.
    void Start() {
        BuildPanel();
        auto* page = MakePageTemplate<MainGameTabLiving>("Living Page");
        Engine::SceneObject* row = UIObject("Item Row", pageTemplates, {0, 1}, {1, 1});
        page->livingItemViewPrefab = row->AddComponent<LivingItemView>();
        Engine::SceneObject* card = UIObject("Env Card", pageTemplates, {0, 1}, {1, 1});
        auto* cardView = card->AddComponent<LivingEnvView>();
        cardView->requirementsParent = UIObject("Requirements", card, {0, 0}, {1, 1})->transform();
        cardView->requirementPrefab = UIObject("Chip", pageTemplates, {0, 0}, {0, 0})->AddComponent<RequirementView>();
        page->livingEnvViewPrefab = cardView;
        // Replaces the recording page that BuildPanel() put here, so it must come after that call
        // and before StartGame().
        panel->tabLivingPrefab = page;
        StartGame();
        living = PageOf<MainGameTabLiving>(TT::Living);
        ASSERT_NE(living, nullptr);
        ASSERT_TRUE(living->isShowing);
        life = W(0).LivingLife();
        // Gives every test the same starting room, home, whatever start-up left active.
        life->SwitchEnv(home);
        switcher = MakeObjectWith<LivingEnvSwitcher>("Switch");
    }

    // Returns null for an item without a row. The tests dereference the result directly, so pass
    // only items that SetUp() added.
    LivingItemView* RowOf(const LivingItem* item) const {
        for (LivingItemView* view : living->livingItemViews()) {
            if (view->Item() == item) return view;
        }
        return nullptr;
    }
    // Searches the hierarchy afresh on each call, so a card removed by an unlock is missing from
    // the next result. Fetch again after an unlock instead of keeping an old list.
    std::vector<LivingEnvView*> Cards() const {
        return living->scrollContent()->sceneObject()->GetComponentsInChildren<LivingEnvView>(true);
    }
    // Collects names into a set, so comparisons don't depend on row order. Item names must stay
    // distinct, or two marked rows would count as one.
    std::set<std::string> Marked() const {
        std::set<std::string> marked;
        for (LivingItemView* view : living->livingItemViews()) {
            if (view->ShowMoreCurrency()) marked.insert(view->Item()->name());
        }
        return marked;
    }
    // Overwrites both balances instead of adding to them, so a case doesn't inherit money from the
    // one before.
    void SetMoney(double gold, double diamonds) {
        W(0).SetDiamond(Vesk::SecuredDouble(diamonds));
        W(0).SetGold(Vesk::SecuredDouble(gold));
    }

    // These vectors are the owners; the pointers below only look into them and go stale once
    // TearDown() clears them.
    std::vector<std::unique_ptr<LivingEnv>> envs;
    std::vector<std::unique_ptr<LivingItem>> items;
    LivingEnv* home = nullptr;
    LivingEnv* villa = nullptr;
    LivingEnv* penthouse = nullptr;
    LivingItem* sofaA = nullptr;
    LivingItem* sofaB = nullptr;
    LivingItem* gemLamp = nullptr;
    LivingItem* gemRug = nullptr;
    LivingItem* table = nullptr;
    LivingItem* villaSofa = nullptr;
    LivingItem* penthouseSofa = nullptr;
    MainGameTabLiving* living = nullptr;
    LivingLife* life = nullptr;
    LivingEnvSwitcher* switcher = nullptr;
};

TEST_F(LivingPageTest, RowsFollowTheActiveEnvironmentAndCardsComeLast) {
    Start();
    // Five items in home and one each in villa and penthouse: rows exist for inactive rooms too
    // and are merely hidden.
    ASSERT_EQ(living->livingItemViews().size(), 7u);
    EXPECT_TRUE(RowOf(sofaA)->sceneObject()->activeSelf());
    EXPECT_FALSE(RowOf(villaSofa)->sceneObject()->activeSelf());
    EXPECT_EQ(RowOf(villaSofa)->ScaleBasedOnSelectedEnv().y, 0.0f);
    // Home costs 0 and gets no card, which leaves villa and penthouse, in the order they were
    // added.
    ASSERT_EQ(Cards().size(), 2u);
    EXPECT_EQ(Cards()[0]->Env(), villa);
    const int lastRow = RowOf(penthouseSofa)->transform()->GetSiblingIndex();
    EXPECT_GT(Cards()[0]->transform()->GetSiblingIndex(), lastRow);
    // sofaA shares its group with sofaB in the same room, so there is a choice to show. The table
    // is the only item of its group.
    EXPECT_TRUE(RowOf(sofaA)->ShowSelectIndicator());
    EXPECT_FALSE(RowOf(table)->ShowSelectIndicator());
}

TEST_F(LivingPageTest, BuyingOrSelectingOneItemOfAGroupDeselectsTheOther) {
    Start();
    SetMoney(1000, 0);
    RowOf(sofaA)->OnUpgradePressed();
    EXPECT_TRUE(sofaA->IsSelected());
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 950.0);
    RowOf(sofaB)->OnUpgradePressed();
    EXPECT_TRUE(sofaB->IsSelected());
    EXPECT_FALSE(sofaA->IsSelected());
    // An owned item that lost its selection can be selected again, so the next press goes through
    // the select button and not a purchase.
    EXPECT_TRUE(RowOf(sofaA)->IsSelectable());
    RowOf(sofaA)->OnSelectPressed();
    EXPECT_TRUE(sofaA->IsSelected());
    EXPECT_FALSE(sofaB->IsSelected());
}

TEST_F(LivingPageTest, GemItemsSpendOnlyDiamondsAndGoldItemsOnlyGold) {
    Start();
    struct Case { const char* what; LivingItem* item; double gold; double diamonds; bool bought; double goldAfter; double diamondsAfter; };
    const std::vector<Case> cases = {
        {"gem item with gold enough but no diamonds", gemLamp, 1e6, 0, false, 1e6, 0},
        {"gem item with diamonds", gemLamp, 1e6, 7, true, 1e6, 2},
        {"gold item with diamonds enough but no gold", sofaA, 0, 1e6, false, 0, 1e6},
        {"gold item with gold", sofaA, 60, 1e6, true, 10, 1e6},
    };
    for (const Case& c : cases) {
        // Two cases share each item and the maximum level is 1, so without this reset an earlier
        // purchase could decide a later case.
        c.item->SetCurrentLevel(0);
        SetMoney(c.gold, c.diamonds);
        RowOf(c.item)->OnUpgradePressed();
        // The level tells whether the purchase happened. The balances then show that only the
        // item's own currency moved: 7 - 5 leaves 2 diamonds, 60 - 50 leaves 10 gold, and the
        // other currency keeps its full amount.
        EXPECT_EQ(c.item->CurrentLevel() == 1, c.bought) << c.what;
        EXPECT_DOUBLE_EQ(W(0).Gold().Value(), c.goldAfter) << c.what;
        EXPECT_DOUBLE_EQ(W(0).Diamond().Value(), c.diamondsAfter) << c.what;
    }
}

TEST_F(LivingPageTest, TheCheapestUnaffordableItemOfEachCurrencyIsMarked) {
    Start();
    SetMoney(1000, 100);
    EXPECT_TRUE(Marked().empty()) << "everything in the active room is affordable";
    // With 60 gold, sofaA at 50 is affordable and sofaB at 80 is the cheapest beyond reach, ahead
    // of the table at 300. With 6 diamonds, the lamp at 5 is affordable and the rug at 8 is not.
    SetMoney(60, 6);
    EXPECT_EQ(Marked(), (std::set<std::string>{"sofa-b", "gem-rug"}));
    RowOf(sofaA)->OnUpgradePressed();  // 10 gold left: sofa B stays the cheapest gold item out of reach
    RowOf(gemLamp)->OnUpgradePressed();
    // The remaining 10 gold and 1 diamond no longer cover sofaA or the lamp either, but both are
    // at their maximum level and must not take over the marks.
    EXPECT_EQ(Marked(), (std::set<std::string>{"sofa-b", "gem-rug"}));
    W(0).SetGold(Vesk::SecuredDouble(0));
    // Sets the flag directly, so the room opens without a payment that would disturb the balances
    // under test.
    villa->IsUnlocked().SetValue(true);
    life->SwitchEnv(villa);
    EXPECT_EQ(Marked(), (std::set<std::string>{"villa-sofa"})) << "the marks follow the new room";
    EXPECT_TRUE(RowOf(villaSofa)->sceneObject()->activeSelf());
    EXPECT_FALSE(RowOf(sofaB)->sceneObject()->activeSelf());
}

TEST_F(LivingPageTest, UnlockingARoomSpendsItsCostActivatesItAndRemovesItsCard) {
    Start();
    EXPECT_FALSE(switcher->SwitchAvailable());
    W(0).SetGold(Vesk::SecuredDouble(100));
    // This pointer serves both presses, but not after the successful one, which takes the card off
    // the page.
    LivingEnvView* card = Cards()[0];
    EXPECT_FALSE(card->CanUnlock());
    card->OnUpgradePressed();
    EXPECT_FALSE(villa->IsUnlocked().value());
    W(0).SetGold(Vesk::SecuredDouble(600));
    EXPECT_TRUE(card->CanUnlock());
    card->OnUpgradePressed();
    EXPECT_TRUE(villa->IsUnlocked().value());
    // 600 - 500 leaves 100, so the cost is taken exactly once.
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 100.0);
    EXPECT_EQ(life->ActiveEnv().value().Get(), villa);
    EXPECT_EQ(Cards().size(), 1u);
    EXPECT_EQ(Cards()[0]->Env(), penthouse);
    EXPECT_TRUE(switcher->SwitchAvailable());
}

TEST_F(LivingPageTest, TheSwitchSkipsLockedRoomsAndAnItemOfALockedRoomCannotBeBought) {
    Start();
    penthouse->IsUnlocked().SetValue(true);  // home and penthouse unlocked, villa between them locked
    switcher->OnSwitchPressed();
    EXPECT_EQ(life->ActiveEnv().value().Get(), penthouse);
    switcher->OnSwitchPressed();
    EXPECT_EQ(life->ActiveEnv().value().Get(), home) << "wraps around past the locked villa";
    penthouse->IsUnlocked().SetValue(false);
    switcher->OnSwitchPressed();
    EXPECT_EQ(life->ActiveEnv().value().Get(), home) << "one unlocked room: nothing to switch to";

    W(0).SetGold(Vesk::SecuredDouble(1000));
    // The sofa costs 30 and 1000 gold is at hand, so price can't be what stops the purchase.
    RowOf(villaSofa)->OnUpgradePressed();
    EXPECT_EQ(villaSofa->CurrentLevel(), 0);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 1000.0);
}

}  // namespace
}  // namespace MainScreenTests
