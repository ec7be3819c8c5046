/*
 * Drives the prize wheel popup through whole spins, from the random draw to the reward popup and
 * the diamonds or gold it pays. Open shows the popup and replaces its random source with one that
 * takes numbers from the draws queue, so a test picks the slot and the angle before it starts a
 * spin. A spin for a video then needs the video completed, time for the wheel to turn, and the
 * reward closed before the next one. The singleton data manager holds the spin count, the free
 * spin and the jackpot, which the tests read or set directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "economy/settings/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/ui/popups/GamePopupsFixture.h"
#include "ui/popups/RewardPopup.h"
#include "ui/popups/SpinDataManager.h"
#include "ui/popups/SpinOpenerButton.h"
#include "ui/popups/SpinPopup.h"

namespace {

using GamePopupsTests::AdNotice;
using Vesk::SecuredDouble;

// The shipped wheel: 0 diamonds 10, 1 an hour of income, 2 a money boost, 3 diamonds 25, 4 four
// hours of income, 5 the jackpot (base 50, increment 5). The draws are scripted: each spin takes
// r and then the resting angle θ.
class PrizeWheelTest : public GamePopupsTests::GamePopupsFixture {
protected:
    // Returns null when the popup on top is not the wheel, so callers assert before using it. The
    // hook reads the queue at the moment of the draw, which lets a test fill draws after opening.
    SpinPopup* Open() {
        popups->ShowSpinPopup();
        auto* wheel = dynamic_cast<SpinPopup*>(popups->Current());
        if (!wheel) return nullptr;
        wheel->randomRange = [this](float min, float max) {
            // An empty queue gives the low end of the range, so an unscripted draw is still
            // repeatable. A negative entry stands for the middle of whatever range was asked for:
            // -1 with a range of 0 to 10 gives 5.
            if (draws.empty()) return min;
            const float d = draws.front();
            draws.pop_front();
            return d < 0.0f ? (min + max) / 2.0f : d;
        };
        RunSeconds(0.5);
        return wheel;
    }
    // The weights' running sum up to and including slot j, as the draw that lands on it.
    float DrawFor(std::size_t j) {
        // With weights 2, 3 and 5, DrawFor(1) is 5, the upper end of slot 1's share.
        float sum = 0.0f;
        for (std::size_t i = 0; i <= j; ++i) sum += SpinDataManager::Instance()->Item(i)->probability.AsFloat();
        return sum;
    }
    // Long enough for one turn to finish and its reward to appear.
    void Turn() { RunSeconds(3.2); }
    // Closes the reward shown over the wheel.
    void CloseReward() {
        auto* reward = dynamic_cast<RewardPopup*>(popups->Current());
        // A failed ASSERT returns from this helper alone: the failure is recorded, but the calling
        // test goes on.
        ASSERT_NE(reward, nullptr);
        reward->OnCloseButtonClicked();
        RunSeconds(0.5);
    }
    static float RestingAngle(SpinPopup& wheel) {
        float z = wheel.spin->localEulerAngles().z;
        // fmod keeps the sign of its input, so an angle of -90 still has to be moved up to 270.
        z = std::fmod(z, 360.0f);
        return z < 0.0f ? z + 360.0f : z;
    }

    std::deque<float> draws;
};

TEST_F(PrizeWheelTest, TheFreeSpinTurnsToTheDrawnSlotAndPaysItOnceForGood) {
    SpinPopup* wheel = Open();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(wheel->Clickable());
    EXPECT_TRUE(wheel->FreeSpin());
    const double gems = world->Diamond().Value();
    draws = {DrawFor(3), 180.0f};
    wheel->DoFreeSpin();
    EXPECT_FALSE(wheel->Clickable());
    // Checked before any time passes: the used spin is saved as the wheel starts, not when the
    // reward comes.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("FREE_SPIN_COUNT", ""), "0");
    // The back key and the cross do nothing while it turns.
    wheel->OnCloseByBackPhysics();
    wheel->OnCloseButtonClicked();
    // 1.5 and 1.7 seconds add up to the 3.2 of Turn(), split so the popup can be checked halfway.
    RunSeconds(1.5);
    EXPECT_TRUE(wheel->IsShown());
    RunSeconds(1.7);
    EXPECT_NEAR(RestingAngle(*wheel), 180.0f, 0.5f);
    // Eight turns are 2880 degrees, or 48 steps of 60; the bound of 40 leaves some slack.
    EXPECT_GE(wheel->Ticks(), 40) << "about one tick per 60 degrees of eight turns";
    auto* reward = dynamic_cast<RewardPopup*>(popups->Current());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->Data().type, RewardType::Diamond);
    EXPECT_DOUBLE_EQ(world->Diamond().Value() - gems, 25.0);
    CloseReward();
    EXPECT_TRUE(wheel->Clickable());
    // If the second call were let through, the wheel would lock as it did above. Staying clickable
    // shows that it was refused.
    draws = {DrawFor(0), 0.0f};
    wheel->DoFreeSpin();
    EXPECT_TRUE(wheel->Clickable()) << "the free spin is gone";
    EXPECT_DOUBLE_EQ(world->Diamond().Value() - gems, 25.0);
}

TEST_F(PrizeWheelTest, SlotThreeRestsWithinItsSectorWhateverTheDrawnAngle) {
    SpinPopup* wheel = Open();
    ASSERT_NE(wheel, nullptr);
    SetVideoAvailable(true);
    // Six slots share the circle, so slot 3 covers 60 degrees around 180. Two angles lie near its
    // ends, and -1 takes the middle of the range the wheel asks for. The limits below allow half a
    // degree of error beyond 155 and 205.
    for (float theta : {155.0f, 205.0f, -1.0f}) {
        draws = {DrawFor(3) - 0.01f, theta};
        wheel->Spin();
        CompleteVideo();
        Turn();
        const float angle = RestingAngle(*wheel);
        EXPECT_GE(angle, 154.5f) << theta;
        EXPECT_LE(angle, 205.5f) << theta;
        CloseReward();
        SetVideoAvailable(true);
    }
}

TEST_F(PrizeWheelTest, ASpinForAVideoCountsOnlyWhenTheVideoCompletes) {
    SpinPopup* wheel = Open();
    ASSERT_NE(wheel, nullptr);
    SpinDataManager* manager = SpinDataManager::Instance();
    ASSERT_EQ(manager->SpinCount().Value(), 3);
    SetVideoAvailable(true);
    EXPECT_TRUE(wheel->EnableSpin());
    wheel->Spin();
    EXPECT_FALSE(wheel->Clickable());
    // The advert closes without completing: the wheel is released and the count stays at 3.
    Push(AdNotice::RewardedClosed);
    EXPECT_TRUE(wheel->Clickable());
    EXPECT_EQ(manager->SpinCount().Value(), 3);

    SetVideoAvailable(true);
    draws = {DrawFor(0), 0.0f};
    wheel->Spin();
    // The second call comes while the first waits for its video and must not show another. The
    // total of 2 is the abandoned video plus this one.
    wheel->Spin();
    EXPECT_EQ(VideoShows(), 2);
    CompleteVideo();
    EXPECT_EQ(manager->SpinCount().Value(), 2);
    Turn();
    CloseReward();

    // With no spin left the button does nothing and the counter tells the next refill.
    manager->SetSpinCount(Vesk::SecuredInt(0));
    // The free spin is kept apart from the counted ones: with the count at 0 it is still on offer.
    EXPECT_FALSE(wheel->EnableSpin());
    EXPECT_TRUE(wheel->FreeSpin());
    SetVideoAvailable(true);
    wheel->Spin();
    EXPECT_EQ(VideoShows(), 2);
    // The clock stands 2:05 past noon, and 24:00:00 less 0:02:05 is 23:57:55, so the wait runs to
    // the next noon and not to midnight.
    SetDeviceUtcNow(Engine::DateTime(2024, 1, 1, 12, 2, 5, Engine::DateTimeKind::Utc));
    EXPECT_EQ(manager->SpintCountString(), "Next Spin: 23:57:55");
}

TEST_F(PrizeWheelTest, TheJackpotGrowsWithOtherWinsPaysWhatItShowedAndStartsAgain) {
    SpinPopup* wheel = Open();
    ASSERT_NE(wheel, nullptr);
    SpinItemData* jackpot = SpinDataManager::Instance()->Item(5);
    ASSERT_NE(dynamic_cast<SpinItemDataJackpot*>(jackpot), nullptr);
    EXPECT_EQ(jackpot->DisplayValue(), "+50");
    const double gems = world->Diamond().Value();
    // Each win of slot 0 pays 10 and adds 5 to the jackpot, so two wins take it from 50 to 60.
    for (int spin = 0; spin < 2; ++spin) {
        SetVideoAvailable(true);
        draws = {DrawFor(0), 0.0f};
        wheel->Spin();
        CompleteVideo();
        Turn();
        CloseReward();
    }
    EXPECT_EQ(jackpot->DisplayValue(), "+60");
    SetVideoAvailable(true);
    draws = {DrawFor(5), 300.0f};
    wheel->Spin();
    CompleteVideo();
    Turn();
    // The jackpot pays the 60 on display, not the 65 it would reach if its own spin raised it
    // first. Both the display and the saved value then return to 50.
    EXPECT_DOUBLE_EQ(world->Diamond().Value() - gems, 10.0 + 10.0 + 60.0);
    EXPECT_EQ(jackpot->DisplayValue(), "+50");
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("SPIN_JACKPOT_VALUE", 0.0f), 50.0f);
}

TEST_F(PrizeWheelTest, TimeTravelWithoutIncomePaysItsSecondsAsGold) {
    SpinPopup* wheel = Open();
    ASSERT_NE(wheel, nullptr);
    // The world has no income here, so an hour of it would be worth 0. The slot's 3600 seconds are
    // paid as 3600 gold instead.
    ASSERT_EQ(SpinDataManager::Instance()->Item(1)->BonusValue.Value(), 3600.0);
    const double gold = Gold();
    draws = {DrawFor(1), 60.0f};
    wheel->DoFreeSpin();
    Turn();
    auto* reward = dynamic_cast<RewardPopup*>(popups->Current());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->Data().type, RewardType::Gold);
    EXPECT_DOUBLE_EQ(Gold() - gold, 3600.0);
}

TEST_F(PrizeWheelTest, AWheelCoveredInTheFrameItOpensStillBecomesClosable) {
    popups->ShowSpinPopup();
    auto* wheel = dynamic_cast<SpinPopup*>(popups->Current());
    ASSERT_NE(wheel, nullptr);
    // No frame runs between the two popups, so the wheel is covered before its opening can finish.
    // It has to finish once uncovered, or it would stay on screen with no way to close it.
    RewardPopup* reward = RewardPopup::Show(RewardType::Diamond, SecuredDouble(5.0), SecuredDouble(0.0), {}, false);
    ASSERT_NE(reward, nullptr);
    RunSeconds(0.5);
    EXPECT_FALSE(wheel->sceneObject()->activeSelf()) << "paused under the reward";
    reward->OnCloseButtonClicked();
    RunSeconds(0.5);
    EXPECT_TRUE(wheel->Clickable());
    wheel->OnCloseByBackPhysics();
    RunSeconds(0.5);
    EXPECT_FALSE(wheel->IsShown());
}

TEST_F(PrizeWheelTest, TheOpenerShowsTheFreeLabelAndTheDotAndOpensTheWheel) {
    auto* opener = Engine::Object::FindObjectOfType<SpinOpenerButton>();
    ASSERT_NE(opener, nullptr);
    Engine::SceneObject* free = opener->transform()->Find("Free")->sceneObject();
    Engine::SceneObject* dot = opener->transform()->Find("Dot")->sceneObject();
    EXPECT_TRUE(free->activeSelf());
    EXPECT_FALSE(dot->activeSelf()) << "no video yet";
    // The wheel's data refreshes its listeners every half second of game time.
    Engine::Time::SetTimeScale(1.0f);
    SetVideoAvailable(true);
    // 0.6 seconds takes in one half-second refresh, which is how the dot learns of the video.
    RunSeconds(0.6);
    EXPECT_TRUE(dot->activeSelf());
    SpinDataManager::Instance()->SetIsFreeSpin(false);
    // No time is run after the flag changes: the label must follow at once, without waiting for
    // the refresh.
    EXPECT_FALSE(free->activeSelf());
    opener->OnPressed();
    EXPECT_NE(dynamic_cast<SpinPopup*>(popups->Current()), nullptr);
}

}  // namespace
