/*
 * Checks the lucky-spin model without its popup on screen: the spin count and its daily refill,
 * the free spin, the choice of a winning slot and the value of each kind of slot. The device clock
 * is set by hand, so the refill can be tested just before and just after its interval. The count,
 * the refill stamp, the free spin and the jackpot are also read back from PlayerPrefs, which shows
 * that they are saved. Tests that need saved state in advance write it before they first ask for
 * the manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/settings/Settings.h"
#include "economy/time/TimeUtils.h"
#include "platform/runtime/DateTime.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/executors/Executor.h"
#include "tests/support/EngineFixture.h"
#include "ui/popups/SpinDataManager.h"
#include "ui/popups/SpinItemData.h"
#include "ui/popups/SpinPopup.h"

namespace {

using Engine::PlayerPrefs;
using Vesk::SecuredDouble;
using Vesk::Settings;

class SpinDataTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        MakeObjectWith<Executor>("Executor");
        SetClock(0.0);
    }
    // The offset counts from noon on 1 January 2024, not from the last call. SetUp sets 0, so
    // 86399 is one second short of a day after the start.
    void SetClock(double seconds) {
        SetDeviceUtcNow(Engine::DateTime(2024, 1, 1, 12, 0, 0, Engine::DateTimeKind::Utc).AddSeconds(seconds));
    }
};

TEST_F(SpinDataTest, TheFirstAccessRefillsAndStampsAndTheFreeSpinGoesForGood) {
    // Read before the first access, with no frame run in between, so the saved stamp has to match
    // it to the tick.
    const std::int64_t now = TimeUtils::CurrentTicks();
    SpinDataManager* manager = SpinDataManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Length(), 6u);
    EXPECT_EQ(manager->SpinCount().Value(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("SPIN_COUNT", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetString("SPIN_LAST_TIME_RESET", ""), std::to_string(now));
    EXPECT_TRUE(manager->IsFreeSpin());

    int changes = 0;
    manager->OnChanged.Add(this, "count", [&changes] { ++changes; });
    manager->SetIsFreeSpin(false);
    // Setting the same value again must not notify, so the two calls make one change.
    manager->SetIsFreeSpin(false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(PlayerPrefs::GetString("FREE_SPIN_COUNT", ""), "0");
    // Another process start: the free spin stays used.
    EXPECT_FALSE(SpinDataManager::Instance()->IsFreeSpin());
    manager->OnChanged.Remove(this, "count");
}

TEST_F(SpinDataTest, TheRoutineRefillsOnceTheIntervalHasPassedWithoutAddingLeftOvers) {
    SpinDataManager* manager = SpinDataManager::Instance();
    ASSERT_NE(manager, nullptr);
    // A count of 2 tells the two kinds of refill apart: setting it to 3 gives 3, while adding 3
    // would give 5.
    manager->SetSpinCount(Vesk::SecuredInt(2));
    int changes = 0;
    manager->OnChanged.Add(this, "count", [&changes] { ++changes; });

    // The interval is 86,400 seconds. At 86,399 the count must stay, and at 86,401 it must be
    // refilled.
    SetClock(86399.0);
    RunSeconds(1.0);
    EXPECT_EQ(manager->SpinCount().Value(), 2);
    // Every half second listeners hear of it, so timers refresh.
    EXPECT_GE(changes, 2);

    SetClock(86401.0);
    // Slightly longer than the half second between two checks, so at least one check falls after
    // the clock has moved.
    RunSeconds(0.6);
    EXPECT_EQ(manager->SpinCount().Value(), 3);
    EXPECT_EQ(PlayerPrefs::GetString("SPIN_LAST_TIME_RESET", ""), std::to_string(TimeUtils::CurrentTicks()));
    manager->OnChanged.Remove(this, "count");
}

TEST_F(SpinDataTest, AnUnreadableStampRefillsAtOnce) {
    PlayerPrefs::SetString("SPIN_LAST_TIME_RESET", "yesterday");
    // The saved count is 0, so a 3 can only come from a refill. The stamp above is no number, and
    // the manager takes that as a refill being due.
    PlayerPrefs::SetInt("SPIN_COUNT", 0);
    SpinDataManager* manager = SpinDataManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->SpinCount().Value(), 3);
}

TEST_F(SpinDataTest, TheCountTextShowsTheTimeToTheRefillWhenNoSpinIsLeft) {
    SpinDataManager* manager = SpinDataManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->SpintCountString(), "Remaining: 3/3");
    manager->SetSpinCount(Vesk::SecuredInt(0));
    // 3,725 seconds have passed since the stamp, which leaves 86400 - 3725 = 82675 seconds: 22
    // hours, 57 minutes and 55 seconds.
    SetClock(3600.0 + 125.0);
    EXPECT_EQ(manager->SpintCountString(), "Next Spin: 22:57:55");
}

TEST_F(SpinDataTest, ZeroWeightsNeverWinAndTheBoundariesBelongToTheLowerSlot) {
    // The running sums are 1, 2, 2, 2, 2, 4. The winner is the first slot whose sum reaches r: 1.0
    // still gives slot 0, 1.0001 gives slot 1, and 2.0001 passes over the empty slots to slot 5.
    const std::vector<float> weights{1, 1, 0, 0, 0, 2};
    struct Case {
        float r;
        std::size_t winner;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{0.5f, 0}, Case{1.0f, 0}, Case{1.0001f, 1}, Case{2.0f, 1},
                          Case{2.0001f, 5}, Case{3.0f, 5}, Case{4.0f, 5}}) {
        EXPECT_EQ(SpinPopup::WinnerFor(weights, c.r), c.winner) << "r = " << c.r;
    }
    // A leading zero weight does not win at r = 0; all zero gives the first slot.
    EXPECT_EQ(SpinPopup::WinnerFor({0, 3, 1}, 0.0f), 1u);
    EXPECT_EQ(SpinPopup::WinnerFor({0, 0, 0}, 0.0f), 0u);
    // An empty list gives 0 as well, though no slot 0 exists, so the index alone doesn't tell a
    // caller that there was a slot to win.
    EXPECT_EQ(SpinPopup::WinnerFor({}, 0.0f), 0u);
}

TEST_F(SpinDataTest, TheJackpotGrowsWithOtherWinsAndReturnsToItsBase) {
    SpinItemDataJackpot jackpot;
    jackpot.type = SpinType::Diamond;
    jackpot.value = SecuredDouble(10.0);
    jackpot.increment = SecuredDouble(5.0);
    SpinItemData other;
    other.type = SpinType::Diamond;
    other.value = SecuredDouble(3.0);

    // The setting reads -1 before a jackpot has been saved. SetBonusValue then starts from the
    // base of 10 and saves it.
    EXPECT_EQ(Settings::SpinJackpotValue().Value(), -1.0);
    jackpot.SetBonusValue();
    EXPECT_EQ(jackpot.BonusValue.Value(), 10.0);
    EXPECT_EQ(PlayerPrefs::GetFloat("SPIN_JACKPOT_VALUE", 0.0f), 10.0f);
    // Each win of another slot adds the increment, while the jackpot's own win adds nothing: 10 +
    // 5 + 5 = 20.
    jackpot.OnSpinned(other);
    jackpot.OnSpinned(other);
    jackpot.OnSpinned(jackpot);
    EXPECT_EQ(jackpot.BonusValue.Value(), 20.0);
    EXPECT_EQ(jackpot.DisplayValue(), "+20");
    // Paying out puts both the value in memory and the saved one back to 10, so the next launch
    // doesn't start from the old jackpot.
    jackpot.OnReceivedBonus();
    EXPECT_EQ(jackpot.BonusValue.Value(), 10.0);
    EXPECT_EQ(PlayerPrefs::GetFloat("SPIN_JACKPOT_VALUE", 0.0f), 10.0f);
}

TEST_F(SpinDataTest, SlotValuesAndTexts) {
    SpinItemData gems;
    gems.type = SpinType::Diamond;
    gems.value = SecuredDouble(25.0);
    SpinItemData travel;
    travel.type = SpinType::TimeTravel;
    travel.value = SecuredDouble(3600.0);
    SpinDataMoneyBoost boost;
    boost.type = SpinType::MoneyBoost;
    boost.value = SecuredDouble(2.0);
    boost.duration = SecuredDouble(1800.0);
    for (SpinItemData* slot : std::vector<SpinItemData*>{&gems, &travel, &boost}) slot->SetBonusValue();
    EXPECT_EQ(gems.DisplayValue(), "+25");
    // No world earns anything: time travel pays its seconds as gold.
    EXPECT_EQ(travel.BonusValue.Value(), 3600.0);
    EXPECT_EQ(boost.DisplayValue(), "x2");
    EXPECT_EQ(boost.Duration().Value(), 1800.0);
}

}  // namespace
