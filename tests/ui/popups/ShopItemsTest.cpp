/*
 * Checks what the shop's items pay, what they cost and when they refuse, across diamond purchases,
 * free video items and boost entries. Tests build an item or an entry in memory, attach it to a
 * view, press its button and compare diamonds, gold and power-up time before and after. Video
 * rewards arrive through the notices the base fixture pushes. One test reads the shop's stored
 * assets instead, and the last group needs no fixture because it checks a pure calculation.
 */
#include <gtest/gtest.h>

#include "foundation/events/EventDispatcher.h"
#include "platform/assets/Resources.h"
#include "tests/ui/popups/ShopFixture.h"
#include "ui/popups/IAPItem.h"
#include "ui/popups/ShopConfig.h"
#include "ui/popups/ShopIAPView.h"
#include "ui/popups/ShopPopupBoostEntry.h"
#include "ui/popups/SpinItemData.h"

namespace {

using Vesk::SecuredDouble;

class ShopItemsTest : public ShopTests::ShopFixture {
protected:
    // The two flags are static and outlive a test. A test that ended with a video pending would
    // otherwise make the next one's button presses do nothing.
    void SetUp() override {
        ShopFixture::SetUp();
        ShopIAPFreeView::videoing = false;
        ShopPopupBoostEntry::videoing = false;
    }

    // Items are held by pointer, so a returned reference stays valid when a later call makes the
    // vector grow.
    IAPItem& Item(IAPItem::Type type) {
        items.push_back(std::make_unique<IAPItem>());
        items.back()->type = type;
        return *items.back();
    }
    template <class View>
    View* ViewOf(IAPItem& item) {
        auto* view = MakeObjectWith<View>("View");
        view->iapItem = &item;
        return view;
    }
    // The amount means diamonds for a gem reward and seconds for a time travel, and goes into the
    // matching field. Video entries leave the price at zero.
    ShopPopupBoostEntry* Entry(ShopConfig::Entry::RewardType reward, double amount, ShopConfig::Entry::CostType cost,
                               double price = 0) {
        ShopConfig::Entry data;
        data.rewardType = reward;
        (reward == ShopConfig::Entry::RewardType::Gem ? data.rewardGem : data.rewardTimeTravel) = SecuredDouble(amount);
        data.costType = cost;
        data.costGem = SecuredDouble(price);
        auto* entry = MakeObjectWith<ShopPopupBoostEntry>("Entry");
        entry->SetData(data);
        return entry;
    }
    // Counts only the notifications that share a bit with the mask. The counter's address serves
    // as the handler's key, and the counter must outlive the provider's notifications because the
    // handler keeps a reference to it.
    static int Counter(IDataProvider& provider, std::int32_t mask, int& count) {
        provider.AddOnDataChangedEvent(DataChangedHandler(&count, "Count", [&count, mask](IDataProvider*, std::int32_t raised, const Engine::Any&) {
            if (raised & mask) ++count;
        }));
        return 0;
    }

    std::vector<std::unique_ptr<IAPItem>> items;
};

// One upgrade earns 0.5 a second, which the reward raises to the minimum of 1, so 3600 seconds pay
// 3600 gold and not 1800.
TEST_F(ShopItemsTest, ATimeTravelPaysAtLeastAGoldASecond) {
    IAPItem& travel = Item(IAPItem::Type::TimeTravel);
    travel.timeTravelValue = 3600;
    G(0).BulkUpgrades(1);
    ASSERT_DOUBLE_EQ(W(0).Parameters()->FinalIncomeNoVideo()->Value().Value(), 0.5);
    const double before = GoldOf(0);
    ASSERT_TRUE(ViewOf<ShopIAPBoosterView>(travel)->GiveReward());
    EXPECT_TRUE(rewardPopup->IsShown());
    EXPECT_DOUBLE_EQ(GoldOf(0) - before, 3600.0) << "0.5 a second counts as 1";

    // The upgrades add to the first one: 4 levels at 0.5 each are above the minimum, so the real
    // rate is used and 3600 seconds give 7200.
    G(0).BulkUpgrades(3);  // 2 a second
    EXPECT_DOUBLE_EQ(travel.TimeTravelGold().Value(), 7200.0);
}

TEST_F(ShopItemsTest, AMoneyBoostBoughtTwiceExtendsTwiceAndOnlyShowsThePopup) {
    IAPItem& boost = Item(IAPItem::Type::MoneyBoost);
    boost.moneyBoostDuration = 600;
    // This name differs from the power-up's own, "x10", and the boost still activates it, so the
    // lookup does not depend on the two being equal.
    boost.moneyBoostPowerup.name = "VideoGoldX10";
    boost.diamondCost = SecuredDouble(20);
    // Fifty diamonds cover two purchases at 20 and leave 10, so the third press is the one that
    // must be refused.
    universe->SetDiamond(SecuredDouble(50));
    auto* view = ViewOf<ShopIAPBoosterView>(boost);

    view->OnBuyPressed();
    EXPECT_TRUE(x10.Activated());
    const double first = x10.Remaining().Value();
    // The remaining time is only compared within a second, since it may already have begun to run
    // down.
    EXPECT_NEAR(first, 600.0, 1.0);
    EXPECT_DOUBLE_EQ(rewardPopup->Data().value.Value(), 10.0) << "the popup shows the power-up's factor";
    EXPECT_DOUBLE_EQ(rewardPopup->Data().duration.Value(), 600.0);
    EXPECT_FALSE(rewardPopup->Data().autoAdd) << "the view extended it; the popup must not again";
    popups->DismissCurrent();
    view->OnBuyPressed();
    EXPECT_NEAR(x10.Remaining().Value(), 1200.0, 1.0);
    EXPECT_DOUBLE_EQ(Diamonds(), 10.0);

    view->OnBuyPressed();
    EXPECT_DOUBLE_EQ(Diamonds(), 10.0) << "not affordable: nothing spent";
    EXPECT_NEAR(x10.Remaining().Value(), 1200.0, 1.0);

    // A boost whose power-up the current world lacks keeps the diamonds.
    IAPItem& missing = Item(IAPItem::Type::MoneyBoost);
    // The price of 5 is within the 10 diamonds left, so the only thing that can stop this purchase
    // is the missing power-up.
    missing.moneyBoostDuration = 600;
    missing.moneyBoostPowerup.name = "VideoGoldX50";
    missing.diamondCost = SecuredDouble(5);
    ViewOf<ShopIAPBoosterView>(missing)->OnBuyPressed();
    EXPECT_DOUBLE_EQ(Diamonds(), 10.0);
}

TEST_F(ShopItemsTest, AffordabilityFollowsDiamondWritesFromTheBus) {
    IAPItem& gems = Item(IAPItem::Type::Cash);
    gems.cashValue = SecuredDouble(500);
    gems.diamondCost = SecuredDouble(30);
    auto* view = ViewOf<ShopIAPBoosterView>(gems);
    int dynamicRaised = 0;
    // From here on the counter follows the view's notifications with bit 2: the write of 30 makes
    // it 1, the spending makes it 2, and the write after disabling must leave it there.
    Counter(*view, 2, dynamicRaised);
    EXPECT_FALSE(view->Affordable());
    universe->SetDiamond(SecuredDouble(30));
    EXPECT_EQ(dynamicRaised, 1) << "a write through the universe reaches the view";
    EXPECT_TRUE(view->Affordable());
    const double before = GoldOf(0);
    // The 30 diamonds match the price exactly, so this also shows that having just enough is
    // enough.
    view->OnBuyPressed();
    EXPECT_DOUBLE_EQ(GoldOf(0) - before, 500.0);
    EXPECT_DOUBLE_EQ(Diamonds(), 0.0);
    view->SetEnabled(false);
    universe->SetDiamond(SecuredDouble(40));
    EXPECT_EQ(dynamicRaised, 2) << "the purchase itself refreshed it once; disabled, it stops listening";
}

// The limits are inclusive: 3600 seconds are already an hour and 60 already a minute. The value is
// the duration divided by the chosen unit, so 5400 gives 1.5 hours and 90 gives 1.5 minutes, and
// in the long form a value of exactly 1 has a key of its own.
TEST_F(ShopItemsTest, DurationTextsPickHoursMinutesOrSeconds) {
    struct Case {
        double seconds;
        bool longForm;
        const char* key;
        float value;
    };
    for (const Case& c : {Case{5400, true, "Common/X hours", 1.5f}, Case{3600, true, "Common/1 hour", 1.0f},
                          Case{90, true, "Common/X mins", 1.5f}, Case{60, true, "Common/1 min", 1.0f},
                          Case{30, true, "Common/X secs", 30.0f}, Case{1, true, "Common/1 sec", 1.0f},
                          Case{7200, false, "Common/Xh", 2.0f}, Case{120, false, "Common/Xm", 2.0f},
                          Case{45, false, "Common/Xs", 45.0f}}) {
        const auto d = ShopIAPBoosterView::DurationKey(c.seconds, c.longForm);
        EXPECT_EQ(d.key, c.key) << c.seconds;
        EXPECT_FLOAT_EQ(d.value, c.value) << c.seconds;
    }
}

TEST_F(ShopItemsTest, FreeItemsShareOneVideoAndGrantOnlyOnTheReward) {
    IAPItem& gems = Item(IAPItem::Type::Diamond);
    gems.diamondValue = SecuredDouble(5);
    IAPItem& gold = Item(IAPItem::Type::TimeTravel);
    gold.timeTravelValue = 60;
    auto* gemView = ViewOf<ShopIAPFreeView>(gems);
    auto* goldView = ViewOf<ShopIAPFreeView>(gold);
    EXPECT_EQ(gemView->VideoType(), Mediation::RewardType::ShopDiamond);
    EXPECT_EQ(goldView->VideoType(), Mediation::RewardType::ShopGold);
    EXPECT_EQ(gemView->Desc(), "5");
    MakeVideoAvailable();

    gemView->OnVideoPressed();
    // The first video is still pending, so this press on a different view must not ask for another
    // one.
    goldView->OnVideoPressed();
    EXPECT_EQ(VideosShown(), 1u) << "one pending video for every free item";
    // The closing comes without a reward before it, so the shared flag is released while the
    // diamonds stay at zero.
    PushNotice(Engine::Sdk::AdNotice::RewardedClosed);
    EXPECT_FALSE(ShopIAPFreeView::videoing) << "a dismissal without reward frees the button";
    EXPECT_DOUBLE_EQ(Diamonds(), 0.0);

    MakeVideoAvailable();
    gemView->OnVideoPressed();
    // The reward and the closing both arrive here, and together they must pay the 5 diamonds once.
    WatchVideoToTheEnd();
    EXPECT_DOUBLE_EQ(Diamonds(), 5.0);
    EXPECT_FALSE(ShopIAPFreeView::videoing);
}

TEST_F(ShopItemsTest, BoostEntriesTurnUnbuyableWhenTheDiamondsRunOut) {
    using R = ShopConfig::Entry::RewardType;
    using C = ShopConfig::Entry::CostType;
    auto* first = Entry(R::Gem, 5, C::Gem, 10);
    auto* second = Entry(R::TimeTravel, 60, C::Gem, 10);
    auto* video = Entry(R::Gem, 1, C::Video);
    int gemUpdates = 0;
    Counter(*second, 2, gemUpdates);
    // Ten diamonds are enough for either of the two priced entries but not for both. After the
    // first purchase 10 - 10 + 5 = 5 remain, below the second entry's price of 10.
    universe->SetDiamond(SecuredDouble(10));
    EXPECT_TRUE(first->CanBuy());
    EXPECT_TRUE(second->CanBuy());
    // The write above may already have raised the count, so it is cleared to leave only what the
    // purchase causes.
    gemUpdates = 0;
    first->OnBuyPressed();
    EXPECT_DOUBLE_EQ(Diamonds(), 5.0) << "10 spent, 5 given";
    EXPECT_GE(gemUpdates, 1) << "the other entries hear of the spending";
    EXPECT_FALSE(second->CanBuy());
    // Its cost is a video, so the shortage of diamonds does not touch it.
    EXPECT_TRUE(video->CanBuy());
    const double gold = GoldOf(0);
    second->OnBuyPressed();
    EXPECT_DOUBLE_EQ(GoldOf(0), gold) << "an unbuyable entry does nothing";

    // This entry never receives SetData, and asking it whether it can be bought must still give an
    // answer.
    auto* orphan = MakeObjectWith<ShopPopupBoostEntry>("Orphan");
    EXPECT_FALSE(orphan->CanBuy()) << "no offer, nothing to buy";
}

TEST_F(ShopItemsTest, BoostTimeTravelPaysTheIncomeAndAtLeastAGoldASecond) {
    using R = ShopConfig::Entry::RewardType;
    ShopConfig::Entry travel;
    travel.rewardType = R::TimeTravel;
    travel.rewardTimeTravel = SecuredDouble(600);
    // With no upgrades the minimum of one gold a second applies, so 600 seconds are worth 600.
    EXPECT_DOUBLE_EQ(travel.TimeTravelGold().Value(), 600.0) << "no income yet";
    G(0).BulkUpgrades(40);  // 20 a second
    ASSERT_DOUBLE_EQ(W(0).Parameters()->BaseIncomeNoVideo()->Value().Value(), 20.0);
    const double before = GoldOf(0);
    travel.GiveReward();
    // Forty upgrades at 0.5 each earn 20 a second, and 20 times 600 seconds is 12000.
    EXPECT_DOUBLE_EQ(GoldOf(0) - before, 12000.0);
}

TEST_F(ShopItemsTest, EveryTimeTravelPaysTheRateTheShopShowsBeforeThePurchase) {
    // A permanent multiplier makes the no-video final income differ from the base income: every
    // way to time-travel must still pay the same gold for the same seconds.
    G(0).BulkUpgrades(40);
    const auto bonus = [](Inventory::BonusType type, int amount) { return Inventory::Bonus{type, amount, {}}; };
    // The doubler is bought through the universe like a real pack, so the multiplier is in force
    // before the two rates are read.
    Inventory::Product doubler;
    doubler.id = "doubler";
    doubler.bonuses = {bonus(Inventory::BonusType::PermanentGoldMultiplier, 2)};
    universe->HandleBuyPack(doubler);
    const double base = W(0).Parameters()->BaseIncomeNoVideo()->Value().Value();
    const double rate = W(0).Parameters()->FinalIncomeNoVideo()->Value().Value();
    // If both rates were equal, a path that used the base income would pass unnoticed and the
    // comparisons below would prove nothing.
    ASSERT_GT(rate, base) << "the fixture needs two different rates";
    const double expected = rate * 600.0;

    Inventory::Product product;
    product.id = "travel";
    product.bonuses = {bonus(Inventory::BonusType::TimeTravel, 600)};
    IAPItem& item = Item(IAPItem::Type::TimeTravel);
    item.timeTravelValue = 600;
    ShopConfig::Entry entry;
    entry.rewardType = ShopConfig::Entry::RewardType::TimeTravel;
    entry.rewardTimeTravel = SecuredDouble(600);
    SpinItemData slot;
    slot.type = SpinType::TimeTravel;
    slot.value = SecuredDouble(600);
    // The slot computes its gold from the type and the seconds, so this call has to follow both
    // assignments.
    slot.SetBonusValue();

    EXPECT_DOUBLE_EQ(product.TempTimeTravelGold().Value(), expected) << "real-money product";
    EXPECT_DOUBLE_EQ(item.TimeTravelGold().Value(), expected) << "diamond item";
    EXPECT_DOUBLE_EQ(entry.TimeTravelGold().Value(), expected) << "boost entry";
    EXPECT_DOUBLE_EQ(slot.BonusValue.Value(), expected) << "wheel slot";

    // Two of the four paths are also paid out, to show that the amount received is the amount
    // quoted. The balance is read again before the second, because the first has changed it.
    double before = GoldOf(0);
    universe->HandleBuyPack(product);
    EXPECT_DOUBLE_EQ(GoldOf(0) - before, expected) << "bought product";
    before = GoldOf(0);
    entry.GiveReward();
    EXPECT_DOUBLE_EQ(GoldOf(0) - before, expected) << "boost entry paid";
}

TEST_F(ShopItemsTest, AVideoPaysTheSameDiamondsOnTheProductsAndTheBoostTab) {
    // The item and the configuration are the stored assets, so changing the diamonds of one
    // without the other makes this test fail.
    const IAPItem* products = Engine::Resources::Load<IAPItem>("Shop/FreeDiamonds");
    ASSERT_TRUE(products && products->type == IAPItem::Type::Diamond);
    const ShopConfig* config = ShopConfig::Instance();
    ASSERT_TRUE(config);
    int videoGemEntries = 0;
    for (const ShopConfig::Entry& entry : config->entries) {
        if (entry.rewardType != ShopConfig::Entry::RewardType::Gem || entry.costType != ShopConfig::Entry::CostType::Video) continue;
        ++videoGemEntries;
        EXPECT_DOUBLE_EQ(entry.rewardGem.Value(), products->diamondValue.Value()) << entry.debugName;
    }
    // Without this count the loop could match no entry and the test would pass without comparing
    // anything.
    EXPECT_EQ(videoGemEntries, 1);
}

TEST_F(ShopItemsTest, TwoBoostEntriesNeverRunTwoVideos) {
    using R = ShopConfig::Entry::RewardType;
    using C = ShopConfig::Entry::CostType;
    auto* a = Entry(R::Gem, 3, C::Video);
    auto* b = Entry(R::TimeTravel, 60, C::Video);
    MakeVideoAvailable();
    a->OnBuyPressed();
    // The second entry is of another reward type, yet the flag is shared by the class, so the
    // press is ignored while the first video runs.
    b->OnBuyPressed();
    EXPECT_EQ(VideosShown(), 1u);
    WatchVideoToTheEnd();
    // The 3 diamonds belong to the first entry, the one whose press started the video.
    EXPECT_DOUBLE_EQ(Diamonds(), 3.0);
    EXPECT_FALSE(ShopPopupBoostEntry::videoing);
    MakeVideoAvailable();
    b->OnBuyPressed();
    // The total of two shows that the second entry was only held back for as long as the first
    // video was pending.
    EXPECT_EQ(VideosShown(), 2u);
}

}  // namespace

namespace {

TEST(ShopBoostFlights, AGemRewardFliesItsWholeDiamondsAtLeastOneAndAtMostForty) {
    struct Case {
        double reward;
        int gems;
    };
    // Zero and negative rewards fly nothing, and a fraction below one still flies a single gem.
    // Above that the fraction is dropped, so 5.9 gives 5, and the count stops at 40 even for 1000.
    for (const Case& c : {Case{0.0, 0}, Case{-3.0, 0}, Case{0.5, 1}, Case{5.0, 5}, Case{5.9, 5}, Case{40.0, 40}, Case{1000.0, 40}}) {
        EXPECT_EQ(ShopPopupBoostEntry::GemFlightCount(c.reward), c.gems) << c.reward;
    }
}

}  // namespace
