/*
 * Runs the fashion store stage with customers, a checkout assistant, the owner and a walking
 * employee. SetUp wires them under an inactive object, and Open activates it and steps one frame.
 * Customers take a free route in, browse, and leave by the out path or through the checkout, which
 * gives back their route and their place. Tests isolate one behaviour by stretching the other
 * timers to 100 or 1000 s, and they change intervals before Open so that the first timers already
 * use them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pool/Pool.h"
#include "platform/time/Time.h"
#include "stages/woman/FashionStoreStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

// Routes from the door at x = 10 to browsing spots along z = 0..5, out back to the door; the
// checkout at x = -5, its way out to x = -10. The walking employee's path along x at z = -5.
class FashionStoreStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Fashion Store", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<FashionStoreStageController>();
        BindTimeScale(stage);
        stage->talkInterval = 0.1f;
        // Equal ends make the random intervals fixed, so the tests can count in exact seconds.
        stage->shopInterval = {1.0f, 1.0f};
        stage->spawnInterval = {0.5f, 0.5f};
        // Long enough to keep the walking employee at his start, except in the test that sets this
        // to zero.
        stage->employeeWaitInterval = {100.0f, 100.0f};
        stage->employeeTalkInterval = {1.0f, 1.0f};
        // Routes 0 and 1 get a checkout path, 2 to 5 do not. Six routes for four places means a
        // free route is left even when the store is full.
        for (int i = 0; i < 6; ++i) AddRoute(i < 2);
        stage->checkoutCompletePath = MakePath("Checkout Out", {{-5, 0, 0}, {-10, 0, 0}}, env);
        stage->customers.emplace_back(Customer());

        Engine::SceneObject* assistantObject = MakeObject("Assistant", env);
        assistant = assistantObject->AddComponent<FashionStoreEmployee>();
        assistant->animator = MakeAnimator(assistantObject, {Bool("work")});
        for (int i = 0; i < 2; ++i) {
            Engine::SceneObject* shirt = MakeObject("Shirt", assistantObject);
            shirt->SetActive(false);
            assistant->shirts.emplace_back(shirt);
        }
        stage->employee = assistant;

        Engine::SceneObject* ownerObject = MakeObject("Owner", env);
        ownerObject->transform()->SetPosition({0, 0, -8});
        owner = ownerObject->AddComponent<FashionStoreWoman>();
        owner->animator = MakeAnimator(ownerObject, {Bool("talk"), Trigger("wave")});
        owner->emoji = MakeSpawner("Owner Bubble", ownerObject, "Talk", 0.3f);
        owner->waveInterval = {1.0f, 1.0f};
        stage->woman = owner;

        Engine::SceneObject* walkerObject = MakeObject("Walker", env);
        walkerObject->transform()->SetPosition({-6, 0, -5});
        walker = walkerObject->AddComponent<FashionStoreWalkingEmployee>();
        walker->mover = walkerObject->AddComponent<SimplePathMover>();
        walker->mover->moveSpeed = 1.0f;
        walker->animator = MakeAnimator(walkerObject, {Bool("walk"), Bool("talk")});
        walker->emoji = MakeSpawner("Walker Bubble", walkerObject, "Talk", 0.3f);
        walker->path = MakePath("Walk", {{-6, 0, -5}, {6, 0, -5}}, env);
        walker->maxAngle = 45.0f;
        walker->maxDistance = 2.0f;
        stage->walkingEmployee = walker;
    }

    void AddRoute(bool checkout) {
        // Taken before the push, so a route's z equals its index in properties.
        const float z = static_cast<float>(stage->properties.size());
        CustomerProperties route;
        route.inPath = MakePath("In", {{10, 0, z}, {2, 0, z}}, env);
        route.outPath = MakePath("Out", {{2, 0, z}, {10, 0, z}}, env);
        if (checkout) route.checkoutPath = MakePath("To Checkout", {{2, 0, z}, {-5, 0, 0}}, env);
        stage->properties.push_back(route);
    }

    FashionStoreCustomer* Customer() {
        Engine::SceneObject* object = MakeTemplate("Customer");
        auto* customer = object->AddComponent<FashionStoreCustomer>();
        customer->mover = object->AddComponent<SimplePathMover>();
        // The way in is 8 units, so a customer browses about 0.4 s after spawning.
        customer->mover->moveSpeed = 20.0f;
        customer->animator = MakeAnimator(object, {Bool("shop"), Bool("idle")});
        customer->inStoreBag = MakeObject("In Store Bag", object);
        customer->buyBag = MakeObject("Buy Bag", object);
        customer->shopBag = MakeObject("Shop Bag", object);
        return customer;
    }

    void Open() {
        env->SetActive(true);
        Step();
    }

    // Where each customer leaves, with its bags as it reaches the door.
    struct Leave {
        bool viaCheckout;
        bool inStoreBag;
        bool buyBag;
        bool shopBag;
    };
    // Looks at the customers before each step and records one once, within half a unit of either
    // end at x = 10 or x = -10. At 20 units per second that stretch takes 0.025 s, so frames must
    // be shorter or a leave could be missed. The seen list lives for one call, so a caller going
    // frame by frame has to stop at the first leave.
    void WatchLeaves(double seconds, std::vector<Leave>& leaves) {
        std::vector<FashionStoreCustomer*> seen;
        for (double t = 0; t < seconds; t += kFrame) {
            for (const auto& c : stage->CurrentCustomers) {
                if (!c || !c->IsMovingOut || !c->mover->isMoving()) continue;
                const Vector3 p = c->transform()->position();
                const bool atDoor = p.x > 9.5f || p.x < -9.5f;
                if (atDoor && std::find(seen.begin(), seen.end(), c.Get()) == seen.end()) {
                    seen.push_back(c.Get());
                    // The way out of the checkout is the one that ends at negative x, so the sign
                    // tells the two exits apart.
                    leaves.push_back({p.x < 0, c->inStoreBag->activeSelf(), c->buyBag->activeSelf(), c->shopBag->activeSelf()});
                }
            }
            // The pool can hand out the same object again; forgetting returned ones lets a reused
            // customer count as a new leave.
            std::erase_if(seen, [&](FashionStoreCustomer* c) { return !Engine::Pool::IsSpawned(c->sceneObject()); });
            Step();
        }
    }

    Engine::SceneObject* env = nullptr;
    FashionStoreStageController* stage = nullptr;
    FashionStoreEmployee* assistant = nullptr;
    FashionStoreWoman* owner = nullptr;
    FashionStoreWalkingEmployee* walker = nullptr;
};

TEST_F(FashionStoreStageTest, AtMostFourCustomersAndEachLeaveFreesOnePlace) {
    // Four spawns at 0.5 s apart take about 2 s, while each customer stays at least 3.4 s, so the
    // store fills up before the first one leaves.
    stage->shopInterval = {3.0f, 3.0f};
    Open();
    std::size_t most = 0;
    for (double t = 0; t < 12.0; t += kFrame) {
        Step();
        most = std::max(most, stage->CurrentCustomers.size());
        // Holds after every frame: free places plus present customers make 4, and each customer
        // holds exactly one route.
        ASSERT_EQ(stage->spawnAmount + static_cast<int>(stage->CurrentCustomers.size()), 4);
        int occupied = 0;
        for (const auto& r : stage->properties) occupied += r.Occupied ? 1 : 0;
        ASSERT_EQ(occupied, static_cast<int>(stage->CurrentCustomers.size()));
    }
    // Shows that the limit is really reached; the checks in the loop would also pass with fewer
    // customers.
    EXPECT_EQ(most, 4u);
    EXPECT_EQ(SpawnedCopies("Customer"), static_cast<int>(stage->CurrentCustomers.size()));
}

// A pass with no free route spawns nobody and keeps the places.
TEST_F(FashionStoreStageTest, NoFreeRouteSkipsTheSpawn) {
    for (auto& r : stage->properties) r.Occupied = true;
    Open();
    // Covers several 0.5 s passes, so a pass that used up a place without spawning would show in
    // spawnAmount.
    RunSeconds(2.0);
    EXPECT_TRUE(stage->CurrentCustomers.empty());
    EXPECT_EQ(stage->spawnAmount, 4);
    stage->properties[3].Occupied = false;
    // Time for one more pass. Route 3 is the one free route, so the pick is certain although it is
    // otherwise random.
    RunSeconds(0.6);
    ASSERT_EQ(stage->CurrentCustomers.size(), 1u);
    EXPECT_EQ(stage->CurrentCustomers[0]->Property, 3);
}

// One checkout at a time: through it a customer leaves with the bought bag only; with it taken,
// or on a route without it, straight out with both bags.
TEST_F(FashionStoreStageTest, BusyOrMissingCheckoutLeavesByTheOutPathWithBothBags) {
    struct Case {
        int route;
        bool busy;
        Leave expected;
    };
    // Route 0 has a free checkout, route 1 has one that is taken, and route 4 has none. The
    // expected values follow the order of Leave: via checkout, in-store bag, buy bag, shop bag.
    const Case cases[] = {{0, false, {true, false, true, false}},
                          {1, true, {false, true, true, false}},
                          {4, false, {false, true, true, false}}};
    // Keeps the stage from spawning by itself, so the customer from Spawn is the only one.
    stage->spawnInterval = {1000.0f, 1000.0f};
    Open();
    for (const Case& c : cases) {
        stage->IsCheckoutOccupied = c.busy;
        FashionStoreCustomer* customer = stage->Spawn(c.route);
        ASSERT_NE(customer, nullptr);
        bool sawShirt = false;
        std::vector<Leave> leaves;
        for (double t = 0; t < 6.0 && leaves.empty(); t += kFrame) {
            sawShirt = sawShirt || assistant->animator->GetBool("work");
            // A length of kFrame makes exactly one pass and one step, so the assistant's "work"
            // pose can be sampled between frames.
            WatchLeaves(kFrame, leaves);
        }
        ASSERT_EQ(leaves.size(), 1u) << c.route;
        EXPECT_EQ(leaves[0].viaCheckout, c.expected.viaCheckout) << c.route;
        EXPECT_EQ(leaves[0].inStoreBag, c.expected.inStoreBag) << c.route;
        EXPECT_EQ(leaves[0].buyBag, c.expected.buyBag) << c.route;
        EXPECT_FALSE(leaves[0].shopBag) << c.route;
        EXPECT_EQ(sawShirt, c.expected.viaCheckout) << c.route;
        ASSERT_TRUE(RunUntil([&] { return stage->CurrentCustomers.empty(); }, 2.0));
        // Through the checkout, the flag must be released again. When it was already taken, a
        // customer passing it by must not clear it for whoever holds it.
        EXPECT_EQ(stage->IsCheckoutOccupied, c.busy);
        EXPECT_EQ(stage->spawnAmount, 4);
    }
}

// He freezes while a customer stands within maxDistance and maxAngle in front of him (and only
// then), walks on when none does, and never walks while standing to chat.
TEST_F(FashionStoreStageTest, WalkingEmployeeFreezesOnlyForCustomersInViewWhileWalking) {
    stage->spawnInterval = {1000.0f, 1000.0f};
    stage->employeeWaitInterval = {0.0f, 0.0f};
    Open();
    ASSERT_TRUE(RunUntil([&] { return walker->IsWalkingPath; }, 1.0));
    RunSeconds(0.5);
    Engine::SceneObject* standIn = MakeObject("Stand In", env);
    // Put straight into the list instead of through Spawn, so it has no mover or route and stands
    // wherever the test places it.
    stage->CurrentCustomers.emplace_back(standIn->AddComponent<FashionStoreCustomer>());
    struct Case {
        Vector3 offset;  // from the walker, who walks along +x
        bool freezes;
    };
    // The limits are 2 units and 45 degrees. (1.9, 1.0) is about 2.15 away, too far; (1.0, 0.9) is
    // 1.35 away at 42 degrees, in view; (1.0, 1.1) is near enough but at 48 degrees. A zero offset
    // has no direction and must not freeze him.
    const Case cases[] = {{{1.5f, 0, 0}, true},  {{1.9f, 0, 1.0f}, false}, {{1.0f, 0, 0.9f}, true},
                          {{1.0f, 0, 1.1f}, false}, {{-1.0f, 0, 0}, false},  {{3.0f, 0, 0}, false},
                          {{0, 0, 0}, false}};
    for (const Case& c : cases) {
        standIn->transform()->SetPosition(walker->transform()->position() + c.offset);
        // Compared exactly below: a frozen walker keeps the very same x, while a walking one moves
        // on each frame.
        const float x = walker->transform()->position().x;
        RunFrames(3);
        EXPECT_EQ(!walker->IsMoving, c.freezes) << c.offset.x << "," << c.offset.z;
        EXPECT_EQ(walker->animator->GetBool("walk"), !c.freezes) << c.offset.x << "," << c.offset.z;
        EXPECT_EQ(walker->transform()->position().x == x, c.freezes) << c.offset.x << "," << c.offset.z;
        // Out of view again, so he is walking before the next case starts.
        standIn->transform()->SetPosition({100, 0, 100});
        RunFrames(2);
        EXPECT_TRUE(walker->IsMoving);
    }
    // At the end of his path he chats: a customer in front changes nothing.
    ASSERT_TRUE(RunUntil([&] { return walker->IsTalking; }, 20.0));
    // One unit ahead along his own facing, since he need not face +x any more at the end of the
    // path.
    standIn->transform()->SetPosition(walker->transform()->position() + walker->transform()->rotation() * Vector3{0, 0, 1});
    RunFrames(5);
    // IsMoving means not frozen rather than walking: it stays true during the chat while "walk" is
    // off.
    EXPECT_TRUE(walker->IsMoving);
    EXPECT_FALSE(walker->animator->GetBool("walk"));
    EXPECT_TRUE(owner->animator->GetBool("talk"));
    // Drops earlier bubbles, so those found at the end come from the rest of this 1 s chat.
    ClearBubbles();
    ASSERT_TRUE(RunUntil([&] { return !walker->IsTalking; }, 2.0));
    EXPECT_FALSE(BubblesOf("Walker Bubble").empty());
    EXPECT_FALSE(BubblesOf("Owner Bubble").empty());
    EXPECT_FALSE(owner->animator->GetBool("talk"));
}

// The wave timer runs on unscaled time: neither the boost nor the engine's time scale change it.
TEST_F(FashionStoreStageTest, OwnerWavesOnUnscaledTime) {
    stage->spawnInterval = {1000.0f, 1000.0f};
    Open();
    SetRoomSpeed(3.0);
    // With the boost counted, 0.9 s would pass as 2.7 s and she would have waved too early. With
    // the engine's scale counted, or both together, 1.05 s would pass as less than 0.8 s and the
    // wave would come too late.
    Engine::Time::SetTimeScale(0.25f);
    RunSeconds(0.9);
    EXPECT_FALSE(owner->animator->GetBool("wave"));
    RunSeconds(0.15);
    EXPECT_TRUE(owner->animator->GetBool("wave"));
    // Plays the end of the wave clip by hand; the trigger has to be cleared here, and the next 0.9
    // s are still short of the 1 s interval.
    owner->OnAnimationStateExit(owner->animator.Get(), StateNamed("wave"), 0);
    EXPECT_FALSE(owner->animator->GetBool("wave"));
    RunSeconds(0.9);
    EXPECT_FALSE(owner->animator->GetBool("wave"));
    // The time scale is global and would slow later tests. The checks above are EXPECTs, which do
    // not leave the test early, so this line is reached even when one fails.
    Engine::Time::SetTimeScale(1.0f);
}

// Shown again mid-browse: the customer browses again for its stored time and then leaves once.
TEST_F(FashionStoreStageTest, ShownAgainEachCustomerLeavesOnce) {
    stage->spawnInterval = {1000.0f, 1000.0f};
    Open();
    FashionStoreCustomer* customer = stage->Spawn(4);
    ASSERT_TRUE(RunUntil([&] { return customer->IsShopping; }, 2.0));
    // Half of the 1 s browse. If it merely went on after showing, it would end within the 0.9 s
    // waited below.
    RunSeconds(0.5);
    HideRoom();
    ShowRoom();
    RunSeconds(0.9);
    EXPECT_TRUE(customer->IsShopping) << "the stored browse time again, in full";
    ASSERT_TRUE(RunUntil([&] { return stage->CurrentCustomers.empty(); }, 3.0));
    // A second leave, from the browse that was cut short by hiding, would give the place back
    // twice and make this 5.
    EXPECT_EQ(stage->spawnAmount, 4);
    EXPECT_FALSE(stage->properties[4].Occupied);
}

}  // namespace
