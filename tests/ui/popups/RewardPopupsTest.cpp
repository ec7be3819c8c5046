/*
 * Checks how much each reward popup pays, to which world, and by which way of closing. The tests
 * read the balance, show a popup, close it by the button, the back key, a replacement or a
 * completed video, and compare the difference. Popups of different kinds answer the same action
 * differently, so a rule proved for one does not hold for the next. The later tests cover the
 * fairy that offers easy money, the coins that the header holds back while a reward is open, and
 * the money boost that runs through the gold power-up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "economy/time/TimeUtils.h"
#include "economy/world/Universe.h"
#include "platform/core/Object.h"
#include "platform/core/Texture.h"
#include "platform/ui/Sprite.h"
#include "tests/ui/popups/GamePopupsFixture.h"
#include "ui/popups/EzMoneyFairy.h"
#include "ui/popups/EzMoneyPopup.h"
#include "ui/popups/OfflineCashPopup.h"
#include "ui/popups/RewardPopup.h"
#include "ui/popups/UpgradeCongratzPopup.h"

namespace {

using Engine::LogLevel;
using GamePopupsTests::AdNotice;
using Vesk::SecuredDouble;

class RewardPopupsTest : public GamePopupsTests::GamePopupsFixture {
protected:
    // Null when the popup on top is of another kind. The one frame lets the new popup settle
    // before a test acts on it.
    OfflineCashPopup* ShowOffline(double amount) {
        popups->ShowOffline(SecuredDouble(amount));
        Step();
        return dynamic_cast<OfflineCashPopup*>(popups->Current());
    }
    UpgradeCongratzPopup* ShowCongratz(Aspect* aspect, double bonus) {
        auto snapshot = std::make_shared<Engine::Texture2D>(64, 32, Engine::TextureFormat::RGBA32, false);
        // The popup takes its data by position: the aspect, then the bonus, then the snapshot. The
        // snapshot is 64 wide, which the sprite test checks.
        std::vector<Engine::Any> data{Engine::Any(aspect), Engine::Any(SecuredDouble(bonus)), Engine::Any(snapshot)};
        auto* popup = popups->Show<UpgradeCongratzPopup>(true, Engine::Any(data), false, true);
        Step();
        return popup;
    }
};

TEST_F(RewardPopupsTest, OfflineCollectGivesTheBonusOnceAndTheVideoTwiceNeverBoth) {
    SetVideoAvailable(true);
    OfflineCashPopup* popup = ShowOffline(1000.0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->BonusString(), SecuredDouble(1000.0).ToString());
    double before = Gold();
    // Closing pays the plain bonus of 1000.
    popup->Close();
    EXPECT_DOUBLE_EQ(Gold() - before, 1000.0);
    EXPECT_FALSE(popup->IsShown());

    popup = ShowOffline(1000.0);
    before = Gold();
    popup->OnVideoButtonPressed();
    // The second press is refused with a logged error while the first video is pending, so one
    // video is shown and the bonus is doubled once, to 2000.
    popup->OnVideoButtonPressed();
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Don't try to double tap!!!"));
    EXPECT_EQ(VideoShows(), 1);
    CompleteVideo();
    // 2000 in all, not 3000: the video's payment replaces the one for closing.
    EXPECT_DOUBLE_EQ(Gold() - before, 2000.0);
    EXPECT_FALSE(popup->IsShown());
    // The frame's cross of a popup already gone grants nothing more.
    RunFrames(20);
    EXPECT_DOUBLE_EQ(Gold() - before, 2000.0);
}

TEST_F(RewardPopupsTest, AVideoClosedEarlyOrTheBackKeyOrAReplacementGrantsNothing) {
    SetVideoAvailable(true);
    OfflineCashPopup* popup = ShowOffline(700.0);
    const double before = Gold();
    popup->OnVideoButtonPressed();
    Push(AdNotice::RewardedClosed);
    EXPECT_TRUE(popup->IsShown());
    // The flag must drop when the video is closed early, or the popup would go on treating a later
    // press as a double tap.
    EXPECT_FALSE(popup->videoing);
    // For this popup the back key gives the bonus up, unlike the close button.
    popup->OnCloseByBackPhysics();
    RunFrames(20);
    EXPECT_DOUBLE_EQ(Gold(), before);

    popup = ShowOffline(300.0);
    // The second popup takes the place of the first, whose 300 is lost. Closing the second pays
    // its own 500 and not 800.
    popup = ShowOffline(500.0);
    RunFrames(20);
    EXPECT_DOUBLE_EQ(Gold(), before);
    popup->OnCloseButtonClicked();
    EXPECT_DOUBLE_EQ(Gold() - before, 500.0);
}

TEST_F(RewardPopupsTest, CongratulationsPayOnceByAnyCloseAndThreeTimesAfterTheVideo) {
    Aspect* health = world->AspectHealth();
    UpgradeCongratzPopup* popup = ShowCongratz(health, 500.0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Desc(), health->UpgradeCongratzString());
    ASSERT_NE(popup->CaptureSprite(), nullptr);
    EXPECT_EQ(popup->CaptureSprite()->rect().width, 64.0f);
    EXPECT_EQ(Engine::UI::Sprite::Find(UpgradeCongratzPopup::SnapshotSpriteName), popup->CaptureSprite());
    double before = Gold();
    popup->OnCloseButtonClicked();
    // A second click while the popup is closing must not pay again.
    popup->OnCloseButtonClicked();
    RunSeconds(0.5);
    EXPECT_DOUBLE_EQ(Gold() - before, 500.0);
    // Closing lets go of the snapshot: the sprite, the texture and the entry under the shared
    // sprite name are all gone.
    EXPECT_EQ(popup->CaptureSprite(), nullptr);
    EXPECT_EQ(popup->CapturedTex(), nullptr);
    EXPECT_EQ(Engine::UI::Sprite::Find(UpgradeCongratzPopup::SnapshotSpriteName), nullptr);
    // Dismissing a popup that is already closed adds nothing to the 500 paid.
    popup->Dismiss();
    RunSeconds(0.5);
    EXPECT_DOUBLE_EQ(Gold() - before, 500.0);

    SetVideoAvailable(true);
    popup = ShowCongratz(health, 500.0);
    before = Gold();
    popup->OnVideoButtonPressed();
    CompleteVideo();
    RunSeconds(0.5);
    // Three times the bonus of 500, with nothing added for the closing itself.
    EXPECT_DOUBLE_EQ(Gold() - before, 1500.0);
    EXPECT_FALSE(popup->IsShown());
}

TEST_F(RewardPopupsTest, CongratulationsPayTheAspectsOwnWorld) {
    Universe* universe = Universe::Instance();
    ASSERT_NE(universe, nullptr);
    Vesk::World* other = nullptr;
    // Picks a world that is not the current one and skips empty references. With several to choose
    // from, the last one wins.
    for (const auto& w : universe->allWorlds) {
        if (w.Get() && w.Get() != world) other = w.Get();
    }
    ASSERT_NE(other, nullptr);
    const double otherBefore = other->Gold().Value();
    const double before = Gold();
    UpgradeCongratzPopup* popup = ShowCongratz(other->AspectCareer(), 250.0);
    // Here the back key does pay, unlike in the offline popup. The gold goes to the world that
    // owns the aspect, and the current world's balance stays put.
    popup->OnCloseByBackPhysics();
    RunSeconds(0.5);
    EXPECT_DOUBLE_EQ(other->Gold().Value() - otherBefore, 250.0);
    EXPECT_DOUBLE_EQ(Gold(), before);
}

TEST_F(RewardPopupsTest, EasyMoneyIsTheValueForBoostSecondsWithAFloorAndOnlyAVideoPaysIt) {
    struct Case {
        double value;
        double bonus;
    };
    // The bonus is the value times 300, rounded, and at least 100. So 0.2 gives 60 and is raised
    // to 100, 1.2345 gives 370.35 and is rounded to 370, and 10 gives 3000.
    for (const Case& c : {Case{0.2, 100.0}, Case{1.2345, 370.0}, Case{0.0, 100.0}, Case{10.0, 3000.0}}) {
        auto* popup = popups->Show<EzMoneyPopup>(true, Engine::Any(c.value), true, true);
        ASSERT_NE(popup, nullptr);
        EXPECT_DOUBLE_EQ(popup->Bonus.Value(), c.bonus) << c.value;
        popup->Dismiss();
        Step();
    }
    SetVideoAvailable(true);
    auto* popup = popups->Show<EzMoneyPopup>(true, Engine::Any(1.2345), true, true);
    Step();
    double before = Gold();
    // Closing without the video pays nothing, so the popup is shown again for the paying case.
    popup->OnCloseButtonClicked();
    RunSeconds(0.5);
    EXPECT_DOUBLE_EQ(Gold(), before);
    popup = popups->Show<EzMoneyPopup>(true, Engine::Any(1.2345), true, true);
    Step();
    popup->OnVideoButtonPressed();
    CompleteVideo();
    EXPECT_DOUBLE_EQ(Gold() - before, 370.0);
    EXPECT_FALSE(popup->IsShown());
}

TEST_F(RewardPopupsTest, TheFairyWaitsForAVideoAndAnEarningParameter) {
    auto* fairy = Engine::Object::FindObjectOfType<EzMoneyFairy>();
    ASSERT_NE(fairy, nullptr);
    Engine::Time::SetTimeScale(1.0f);
    // Equal ends fix the wait at one second, which makes the spawn times below predictable.
    fairy->spawnInterval = Tolvane::RangeFloat(1.0f, 1.0f);
    fairy->parameter.name = "TestFairyValue";
    // Switched off and on so that the fairy starts afresh with the interval and the name just set.
    fairy->sceneObject()->SetActive(false);
    fairy->sceneObject()->SetActive(true);
    // No video: no flight.
    RunSeconds(3.0);
    EXPECT_FALSE(fairy->IsFlying());
    // A video but a parameter of 0 (none by that name): no flight either.
    SetVideoAvailable(true);
    // Three seconds span several one-second intervals, so a missing flight is a refusal and not a
    // wait still running.
    RunSeconds(3.0);
    EXPECT_FALSE(fairy->IsFlying());
    // The shipped parameter, the world's income, once it earns.
    fairy->parameter.name = "IncomeFinal";
    ASSERT_EQ(fairy->ParameterValue(), 0.0) << "a fresh world earns nothing yet";
    Generator* first = world->AspectHealth()->SortedGenerators().front().Get();
    // One upgrade gives the world its first income, which lifts the parameter above 0.
    first->Upgrade();
    ASSERT_GT(fairy->ParameterValue(), 0.0);
    RunSeconds(1.5);
    ASSERT_TRUE(fairy->IsFlying());
    EXPECT_TRUE(fairy->fairy->sceneObject()->activeSelf());
    // It falls and sways, then leaves the area.
    const float startY = fairy->Y();
    RunSeconds(1.0);
    EXPECT_LT(fairy->Y(), startY);
    bool landed = false;
    // The limit of 2400 frames keeps a fairy that never lands from hanging the test. Landing
    // counts once the flight has ended and the object is hidden too.
    for (int frame = 0; frame < 60 * 40 && !landed; ++frame) {
        Step();
        landed = !fairy->IsFlying() && !fairy->fairy->sceneObject()->activeSelf();
    }
    EXPECT_TRUE(landed);
    // The next one comes after the interval.
    RunSeconds(1.2);
    EXPECT_TRUE(fairy->IsFlying());
}

TEST_F(RewardPopupsTest, PressingTheFairyOffersItsValue) {
    auto* fairy = Engine::Object::FindObjectOfType<EzMoneyFairy>();
    ASSERT_NE(fairy, nullptr);
    world->AspectHealth()->SortedGenerators().front()->Upgrade();
    // Starts the flight directly, without waiting for an interval or a video.
    fairy->ShowFairy();
    fairy->OnPressed();
    Step();
    auto* popup = dynamic_cast<EzMoneyPopup*>(popups->Current());
    ASSERT_NE(popup, nullptr);
    // The same rule as for the popup alone: 300 seconds of the current value, rounded, with 100 as
    // the least.
    EXPECT_DOUBLE_EQ(popup->Bonus.Value(), std::max(100.0, SecuredDouble(fairy->ParameterValue() * 300.0).Round().Value()));
    EXPECT_FALSE(fairy->IsFlying());
}

TEST_F(RewardPopupsTest, GoldAndDiamondRewardsAddAtOnceWhenAsked) {
    const double gold = Gold();
    const double gems = world->Diamond().Value();
    // The last argument decides who pays. With true the popup adds the amount as it is shown,
    // before any close; with false it only displays what the caller has granted.
    RewardPopup* popup = RewardPopup::Show(RewardType::Gold, SecuredDouble(1234.0), SecuredDouble(0.0), {}, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->ShowGoldContainer());
    EXPECT_FALSE(popup->ShowDiamondContainer());
    EXPECT_DOUBLE_EQ(Gold() - gold, 1234.0);
    popup->OnCloseButtonClicked();
    RunSeconds(0.5);
    popup = RewardPopup::Show(RewardType::Diamond, SecuredDouble(25.0), SecuredDouble(0.0), {}, false);
    EXPECT_TRUE(popup->ShowDiamondContainer());
    EXPECT_DOUBLE_EQ(world->Diamond().Value(), gems) << "already granted by the caller";
    popup->OnCloseButtonClicked();
    RunSeconds(0.5);
    popup = RewardPopup::Show(RewardType::Diamond, SecuredDouble(25.0), SecuredDouble(0.0), {}, true);
    // One payment of 25 after two diamond popups, since the first was shown with false.
    EXPECT_DOUBLE_EQ(world->Diamond().Value() - gems, 25.0);
}

TEST_F(RewardPopupsTest, TheHeaderCatchesUpWhenTheHeldCoinsLandAfterAnyDismissal) {
    ASSERT_NE(AddSharedEffects(), nullptr);
    // The coins fly on game time.
    Engine::Time::SetTimeScale(1.0f);
    struct Road {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*close)(RewardPopup&, PopupController&);
    };
    const Road roads[] = {
        {"close button", [](RewardPopup& p, PopupController&) { p.OnCloseButtonClicked(); }},
        {"back key", [](RewardPopup& p, PopupController&) { p.OnCloseByBackPhysics(); }},
        {"closed by the next popup", [](RewardPopup&, PopupController& c) { c.Show<EzMoneyPopup>(true, Engine::Any(1.0), true, true); }},
        {"all closed", [](RewardPopup&, PopupController& c) { c.Container()->DismissAllPopups(); }},
    };
    for (const Road& road : roads) {
        // Clears what the previous road left open, such as the easy money popup, so each road
        // starts from an empty layer.
        popups->Container()->DismissAllPopups();
        RunSeconds(0.5);
        // Read again for each road, since every pass leaves the header 500 higher.
        const double shown = world->DisplayGold().Value();
        RewardPopup* popup = RewardPopup::Show(RewardType::Gold, SecuredDouble(500.0), SecuredDouble(0.0), {}, true);
        ASSERT_NE(popup, nullptr) << road.name;
        EXPECT_TRUE(popup->Effect().IsActive()) << road.name;
        // Two seconds on game time would show any coins that set off too early; the header must
        // not move until the popup goes.
        RunSeconds(2.0);
        EXPECT_DOUBLE_EQ(world->DisplayGold().Value(), shown) << road.name << ": held while the popup is open";
        road.close(*popup, *popups);
        // The effect ends with the popup, whichever road closed it, and the held coins are
        // released.
        EXPECT_FALSE(popup->Effect().IsActive()) << road.name;
        // Time for the coins to land. The header must then have gained the full 500, with nothing
        // left counted as flying.
        RunSeconds(2.5);
        EXPECT_NEAR(world->DisplayGold().Value(), shown + 500.0, 1e-6) << road.name;
        EXPECT_DOUBLE_EQ(world->FlyingGold().value().Value(), 0.0) << road.name;
    }
}

TEST_F(RewardPopupsTest, AMoneyBoostStartsOrExtendsTheGoldPowerUpByExactlyItsDuration) {
    Vesk::PowerUp* gold = world->PowerUpManager()->goldPowerUp.Get();
    ASSERT_NE(gold, nullptr);
    ASSERT_FALSE(gold->Activated());
    RewardPopup* popup = RewardPopup::Show(RewardType::MoneyBoost, SecuredDouble(2.0), SecuredDouble(1800.0), {}, true);
    EXPECT_TRUE(popup->ShowMoneyBoostContainer());
    EXPECT_EQ(popup->DurationString(), "30:00");
    ASSERT_TRUE(gold->Activated());
    // Counted from the current time, as the power-up was not running: now plus 1800 seconds, shown
    // as 30:00.
    EXPECT_DOUBLE_EQ(gold->EndTime().Value(), TimeUtils::CurrentSeconds() + 1800.0);
    popup->OnCloseButtonClicked();
    RunSeconds(0.5);
    const double end = gold->EndTime().Value();
    RewardPopup::Show(RewardType::MoneyBoost, SecuredDouble(2.0), SecuredDouble(600.0), {}, true);
    // The 600 seconds are added to the old end and not to the current time. Half a second has
    // passed since the first boost, so no running time is lost and the total is 2400.
    EXPECT_DOUBLE_EQ(gold->EndTime().Value(), end + 600.0);
}

TEST_F(RewardPopupsTest, AMoneyBoostWithoutAGoldPowerUpGrantsNothingAndSaysSo) {
    Vesk::PowerUpManager* manager = world->PowerUpManager();
    // Keeps a reference to the power-up so that it can be put back after the popup has been shown
    // without one.
    const Engine::Ref<Vesk::PowerUp> gold = manager->goldPowerUp;
    manager->goldPowerUp = Engine::Ref<Vesk::PowerUp>();
    RewardPopup::Show(RewardType::MoneyBoost, SecuredDouble(2.0), SecuredDouble(600.0), {}, true);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[RewardPopup] No gold power-up in the current world for a money boost"));
    manager->goldPowerUp = gold;
    // The power-up is back in place but still idle: the boost was dropped and not saved up for
    // later.
    EXPECT_FALSE(gold->Activated());
}

}  // namespace
