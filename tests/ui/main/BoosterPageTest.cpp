// The boosters page on its recycling table and its rows: gold and diamond rows, the video level
// and the reload when a booster reaches its maximum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/items/Booster.h"
#include "tests/services/ads/AdsFixture.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "ui/main/BoosterItemView.h"
#include "ui/main/MainGameTabBoosters.h"
#include "ui/main/TableView.h"

namespace MainScreenTests {
namespace {

using TT = MainGameTabs::TabType;
using Engine::Sdk::AdNetwork;
using Engine::Sdk::AdNotice;

// Boosters page over a scripted ad network. Ad notices reach the game through the main thread
// queue, so a test pushes a notice, drains the queue and then looks at the row. The advert state
// outlives a single test and is cleaned on both sides of it.
class BoosterPageTest : public MainScreenFixture {
protected:
    void SetUp() override {
        MainScreenFixture::SetUp();
        AdsTest::CleanAdvertState();
        auto* services = MakeObject("Services");
        // The executors are created before mediation starts, because Drain relies on the main
        // thread queue being worked off while frames step.
        services->AddComponent<Executor>();
        services->AddComponent<MainThreadExecutor>();
        AdNetwork::StartScripted();
        Mediation::Initialize();
        Drain();
        // The last argument is the maximum level: 3 for first, so that its final level is quickly
        // reached, and 10 for second, which stays below its maximum in the tests of first.
        first = &builders[0]->AddBooster(&G(0), "00000000-0000-4000-8000-000000000801", 3);
        second = &builders[0]->AddBooster(secondHealth, "00000000-0000-4000-8000-000000000802", 10);
    }
    void TearDown() override {
        AdsTest::CleanAdvertState();
        MainScreenFixture::TearDown();
    }
    // Steps frames until the main thread queue is empty. The limit of 100 frames ends the loop
    // even if queued work keeps adding more.
    void Drain() {
        for (int i = 0; i < 100 && MainThreadExecutor::Pending() > 0; ++i) Step();
    }
    // Delivers one ad notice and lets the game handle it before returning. The reward notice is
    // replaced by the prepared one with its reward data, so the available argument has no effect
    // for it.
    void Push(AdNotice notice, bool available = false) {
        Engine::Sdk::AdNoticeData data = AdsTest::Notice(notice);
        data.available = available;
        if (notice == AdNotice::RewardedRewarded) data = AdsTest::RewardNotice();
        AdNetwork::Push(data);
        Drain();
    }
    // Adds up the comparisons as 0 or 1, which counts the video shows the network was asked for.
    std::size_t VideoShows() const {
        std::size_t shows = 0;
        for (const auto& call : AdNetwork::Calls()) shows += call.operation == "ShowRewardedVideo";
        return shows;
    }

    // Builds the page with easily added sizes: rows of 150, or 80 at the maximum, 5 between them
    // and 10 at both ends. One cell prefab serves both item kinds, and diamondRows decides whether
    // it charges diamonds.
    void Start(bool diamondRows = false) {
        BuildPanel();
        auto* page = MakePageTemplate<MainGameTabBoosters>("Boosters Page");
        page->paddingTop = 10;
        page->paddingBottom = 10;
        page->rowHeight = 150;
        page->rowHeightMaxUpraded = 80;
        page->rowSpacing = 5;
        Engine::SceneObject* row = UIObject("Booster Row", pageTemplates, {0, 1}, {1, 1});
        RectOf(row)->SetSizeDelta({0.0f, 150.0f});
        auto* cell = row->AddComponent<BoosterItemView>();
        cell->reuseIdentifier = "booster";
        cell->diamondUpgrade = diamondRows;
        Engine::SceneObject* headerObject = UIObject("Header", pageTemplates, {0, 1}, {1, 1});
        RectOf(headerObject)->SetSizeDelta({0.0f, 60.0f});
        page->header = headerObject->AddComponent<BoosterHeader>();
        page->itemPrefab = cell;
        page->aspectItemPrefab = cell;
        auto* table = page->scrollRect->sceneObject()->AddComponent<TableView>();
        // The page itself is the table's data source, so the table asks it for its rows and their
        // heights.
        table->dataSource = Engine::Ref<Engine::Object>(page);
        panel->tabBoostersPrefab = page;
        StartGame();
        // Both generators are unlocked before the tab is selected, since the page gathers its
        // boosters when it is shown.
        G(0).SetCurrentLevel(1);
        secondHealth->SetCurrentLevel(1);
        boosters = PageOf<MainGameTabBoosters>(TT::Upgrade);
        Tab(TT::Upgrade)->RequestSelect();
        Step();
    }

    // Only cells now on screen are searched, because the table recycles them: a cell has no fixed
    // booster, and one scrolled out of view gives null.
    BoosterItemView* RowOf(const AbstractBooster* booster) const {
        for (TableViewCell* cell : boosters->tableView()->VisibleCells()) {
            auto* view = dynamic_cast<BoosterItemView*>(cell);
            if (view && view->Booster() == booster) return view;
        }
        return nullptr;
    }

    Booster* first = nullptr;
    Booster* second = nullptr;
    MainGameTabBoosters* boosters = nullptr;
};

TEST_F(BoosterPageTest, TheTableListsTheDisplayedBoostersInOneSection) {
    Start();
    ASSERT_NE(boosters, nullptr);
    EXPECT_EQ(boosters->Boosters.size(), 2u);
    ASSERT_EQ(boosters->sectionsData.size(), 1u);
    // With a single section there is no header, and its height adds nothing to the total checked
    // below.
    EXPECT_FLOAT_EQ(boosters->sectionsData[0].headerHeight, 0.0f);
    EXPECT_EQ(boosters->tableView()->VisibleCells().size(), 2u);
    EXPECT_FALSE(boosters->Finished());
    EXPECT_FLOAT_EQ(boosters->tableView()->tableSize().TotalHeight(), 10 + 150 + 5 + 150 + 10);
}

TEST_F(BoosterPageTest, AGoldRowSpendsThePriceThenUpgrades) {
    Start();
    W(0).SetGold(Vesk::SecuredDouble(1000));
    BoosterItemView* row = RowOf(first);
    ASSERT_NE(row, nullptr);
    // Kept from before the press, since the booster's price is read from its current state and the
    // level is about to change.
    const double price = first->Price().Value();
    ASSERT_GT(price, 0.0);
    std::vector<std::string> order;
    W(0).OnGoldChanged.Add(this, "gold", [&] { order.push_back("spend at level " + std::to_string(first->CurrentLevel())); });
    first->OnUpgraded.Add(this, "up", [&](Vesk::Upgradable&) { order.push_back("upgrade"); });
    EXPECT_TRUE(row->CanUpgrade());
    row->OnUpgradePressed();
    // The gold listener still sees level 0, so the payment comes before the level. The generator
    // rows of the aspect page do it the other way round.
    EXPECT_EQ(order, (std::vector<std::string>{"spend at level 0", "upgrade"}));
    EXPECT_EQ(first->CurrentLevel(), 1);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 1000 - price);

    // One gold short of the next price: the press must change neither the level nor push the
    // balance below 0.
    W(0).SetGold(Vesk::SecuredDouble(first->Price().Value() - 1));
    EXPECT_FALSE(row->CanUpgrade());
    row->OnUpgradePressed();
    EXPECT_EQ(first->CurrentLevel(), 1);
    EXPECT_GE(W(0).Gold().Value(), 0.0);
}

TEST_F(BoosterPageTest, ADiamondRowChecksAndSpendsDiamondsNeverGold) {
    Start(true);
    BoosterItemView* row = RowOf(second);
    ASSERT_NE(row, nullptr);
    W(0).SetGold(Vesk::SecuredDouble(1e9));
    EXPECT_FALSE(row->CanUpgrade()) << "gold does not pay a diamond row";
    std::vector<std::int32_t> flags;
    row->AddOnDataChangedEvent(DataChangedHandler(this, "row", [&](IDataProvider*, std::int32_t f, const Engine::Any&) { flags.push_back(f); }));
    // Adds exactly the price, so the purchase must end at 0 diamonds, while the billion in gold
    // stays as it was.
    W(0).AddDiamond(Vesk::SecuredDouble(second->Price().Value()));
    EXPECT_FALSE(flags.empty()) << "the diamonds refresh the row";
    EXPECT_TRUE(row->CanUpgrade());
    row->OnUpgradePressed();
    EXPECT_EQ(second->CurrentLevel(), 1);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 1e9);
    EXPECT_DOUBLE_EQ(W(0).Diamond().Value(), 0.0);
}

// Below its maximum by one level, a booster takes a video in place of gold. The test presses first
// with no video loaded, then twice with one, and follows the videoing flag that blocks the second
// press.
TEST_F(BoosterPageTest, TheLastLevelComesFromAVideoOnlyOnceAndNotWithoutOne) {
    Start();
    first->SetCurrentLevel(2);  // one below its maximum of 3
    W(0).SetGold(Vesk::SecuredDouble(1e9));
    BoosterItemView* row = RowOf(first);
    ASSERT_TRUE(first->VideoRequired());
    EXPECT_FALSE(row->CanUpgrade()) << "no video loaded";
    // The button can still be pressed although CanUpgrade is false, so the press below does reach
    // the row and has to be turned down there.
    EXPECT_TRUE(row->ButtonInteractable());
    Logs().Clear();
    row->OnUpgradePressed();
    EXPECT_EQ(first->CurrentLevel(), 2) << "no video: nothing granted";
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 1e9) << "the video level costs no gold";
    EXPECT_FALSE(row->videoing);
    EXPECT_EQ(VideoShows(), 0u);

    Push(AdNotice::RewardedAvailabilityChanged, true);
    EXPECT_TRUE(row->CanUpgrade());
    row->OnUpgradePressed();
    row->OnUpgradePressed();
    EXPECT_EQ(VideoShows(), 1u) << "a second press while the video is pending starts nothing";
    EXPECT_TRUE(row->videoing);
    // The reward and the close arrive as two notices. After both, the level is granted once and
    // videoing is cleared for the next attempt.
    Push(AdNotice::RewardedRewarded);
    Push(AdNotice::RewardedClosed);
    EXPECT_EQ(first->CurrentLevel(), 3);
    EXPECT_FALSE(row->videoing);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 1e9);
}

TEST_F(BoosterPageTest, ABoosterReachingItsMaximumReloadsTheTableWithTheShortRow) {
    Start();
    first->SetCurrentLevel(1);
    W(0).SetGold(Vesk::SecuredDouble(1e9));
    RowOf(first)->OnUpgradePressed();  // level 2: not yet the maximum
    EXPECT_FLOAT_EQ(boosters->tableView()->tableSize().TotalHeight(), 325.0f);
    // Raises the level directly, without an ad. The page must reload because of the booster's own
    // notice, whichever way the last level came.
    first->UpgradeOrUnlock();  // the video level, granted
    ASSERT_TRUE(first->MaxUpgraded());
    // The row at its maximum shrinks from 150 to 80, so the total falls from 325 to 255 while both
    // rows remain.
    EXPECT_FLOAT_EQ(boosters->tableView()->tableSize().TotalHeight(), 10 + 80 + 5 + 150 + 10);
    EXPECT_EQ(boosters->Boosters.size(), 2u) << "the list itself waits for the next show";
    // Leaving the tab and coming back shows the page again, which gathers the list anew and drops
    // the booster at its maximum.
    Tab(TT::Health)->RequestSelect();
    Tab(TT::Upgrade)->RequestSelect();
    EXPECT_EQ(boosters->Boosters.size(), 1u);
}

TEST_F(BoosterPageTest, EveryBoosterBoughtOutLeavesThePageFinished) {
    Start();
    first->SetCurrentLevel(3);
    second->SetCurrentLevel(10);
    // Gathers the data directly, without another show. With both boosters at their maximum no
    // section is left, and that is the state the page reports as finished.
    boosters->PrepareData();
    EXPECT_TRUE(boosters->Finished());
    EXPECT_TRUE(boosters->sectionsData.empty());
}

}  // namespace
}  // namespace MainScreenTests
