/*
 * Drives the HUD's power-up buttons through scripted adverts, activations and frames, then reads
 * their scale, text, ring and layout. The fixture injects two power-ups into a parameter graph,
 * hands them to a manager, and points the selectors at that manager, so a button finds its
 * power-up by name. Adverts are simulated by pushing notices and stepping frames until the
 * main-thread queue is empty. Fields are set on a button before OnWorldSet attaches it. The
 * resolver and the activator's videoing flag are static, so they are shared between buttons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "economy/items/PowerUpSelector.h"
#include "economy/parameters/Parameters.h"
#include "platform/math/Gradient.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "presentation/rooms/AbstractRoom.h"
#include "services/ads/Mediation.h"
#include "services/executors/Executor.h"
#include "services/executors/MainThreadExecutor.h"
#include "tests/services/ads/AdsFixture.h"
#include "tests/support/UIFixture.h"
#include "ui/main/PowerupViewActivator.h"
#include "ui/main/PowerupViewCommon.h"
#include "ui/main/PowerupViewTimer.h"

namespace {

using Engine::Sdk::AdNetwork;
using Engine::Sdk::AdNotice;
using Vesk::PowerUp;
using Vesk::SecuredDouble;

// The type is a plain field, so one room object can stand for a foreign room and then for a
// matching one.
class RoomOfType : public AbstractRoom {
public:
    ::RoomType type = ::RoomType::Health;
    ::RoomType roomType() const override { return type; }
};

// One world's power-ups on a real graph, a scripted advert network, and a HUD row of round
// buttons in a horizontal layout group. Device clock and game time advance together.
class PowerupHudTest : public TestSupport::UIFixture {
protected:
    // Advert state is cleaned before the scripted network starts, since it is process-wide and
    // could carry over from an earlier test. The executors exist before Mediation initializes,
    // because Drain needs a running main-thread queue to finish that work.
    void SetUp() override {
        UIFixture::SetUp();
        AdsTest::CleanAdvertState();
        auto* services = MakeObject("Services");
        services->AddComponent<Executor>();
        services->AddComponent<MainThreadExecutor>();
        while (MainThreadExecutor::Pending() > 0) Step();
        AdNetwork::StartScripted();
        Mediation::Initialize();
        Drain();

        graph = std::make_unique<Vesk::Parameters>();
        manager = std::make_unique<Vesk::PowerUpManager>();
        manager->goldPowerUp = Engine::Ref<PowerUp>(Make("VideoGold", 2.0));
        manager->goldPowerUpX4 = Engine::Ref<PowerUp>(Make("GoldX4", 4.0));
        // Both power-ups are injected into the graph and assigned to the manager before Wakeup, so
        // the manager wakes with its references complete.
        for (auto& p : powerUps) graph->Inject(*p);
        manager->Wakeup();
        // The lambda captures the fixture and reads the manager at call time. It must not outlive
        // the test, so TearDown clears it first.
        Vesk::PowerUpSelector::SetCurrentManagerResolver([this] { return manager.get(); });

        canvas = MakeCanvas("Main");
        row = MakeElement<Engine::UI::HorizontalLayoutGroup>("Hud", canvas, {600, 120});
        row->SetSpacing(10);
    }
    // Goes from user to used: the resolver stops handing out the manager, then the manager goes
    // before the power-ups it refers to, and the graph they were injected into goes after them.
    void TearDown() override {
        Vesk::PowerUpSelector::SetCurrentManagerResolver(nullptr);
        manager.reset();
        powerUps.clear();
        graph.reset();
        AdsTest::CleanAdvertState();
        UIFixture::TearDown();
    }

    // The vector owns each power-up through a unique_ptr, so the returned pointer stays valid when
    // later calls make the vector grow. The full duration is 600 seconds, which is the base of the
    // ring fractions the tests expect. Both power-ups name the same parameter.
    PowerUp* Make(const std::string& name, double factor) {
        powerUps.push_back(std::make_unique<PowerUp>());
        PowerUp* p = powerUps.back().get();
        p->id = "id-" + name;
        p->name = name;
        p->factor = SecuredDouble(factor);
        p->defaultFactor = SecuredDouble(1.0);
        p->duration = SecuredDouble(600.0);
        p->parameter.name = "VideoGoldMultiplier";
        return p;
    }
    PowerUp* Gold() const { return manager->VideoGold(); }
    PowerUp* GoldX4() const { return manager->VideoGoldX4(); }

    // Gives up after 100 frames, so work that keeps posting more work ends in a failed expectation
    // instead of a hang.
    void Drain() {
        for (int i = 0; i < 100 && MainThreadExecutor::Pending() > 0; ++i) Step();
    }
    // Returns only after draining, so a test can check the effects on its next line. A reward
    // notice replaces the whole data record, so the available argument has no effect for it.
    void Push(AdNotice notice, bool available = false) {
        Engine::Sdk::AdNoticeData data = AdsTest::Notice(notice);
        data.available = available;
        if (notice == AdNotice::RewardedRewarded) data = AdsTest::RewardNotice();
        AdNetwork::Push(data);
        Drain();
    }
    void SetVideoAvailable(bool available) { Push(AdNotice::RewardedAvailabilityChanged, available); }
    // Counts over the whole call log, not since the last check, so a test that expects one show
    // must not have started another earlier.
    int VideoShows() {
        int shows = 0;
        for (const auto& call : AdNetwork::Calls()) shows += call.operation == "ShowRewardedVideo" ? 1 : 0;
        return shows;
    }

    // A round HUD button with the common part's widgets; T is its view.
    template <class T>
    T* MakeButton(const std::string& name, const char* selector) {
        auto* rect = MakeRect(name, row, {100, 100});
        Engine::SceneObject* object = rect->sceneObject();
        auto* group = object->AddComponent<Engine::UI::CanvasGroup>();
        auto* element = object->AddComponent<Engine::UI::LayoutElement>();
        element->SetPreferredWidth(100);
        auto* ring = MakeElement<Engine::UI::Image>(name + "Ring", rect, {100, 100});
        T* view = object->AddComponent<T>();
        view->powerUpSelector = Vesk::PowerUpSelector(selector);
        auto* common = object->AddComponent<PowerupViewCommon>();
        common->canvasGroup = Engine::Ref<Engine::UI::CanvasGroup>(group);
        common->layoutElement = Engine::Ref<Engine::UI::LayoutElement>(element);
        common->timeFillImg = Engine::Ref<Engine::UI::Image>(ring);
        // White at 0 and red at 1 with full alpha, so a change of the ring's color can be told
        // from its starting color.
        common->timeFillGradient.SetKeys({{Engine::Color(1, 1, 1, 1), 0.0f}, {Engine::Color(1, 0, 0, 1), 1.0f}}, {{1.0f, 0.0f}});
        // A flat curve: the speed is 2 whatever the fill, so the blink phase after a given time
        // can be worked out by hand.
        common->timeFillBlinkSpeed = Engine::AnimationCurve::Linear(0.0f, 2.0f, 1.0f, 2.0f);
        // Comes last, when the selector and the common part's widgets are already in place.
        view->PreInit();
        return view;
    }
    // The range has equal ends, so the random idle time is exactly the given number. It is set
    // before OnWorldSet, which attaches the offer.
    PowerupViewActivator* MakeOffer(float idle = 2.0f) {
        auto* offer = MakeButton<PowerupViewActivator>("Offer", "VideoGold");
        offer->idleTime = Tolvane::RangeFloat(idle, idle);
        offer->OnWorldSet(nullptr);
        return offer;
    }
    // Does not attach the badge: the caller calls OnWorldSet itself, after setting a room type or
    // starting a power-up where the test needs that.
    PowerupViewTimer* MakeBadge(const std::string& name = "Badge") {
        auto* badge = MakeButton<PowerupViewTimer>(name, "VideoGold");
        badge->additionPowerUpSelectors = {Vesk::PowerUpSelector("VideoGoldX4")};
        badge->timer = Engine::Ref<Engine::UI::Text>(MakeElement<Engine::UI::Text>(name + "Text", badge->GetComponent<Engine::UI::RectTransform>(), {100, 40}));
        return badge;
    }
    // 0 means fully hidden and 1 fully shown. The change is animated, which is why tests run 0.3
    // seconds before reading it.
    static float ScaleOf(Engine::Component* view) { return view->transform()->localScale().x; }

    std::unique_ptr<Vesk::Parameters> graph;
    std::vector<std::unique_ptr<PowerUp>> powerUps;
    std::unique_ptr<Vesk::PowerUpManager> manager;
    Engine::UI::Canvas* canvas = nullptr;
    Engine::UI::HorizontalLayoutGroup* row = nullptr;
};

// The checks fall at 1.9 and 2.1 seconds, on either side of the 2-second idle time. The ring is
// near half about 2.1 seconds after the offer came up, and the window is over by about 4.2.
TEST_F(PowerupHudTest, TheOfferComesUpAfterItsIdleTimeAndGoesAfterItsWindow) {
    SetVideoAvailable(true);
    auto* offer = MakeOffer(2.0f);
    EXPECT_EQ(ScaleOf(offer), 0.0f);
    RunSeconds(1.9);
    EXPECT_FALSE(offer->Waiting());
    RunSeconds(0.2);
    ASSERT_TRUE(offer->Waiting());
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(offer), 1.0f);
    // The ring empties over the window.
    RunSeconds(1.7);
    EXPECT_NEAR(offer->TimeFillFactor(), 0.5f, 0.05f);
    RunSeconds(2.1);
    EXPECT_FALSE(offer->Waiting());
    RunSeconds(0.3);
    EXPECT_EQ(ScaleOf(offer), 0.0f);
    EXPECT_LT(offer->IdleTimed(), 0.5f) << "a new idle time began with the end of the window";
}

// The idle time runs out while no video is ready. One step after the video arrives is enough, so
// the elapsed idle time is kept and not started again.
TEST_F(PowerupHudTest, WithoutAVideoTheOfferWaitsAndComesUpWhenOneIsReady) {
    auto* offer = MakeOffer(1.0f);
    RunSeconds(3.0);
    EXPECT_FALSE(offer->Waiting());
    SetVideoAvailable(true);
    Step();
    EXPECT_TRUE(offer->Waiting());

    // Not asking for a video ready: the offer comes up on its idle time alone.
    SetVideoAvailable(false);
    auto* other = MakeButton<PowerupViewActivator>("Other", "VideoGoldX4");
    other->requireRVAvailable = false;
    other->idleTime = Tolvane::RangeFloat(1.0f, 1.0f);
    other->OnWorldSet(nullptr);
    RunSeconds(1.1);
    EXPECT_TRUE(other->Waiting());
}

TEST_F(PowerupHudTest, APowerUpStartedElsewhereEndsTheOfferAtOnceAndStopsTheIdleCount) {
    SetVideoAvailable(true);
    auto* offer = MakeOffer(1.0f);
    RunSeconds(1.2);
    ASSERT_TRUE(offer->Waiting());
    // Activated on the power-up itself, not through the button. No frame runs before the next
    // check, so the offer must end within this call; only its shrinking takes time.
    Gold()->Activate();
    EXPECT_FALSE(offer->Waiting());
    RunSeconds(0.3);
    EXPECT_EQ(ScaleOf(offer), 0.0f);
    // Five times the idle time, yet far less than the 600 seconds the power-up runs, so the idle
    // count has to stay at zero throughout.
    RunSeconds(5.0);
    EXPECT_FALSE(offer->Waiting());
    EXPECT_EQ(offer->IdleTimed(), 0.0f);
}

TEST_F(PowerupHudTest, TheOffersRewardStartsThePowerUpOnceAndASecondTapStartsNoVideo) {
    SetVideoAvailable(true);
    auto* offer = MakeOffer(1.0f);
    auto* second = MakeButton<PowerupViewActivator>("Second", "VideoGoldX4");
    second->idleTime = Tolvane::RangeFloat(1.0f, 1.0f);
    second->OnWorldSet(nullptr);
    offer->OnPressed();
    EXPECT_EQ(VideoShows(), 0) << "pressed before the offer is up";
    RunSeconds(1.2);
    ASSERT_TRUE(offer->Waiting() && second->Waiting());
    // Pressed through the common part this time, which has to pass the tap on to the view beside
    // it.
    offer->GetComponent<PowerupViewCommon>()->OnPressed();
    EXPECT_TRUE(PowerupViewActivator::videoing);
    // Availability is announced again during the video, so a missing video cannot be what holds
    // back the next two taps.
    SetVideoAvailable(true);
    second->OnPressed();
    offer->OnPressed();
    EXPECT_EQ(VideoShows(), 1);
    int starts = 0;
    // Counts only state changes that leave the power-up active, so other change words and a
    // deactivation do not add to the number. The handler refers to a local variable and has to be
    // removed before the test returns.
    Gold()->OnChanged.Add(this, "count", [&starts](PowerUp& p, const std::string& word) { starts += word == "state" && p.Activated(); });
    Push(AdNotice::RewardedRewarded);
    Push(AdNotice::RewardedClosed);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Gold()->Activated());
    EXPECT_NEAR(Gold()->Remaining().Value(), 600.0, 1.0);
    EXPECT_FALSE(GoldX4()->Activated());
    EXPECT_FALSE(PowerupViewActivator::videoing);
    EXPECT_FALSE(offer->Waiting());
    Gold()->OnChanged.Remove(this, "count");
}

TEST_F(PowerupHudTest, AVideoClosedEarlyGrantsNothingAndFreesTheButtons) {
    SetVideoAvailable(true);
    auto* offer = MakeOffer(1.0f);
    RunSeconds(1.2);
    offer->OnPressed();
    // Closed with no reward notice before it. The flag must still clear, or no other button could
    // start a video.
    Push(AdNotice::RewardedClosed);
    EXPECT_FALSE(Gold()->Activated());
    EXPECT_FALSE(PowerupViewActivator::videoing);
}

TEST_F(PowerupHudTest, TheBadgeShowsTheLargestRunningFactorThenTheOther) {
    auto* badge = MakeBadge();
    badge->OnWorldSet(nullptr);
    EXPECT_EQ(ScaleOf(badge), 0.0f);
    // With nothing running, the target falls back to the badge's own selector.
    EXPECT_EQ(badge->TargetPowerUp(), Gold());

    Gold()->Activate();
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(badge), 1.0f);
    EXPECT_EQ(badge->TargetPowerUp(), Gold());
    // Factor 4 beats the running factor 2. Of the full 600 seconds 120 are left, so the text reads
    // 02:00 and the ring 120 / 600 = 0.2, both without a frame in between.
    GoldX4()->Activate(SecuredDouble(120.0));
    EXPECT_EQ(badge->TargetPowerUp(), GoldX4());
    EXPECT_EQ(badge->timer->text(), "02:00");
    EXPECT_NEAR(badge->TimeFillFactor(), 0.2f, 0.01f);
    GoldX4()->Deactivate();
    EXPECT_EQ(badge->TargetPowerUp(), Gold());
    EXPECT_EQ(badge->timer->text(), Gold()->RemainingString());
    Gold()->Deactivate();
    RunSeconds(0.3);
    EXPECT_EQ(ScaleOf(badge), 0.0f);
}

TEST_F(PowerupHudTest, TheBadgeRefreshesAtAttachAndItsTextEverySecond) {
    // Started before the badge exists, so the badge gets no change event for it and must read the
    // state when it attaches. Its scale is 1 at once, without the growing animation, and the ring
    // is 300 / 600 = 0.5.
    Gold()->Activate(SecuredDouble(300.0));
    auto* badge = MakeBadge();
    badge->OnWorldSet(nullptr);
    EXPECT_FLOAT_EQ(ScaleOf(badge), 1.0f);
    EXPECT_EQ(badge->timer->text(), "05:00");
    EXPECT_NEAR(badge->TimeFillFactor(), 0.5f, 0.01f);

    // Moves the device clock directly, then runs just over a second so that the once-a-second text
    // refresh comes round.
    SetDeviceUtcNow(Engine::DateTime(2024, 1, 1, 12, 0, 10, Engine::DateTimeKind::Utc));
    RunSeconds(1.05);
    EXPECT_EQ(badge->timer->text(), "04:50");
}

TEST_F(PowerupHudTest, ARoomSpecificButtonHidesInOtherRoomsWithoutALayoutGap) {
    Gold()->Activate();
    GoldX4()->Activate();
    // Made first, so it stands before the plain badge in the row, and hiding it lets the plain one
    // move left.
    auto* special = MakeBadge("Special");
    special->specificRoomType = ::RoomType::Health;
    auto* plain = MakeBadge("Plain");
    special->OnWorldSet(nullptr);
    plain->OnWorldSet(nullptr);
    Step();
    auto* plainRect = plain->GetComponent<Engine::UI::RectTransform>();
    const float shownX = plainRect->anchoredPosition().x;

    RoomOfType* career = MakeObjectWith<RoomOfType>("CareerRoom");
    career->type = ::RoomType::Career;
    special->Rooms_onRoomChanged(career);
    Step();
    auto* group = special->GetComponent<Engine::UI::CanvasGroup>();
    EXPECT_TRUE(special->Hidden());
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(group->blocksRaycasts());
    // A button takes 100 units plus 10 of spacing. The neighbor moves by 110 in a left-aligned row
    // and by half of that, 55, in a centered one; both pass the threshold of 50.
    EXPECT_LT(plainRect->anchoredPosition().x, shownX - 50.0f) << "the plain badge moved into the gap";

    career->type = ::RoomType::Health;
    special->Rooms_onRoomChanged(career);
    Step();
    EXPECT_FALSE(special->Hidden());
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(plainRect->anchoredPosition().x, shownX);
    // A button for every room never hides.
    plain->Rooms_onRoomChanged(career);
    EXPECT_FALSE(plain->Hidden());
}

TEST_F(PowerupHudTest, TheRingPulsesOnlyWhilePartlyFilled) {
    auto* badge = MakeBadge();
    auto* common = badge->GetComponent<PowerupViewCommon>();
    const Engine::Color start = common->timeFillGradient.Evaluate(0.0f);
    // Both ends of the range are tried: a full ring and an empty one must keep phase 0 and the
    // gradient's first color.
    for (float fill : {1.0f, 0.0f}) {
        common->SetTimeFillFactor(fill);
        RunSeconds(0.4);
        EXPECT_EQ(common->TimeFillBlink(), 0.0f) << fill;
        EXPECT_EQ(common->timeFillImg->color(), start) << fill;
    }
    // At speed 2, a quarter of a second brings the phase to about 0.5, clear of the 0.3 bound.
    common->SetTimeFillFactor(0.5f);
    RunSeconds(0.25);
    EXPECT_GT(common->TimeFillBlink(), 0.3f);
    EXPECT_NE(common->timeFillImg->color(), start);
    // The phase wraps within [0, 2).
    RunSeconds(3.0);
    EXPECT_LT(common->TimeFillBlink(), 2.0f);
}

}  // namespace
