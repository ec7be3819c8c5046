/*
 * Plays the shopper's trip from waiting to shopping and out again, with her two state values as
 * the measure: the cycle state tells which part of the trip she is in, the shop state how far the
 * current visit has come. Frames run until the wanted pair is reached; at the counter the trip
 * then halts until the test raises "pay" and, after it, "payDone". Around this the tests check the
 * planned route, the limit set by the hands, and hiding the room in the middle of a visit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stages/woman/ShoppingStageFixture.h"

namespace {

using Cycle = ShoppingMain::CycleState;
using Visit = ShoppingMain::ShopState;

class ShoppingTripTest : public ShoppingTests::ShoppingStageFixture {
protected:
    // Both states must match in the same frame. The result is false when the time runs out, so
    // callers assert it. Calls made right after Open pass 10 s, because waiting and the first walk
    // come before the visit.
    bool Reach(Cycle cycle, Visit visit, double seconds = 6.0) {
        return RunUntil([&] { return shopper->CurrentCycleState == cycle && shopper->CurrentShopState == visit; }, seconds);
    }
    ShoppingShop* Target() const { return shopper->CurrentShopTarget.Get(); }
};

TEST_F(ShoppingTripTest, NoCapacityOrNoGoodsGiveAnEmptyRouteAndTheTripStopsThere) {
    struct Case {
        const char* name;
        int goods;
        int slots;
    };
    for (const Case c : {Case{"companions without item slots", 6, 0}, Case{"shops without goods", 0, 2}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a new street, so the fixture is taken down and set up by hand. The
        // framework has already run SetUp before the first case and runs TearDown after the last.
        TearDown();
        SetUp();
        BuildStreet(c.goods, c.slots);
        Open();
        ASSERT_TRUE(RunUntil([&] { return shopper->CurrentCycleState == Cycle::Shopping; }, 6.0));
        // Valid and empty are separate facts: the route was made, but it holds no shop. She then
        // stays in Shopping without a target.
        EXPECT_TRUE(shopper->Route.isValid);
        EXPECT_TRUE(shopper->Route.shops.Empty());
        RunSeconds(2.0);
        EXPECT_EQ(shopper->CurrentCycleState, Cycle::Shopping);
        EXPECT_EQ(Target(), nullptr);
        // Showing the room again must neither plan another route nor end the cycle.
        HideRoom();
        ShowRoom();
        RunSeconds(1.0);
        EXPECT_EQ(shopper->CurrentCycleState, Cycle::Shopping);
        EXPECT_EQ(Target(), nullptr);
        EXPECT_TRUE(shopper->Route.shops.Empty());
    }
}

TEST_F(ShoppingTripTest, RoutesVisitShopsInCircularOrderAndPlanAtLeastTheCapacity) {
    BuildStreet(6, 2);
    Open();
    for (float direction : {0.2f, 0.8f}) {
        // This draw decides the direction: below 0.5 the shops come in falling order, otherwise in
        // rising order. The counts are checked only by bounds, at most 6 goods from a shop and at
        // least 8 in all, the capacity of the default street.
        ForceDraws({direction});
        shopper->NewRoute();
        std::vector<int> order;
        int planned = 0;
        for (const auto& [shop, count] : shopper->Route.shops) {
            order.push_back(shop->circularIndex);
            planned += count;
            EXPECT_LE(count, 6);
        }
        const std::vector<int> expected = direction < 0.5f ? std::vector<int>{2, 1, 0} : std::vector<int>{0, 1, 2};
        EXPECT_EQ(order, expected) << direction;
        EXPECT_GE(planned, shopper->MaxBoughtCount());
    }
}

TEST_F(ShoppingTripTest, ARouteLargerThanTheHandsEndsAtTheFirstShopWhereEveryHandIsFull) {
    BuildStreet(6, 1);  // two companions with two one-item holders: four hands
    Open();
    ASSERT_TRUE(RunUntil([&] { return shopper->CurrentCycleState == Cycle::Shopping; }, 6.0));
    ASSERT_EQ(shopper->MaxBoughtCount(), 4);
    // The plan of this trip: three at each shop.
    shopper->Route = ShoppingRoute{};
    // Nine items are planned for four hands, so the plan cannot be carried out in full.
    for (ShoppingShop* shop : shops) shopper->Route.shops.TryAdd(Engine::Ref<ShoppingShop>(shop), 3);
    shopper->Route.isValid = true;
    // With the old target cleared, hiding and showing the room makes her take up the new route at
    // its first shop.
    shopper->CurrentShopTarget = {};
    HideRoom();
    ShowRoom();

    ASSERT_TRUE(Reach(Cycle::Shopping, Visit::Paying));
    EXPECT_EQ(Target(), shops[0]);
    Pay("pay");
    EXPECT_EQ(shopper->BoughtCount(), 3);
    Pay("payDone");
    ASSERT_TRUE(RunUntil([&] { return Target() == shops[1]; }, 1.0));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "Paying done"));

    ASSERT_TRUE(Reach(Cycle::Shopping, Visit::Paying));
    // Three more are planned here but only one hand is free, so 3 + 1 = 4.
    Pay("pay");
    EXPECT_EQ(shopper->BoughtCount(), 4) << "nothing beyond the hands";
    Pay("payDone");
    // The full hands end the trip after "payDone": the third shop is skipped, the route is no
    // longer valid and the companions are sent to the way out.
    ASSERT_TRUE(RunUntil([&] { return shopper->CurrentCycleState == Cycle::WaitingOut; }, 1.0));
    EXPECT_EQ(Target(), nullptr);
    EXPECT_FALSE(shopper->Route.isValid);
    for (const auto& side : shopper->Sides) EXPECT_EQ(side->CurrentLocator.Get(), stage->outsideLocator.Get());
}

TEST_F(ShoppingTripTest, AVisitHiddenWhileSheIsPayingWaitsForPayDoneWithoutANewWatch) {
    BuildStreet();
    Open();
    ASSERT_TRUE(Reach(Cycle::Shopping, Visit::Paying, 10.0));
    // A draw is 1 or 2, which leaves 0 to mean that none is pending.
    const int watch = shopper->animator->GetInteger("watch");
    EXPECT_TRUE(watch == 1 || watch == 2) << watch;
    // Her animator enters the paying state, which takes the draw back.
    shopper->animator->Play("watch1");
    shopper->OnAnimationStateEnter(shopper->animator.Get(), StateNamed("watch1"), 0);
    ASSERT_EQ(shopper->animator->GetInteger("watch"), 0);
    ShoppingShop* visited = Target();
    // Paid before the hiding, so an unchanged count afterwards shows that the goods were not
    // handed over twice.
    Pay("pay");
    const int bought = shopper->BoughtCount();

    HideRoom();
    RunFrames(5);
    ShowRoom();
    RunSeconds(1.0);
    EXPECT_EQ(shopper->CurrentShopState, Visit::Paying);
    EXPECT_EQ(Target(), visited);
    EXPECT_EQ(shopper->animator->GetInteger("watch"), 0) << "no second draw";
    EXPECT_EQ(shopper->BoughtCount(), bought);
    EXPECT_EQ(shopper->animator->GetCurrentAnimatorStateInfo(0).shortNameHash,
              Engine::Animation::Animator::StringToHash("watch1"))
        << "the animator kept her paying state over the hiding";
    EXPECT_FALSE(Logs().Contains(Engine::LogLevel::Info, "Paying done"));

    Pay("payDone");
    // Either outcome ends the visit: another target if the route goes on, another cycle state if
    // this was its last shop.
    ASSERT_TRUE(RunUntil([&] { return Target() != visited || shopper->CurrentCycleState != Cycle::Shopping; }, 1.0));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "Paying done"));
}

TEST_F(ShoppingTripTest, PayingShowsTheGoodsWithASparkleEachAndTheClerksGreetOnBothSides) {
    BuildStreet(6, 2);
    Engine::SceneObject* burstObject = MakeObject("Bought Burst", stage->sceneObject());
    auto* burst = burstObject->AddComponent<Engine::Render::ParticleSystem>();
    // With no emission of its own and particles that live 5 s, the effect holds just what "pay"
    // adds to it, and none of that is gone when it is counted.
    burst->rateOverTime = 0.0f;
    burst->startLifetime = 5.0f;
    burst->playOnAwake = false;
    stage->boughtFX = burst;
    Open();
    ASSERT_TRUE(Reach(Cycle::Shopping, Visit::Waiting, 10.0));
    ShoppingShop* visited = Target();
    Engine::Animation::Animator* clerk = visited->Clerks()[0]->animator.Get();
    EXPECT_TRUE(clerk->GetBool("greet")) << "greeted on arrival";
    // Cleared so that the greeting on leaving can be told from the one on arrival.
    clerk->ResetTrigger("greet");
    ASSERT_TRUE(Reach(Cycle::Shopping, Visit::Paying));
    // Read while the shop is still the current target; after "payDone" the target moves on.
    const int planned = *shopper->Route.shops.Find(shopper->CurrentShopTarget);
    Pay("pay");
    EXPECT_EQ(shopper->BoughtCount(), std::min(planned, shopper->MaxBoughtCount()));
    // The bounds allow 7 to 11 particles for each item, so 6 items give between 42 and 66.
    EXPECT_GE(burst->particleCount(), 7 * shopper->BoughtCount());
    EXPECT_LE(burst->particleCount(), 11 * shopper->BoughtCount());
    for (const auto& side : shopper->Sides) {
        // The lists are used up by the payment, so an item sparkles once and not again at the next
        // shop.
        for (const auto& holder : side->boughts) EXPECT_TRUE(holder->NewlyBoughtObjects.empty());
    }
    Pay("payDone");
    ASSERT_TRUE(RunUntil([&] { return clerk->GetBool("greet"); }, 1.0)) << "greeted on leaving";
}

}  // namespace
