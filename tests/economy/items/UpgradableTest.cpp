/*
 * Exercises the level, price and notice rules of upgradable items through a small item with easy
 * numbers. The fixture wakes the item and records its two notices as strings in one list, so a
 * test can compare both their count and their order. Setting the level directly raises no notice,
 * which lets a test pick a starting level and still expect an exact list. Parameterised tables
 * cover bulk purchases and the clamping of loaded records.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "economy/items/Upgradable.h"
#include "economy/parameters/Parameter.h"
#include "tests/support/EngineFixture.h"

namespace {

using Vesk::SecuredDouble;
using Vesk::SecuredInt;

// Prices 100 + 10n, values 2n; the value lands in its own node.
class TestItem : public Vesk::Upgradable {
public:
    using Upgradable::GetCost;
    SecuredDouble GetCost(std::int32_t n) const override { return 100.0 + 10.0 * n; }
    SecuredDouble GetValue(std::int32_t n) const override { return 2.0 * n; }
    Vesk::ParameterPtr ValueParameter() const override { return valueNode; }

    // Starts at -1, which no level from 0 up can produce, so an unbound node can be told from one
    // bound at level 0.
    std::shared_ptr<Vesk::Parameter> valueNode = std::make_shared<Vesk::Parameter>("Value", -1.0);
};

class OtherRecord : public AbstractPersistentData {};

class UpgradableTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        item = std::make_unique<TestItem>();
        item->id = "3f2a6c1e-0000-4000-8000-000000000001";
        // Wakeup runs before the handlers are added, so a notice raised by it would not reach the
        // list.
        item->Wakeup();
        item->OnUpgraded.Add(this, "up", [this](Vesk::Upgradable&) { events.push_back("upgraded"); });
        item->OnChanged.Add(this, "changed", [this](Vesk::Upgradable&) { events.push_back("changed"); });
    }
    void TearDown() override {
        item.reset();
        EngineFixture::TearDown();
    }

    // Half-open range: from is charged, to is not, since a step costs the price of the level being
    // left.
    double SumOfCosts(int from, int to) const {
        double sum = 0;
        for (int n = from; n < to; ++n) sum += item->GetCost(n).Value();
        return sum;
    }

    std::unique_ptr<TestItem> item;
    std::vector<std::string> events;
};

TEST_F(UpgradableTest, UpgradeChargesThePriceBindsAndNotifiesInOrder) {
    item->SetCurrentLevel(4);
    const SecuredDouble price = item->Upgrade();
    // Charged at the level being left, 100 + 10 * 4 = 140, while the value is bound at the level
    // reached, 2 * 5 = 10.
    EXPECT_DOUBLE_EQ(price.Value(), 140.0);
    EXPECT_EQ(item->CurrentLevel(), 5);
    EXPECT_DOUBLE_EQ(item->valueNode->Value().Value(), 10.0);
    EXPECT_EQ(events, (std::vector<std::string>{"upgraded", "changed"}));
}

// At level 100 the price reads 0, so comparing money with the price is not enough: CanUpgrade must
// refuse because of the level.
TEST_F(UpgradableTest, AtTheMaximumNothingIsBoughtOrRaised) {
    item->SetCurrentLevel(100);
    EXPECT_TRUE(item->MaxUpgraded());
    EXPECT_EQ(item->NextLevel(), -1);
    EXPECT_DOUBLE_EQ(item->Price().Value(), 0.0);
    EXPECT_DOUBLE_EQ(item->GetCost().Value(), 0.0);
    EXPECT_FALSE(item->CanUpgrade(1e12));
    EXPECT_DOUBLE_EQ(item->Upgrade().Value(), 0.0);
    EXPECT_EQ(item->CurrentLevel(), 100);
    EXPECT_TRUE(events.empty());
}

TEST_F(UpgradableTest, CanUpgradeNeedsThePrice) {
    item->SetCurrentLevel(2);
    EXPECT_TRUE(item->CanUpgrade(120.0));
    EXPECT_FALSE(item->CanUpgrade(119.99));
    EXPECT_EQ(item->NextLevel(), 3);
}

struct BulkCase {
    const char* name;
    std::int32_t from;
    std::int32_t levels;
    std::int32_t expectedLevel;
};

class UpgradableBulk : public UpgradableTest, public ::testing::WithParamInterface<BulkCase> {};

// From 95, a request for 10 buys 5 and costs 1050 + 1060 + 1070 + 1080 + 1090 = 5350. Rows that
// buy nothing still expect the value bound and both notices, whereas Upgrade at the maximum stays
// silent.
TEST_P(UpgradableBulk, BuysWhatIsLeftAndChargesThoseLevels) {
    const BulkCase c = GetParam();
    item->SetCurrentLevel(c.from);
    const SecuredDouble cost = item->BulkUpgrades(c.levels);
    EXPECT_EQ(item->CurrentLevel(), c.expectedLevel);
    EXPECT_DOUBLE_EQ(cost.Value(), SumOfCosts(c.from, c.expectedLevel));
    EXPECT_DOUBLE_EQ(item->valueNode->Value().Value(), 2.0 * c.expectedLevel);
    EXPECT_EQ(events, (std::vector<std::string>{"upgraded", "changed"}));
}

// 50 + INT_MAX does not fit in 32 bits, so the request has to be limited without relying on that
// sum.
INSTANTIATE_TEST_SUITE_P(Table, UpgradableBulk,
                         ::testing::Values(BulkCase{"Inside", 10, 5, 15}, BulkCase{"NearTheTop", 95, 10, 100},
                                           BulkCase{"ExactlyToTheTop", 97, 3, 100},
                                           BulkCase{"AtTheTop", 100, 3, 100}, BulkCase{"Zero", 40, 0, 40},
                                           BulkCase{"NegativeBuysNothing", 40, -5, 40},
                                           BulkCase{"HugeRequestDoesNotWrap", 50, INT_MAX, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// From 98 just two levels are left to buy: 1080 + 1090 = 2170.
TEST_F(UpgradableTest, BaseBulkCostStopsAtTheMaximum) {
    EXPECT_DOUBLE_EQ(item->GetBulkCost(98, 3).Value(), item->GetCost(98).Value() + item->GetCost(99).Value());
    EXPECT_DOUBLE_EQ(item->GetBulkCost(100, 3).Value(), 0.0);
}

// The reducer holds the share waived, not the share paid: with 0.25 at level 10, a price of 200
// becomes 150, and two levels worth 410 cost 307.5.
TEST_F(UpgradableTest, CostReducerWaivesItsShareAndAnnouncesChanges) {
    auto reducer = std::make_shared<Vesk::Parameter>("VideoCostReducer", 0.25);
    item->SetCostReduceParameter(reducer);
    item->SetCurrentLevel(10);
    EXPECT_DOUBLE_EQ(item->Price().Value(), 0.75 * 200.0);
    EXPECT_DOUBLE_EQ(item->GetEffectiveBulkCost(2).Value(), 0.75 * (200.0 + 210.0));
    EXPECT_DOUBLE_EQ(item->BulkUpgrades(2).Value(), 0.75 * (200.0 + 210.0));
    events.clear();

    reducer->SetValue(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"changed"}));
}

// Replacing the reducer must also end the subscription to the old one; otherwise a parameter that
// no longer affects the price would still announce changes.
TEST_F(UpgradableTest, ReplacedReducerStopsNotifying) {
    auto first = std::make_shared<Vesk::Parameter>("first", 0.0);
    auto second = std::make_shared<Vesk::Parameter>("second", 0.0);
    item->SetCostReduceParameter(first);
    item->SetCostReduceParameter(second);
    first->SetValue(0.1);
    EXPECT_TRUE(events.empty());
    second->SetValue(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"changed"}));
}

TEST_F(UpgradableTest, DefaultReducerWaivesNothing) {
    ASSERT_NE(item->CostReduceParameter(), nullptr);
    EXPECT_EQ(item->CostReduceParameter()->Name(), "Default Cost Reducer");
    EXPECT_DOUBLE_EQ(item->Price().Value(), 100.0);
}

// Reset goes to level 0 and Prestige to level 1, with a single changed notice for each.
// ClearUpgrades also raises upgraded and leaves the value bound at level 0.
TEST_F(UpgradableTest, ResetsAndTheirEvents) {
    item->SetCurrentLevel(30);
    item->Reset();
    EXPECT_EQ(item->CurrentLevel(), 0);
    item->Prestige();
    EXPECT_EQ(item->CurrentLevel(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "changed"}));
    events.clear();
    item->ClearUpgrades();
    EXPECT_EQ(item->CurrentLevel(), 0);
    EXPECT_DOUBLE_EQ(item->valueNode->Value().Value(), 0.0);
    // The forced availability refresh announces itself once more.
    EXPECT_EQ(events, (std::vector<std::string>{"upgraded", "changed", "changed"}));
}

TEST_F(UpgradableTest, WakeupStartsAtLevelZeroAndBeginBindsTheValue) {
    item->SetCurrentLevel(12);
    item->Wakeup();
    EXPECT_EQ(item->CurrentLevel(), 0);
    item->SetCurrentLevel(12);
    item->Begin();
    EXPECT_DOUBLE_EQ(item->valueNode->Value().Value(), 24.0);
}

TEST_F(UpgradableTest, ASecondWakeupHoldsEachNoticeOnce) {
    auto reducer = std::make_shared<Vesk::Parameter>("VideoCostReducer", 0.0);
    item->SetCostReduceParameter(reducer);
    // Counting the call in SetUp, the item wakes three times; subscriptions that piled up would
    // give several notices instead of one.
    item->Wakeup();
    item->Wakeup();
    reducer->SetValue(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"changed"}));
    events.clear();
    // Flipping the present value makes this a real change, whatever availability the item starts
    // with.
    item->availableConditions.SetIsAvailable(!item->IsAvailable().value());
    EXPECT_EQ(events, (std::vector<std::string>{"changed"}));
}

struct RecordCase {
    std::int32_t saved;
    std::int32_t loaded;
};

class UpgradableRecord : public UpgradableTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(UpgradableRecord, LevelIsClampedOnLoadWithoutEvents) {
    const RecordCase c = GetParam();
    Vesk::Upgradable::PersistentData record(SecuredInt(c.saved));
    // Set back to -1 to show that loading a record changes the level but does not bind the value.
    item->valueNode->SetValue(-1.0);
    item->BindPersistentData(&record);
    EXPECT_EQ(item->CurrentLevel(), c.loaded);
    EXPECT_TRUE(events.empty());
    EXPECT_DOUBLE_EQ(item->valueNode->Value().Value(), -1.0);

    auto saved = item->GetPersistentData();
    auto* copy = dynamic_cast<Vesk::Upgradable::PersistentData*>(saved.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->currentLevel.Value(), c.loaded);
}

// Levels out of range go to the nearest end: -3 loads as 0 and 150 as 100, and the record taken
// afterwards holds the clamped level.
INSTANTIATE_TEST_SUITE_P(Table, UpgradableRecord,
                         ::testing::Values(RecordCase{-3, 0}, RecordCase{0, 0}, RecordCase{42, 42},
                                           RecordCase{100, 100}, RecordCase{150, 100}));

TEST_F(UpgradableTest, RecordKeepsTheLevelsMaskAndReadsAsText) {
    item->SetCurrentLevel(7);
    auto saved = item->GetPersistentData();
    auto* record = dynamic_cast<Vesk::Upgradable::PersistentData*>(saved.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ToString(), "[currentLevel=7]");
    EXPECT_EQ(item->Key(), item->id);
}

// The level is still 5 at the end, so a refused record must leave it untouched.
TEST_F(UpgradableTest, ForeignRecordIsAProgrammingErrorAndNullIsIgnored) {
    item->SetCurrentLevel(5);
    OtherRecord other;
    EXPECT_THROW(item->BindPersistentData(&other), std::invalid_argument);
    item->BindPersistentData(nullptr);
    EXPECT_EQ(item->CurrentLevel(), 5);
}

// GUID text is 32 hex digits in groups of 8-4-4-4-12 joined by hyphens: 36 characters, the first
// hyphen at index 8.
TEST_F(UpgradableTest, ResetIdGivesANewGuidText) {
    item->ResetID();
    const std::string first = item->ID();
    item->ResetID();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first[8], '-');
    EXPECT_NE(first, item->ID());
}

}  // namespace
