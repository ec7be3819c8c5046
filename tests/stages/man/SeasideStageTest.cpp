/*
 * Checks a seaside café in three parts: a waitress who carries dishes between table spots,
 * passers-by who stop when she is near, and ships that cross at intervals. Scenes are wired under
 * an inactive holder below a room, then run by stepping the clock. Dishes are followed through
 * their parent transform, since a carried dish hangs under her hand. Room speed and hiding are
 * varied to tell scaled waits from plain game time and resumed work from restarted work.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "stages/man/SeasideStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;
using WState = SeasideWaitressController::State;

// The café: a tracker of `spots` table spots, then the waitress (enabled after the tables).
class SeasideWaitressTest : public TestSupport::StageHarness {
protected:
    // Called by each test instead of `SetUp`, because the number of spots varies; the holder is
    // left inactive for the test to adjust and show.
    void Build(int spots) {
        room = MakeAspectRoom("Seaside Room", ::AspectType::Social);
        holder = MakeObject("Seaside", room->sceneObject());
        holder->SetActive(false);
        tracker = MakeObjectWith<SeasideFoodTracker>("Tables", holder);
        for (int i = 0; i < spots; ++i) {
            auto* spot = MakeObjectWith<SeasideFoodLocator>("Spot " + std::to_string(i), tracker->sceneObject());
            spot->transform()->SetPosition({4.0f + static_cast<float>(i), 0.0f, 0.0f});
            spot->food = MakeObject("Dish " + std::to_string(i), spot->sceneObject());
            tracker->locators.emplace_back(spot);
        }
        Engine::SceneObject* her = MakeObject("Waitress", holder);
        auto* mover = her->AddComponent<SimplePathMover>();
        waitress = MakeObjectWith<SeasideWaitressController>("Controller", holder);
        waitress->speed = 4.0f;
        waitress->mover = mover;
        waitress->hand = MakeObject("Hand", her)->transform();
        // One walk covers 4 units at speed 4, so about 1 s each way.
        waitress->path = MakePath("Walk", {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, holder);
        waitress->food = tracker;
        waitress->animator = MakeAnimator(her, {Float("moveBlend")});
        // Equal ends fix the rest between servings at 2 s, before any time scale.
        waitress->servingIntervals = {2.0f, 2.0f};
        BindTimeScale(waitress);
    }
    // The dish in her hand, or -1.
    int InHand() const {
        // Returns the first match, so a second dish in the hand would go unnoticed here;
        // `DishesInHand` counts them all for that reason.
        for (std::size_t i = 0; i < tracker->locators.size(); ++i) {
            if (tracker->locators[i]->Food()->transform()->parent() == waitress->hand.Get()) return static_cast<int>(i);
        }
        return -1;
    }
    int DishesInHand() const {
        int n = 0;
        for (const auto& spot : tracker->locators) n += spot->Food()->transform()->parent() == waitress->hand.Get() ? 1 : 0;
        return n;
    }
    // The dishes she picks up, in order, over `seconds`.
    std::vector<int> Pickups(double seconds) {
        std::vector<int> picks;
        // Starts from what she holds now, so a dish already in her hand is not counted as a
        // pickup.
        int held = InHand();
        for (double t = 0.0; t < seconds; t += kFrame) {
            Step();
            EXPECT_LE(DishesInHand(), 1) << "never two dishes, t " << t;
            const int now = InHand();
            // A pickup is a change to another dish or from an empty hand. The same dish counts
            // again only if a step with an empty hand (-1) was seen in between, which the one-spot
            // case relies on.
            if (now != held && now >= 0) picks.push_back(now);
            held = now;
        }
        return picks;
    }

    AspectRoom* room = nullptr;
    Engine::SceneObject* holder = nullptr;
    SeasideFoodTracker* tracker = nullptr;
    SeasideWaitressController* waitress = nullptr;
};

TEST_F(SeasideWaitressTest, TwoSpotsAlternateAndOneSpotDoesNotHang) {
    struct Case {
        int spots;
    };
    const Case cases[] = {{2}, {3}, {1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spots);
        // The test framework has already run `SetUp` for the first case; each later one needs a
        // fresh scene.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        // A fixed seed gives the same choice of dishes on each run.
        Engine::Random::InitState(3);
        Build(c.spots);
        holder->SetActive(true);
        // Allows about 6 s for each of the four pickups asked for, plus a second to spare.
        const std::vector<int> picks = Pickups(4 * 6.0 + 1.0);
        ASSERT_GE(picks.size(), 4u);
        for (std::size_t i = 1; i < picks.size(); ++i) {
            // One spot: the only dish again and again (she does not hang on it).
            if (c.spots == 1) {
                EXPECT_EQ(picks[i], 0);
            } else {
                EXPECT_NE(picks[i], picks[i - 1]) << "pick " << i;
            }
        }
    }
}

TEST_F(SeasideWaitressTest, AHideAfterPuttingTheDishBackNeitherDoublesNorRepeatsIt) {
    Build(2);
    holder->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return waitress->state == WState::Took; }, 10.0));
    ASSERT_TRUE(RunUntil([&] { return InHand() >= 0; }, 2.0));
    const int first = InHand();
    ASSERT_GE(first, 0);
    // By now she must have left `Took`, or this wait would end at once with the first dish still
    // in her hand and the check below would fail.
    ASSERT_TRUE(RunUntil([&] { return waitress->state == WState::Took; }, 10.0)) << "the next dish is back on its spot";
    EXPECT_EQ(InHand(), -1);
    // The hide falls in the short gap between putting one dish down and taking up the next, when
    // her hand is empty and both dishes lie on the table.
    HideRoom();
    RunSeconds(1.0);
    ShowRoom();
    EXPECT_EQ(InHand(), -1) << "the dish she put back stays on the table";
    EXPECT_EQ(tracker->activeFood.size(), 2u);
    ASSERT_TRUE(RunUntil([&] { return InHand() >= 0; }, 2.0));
    // Her memory of the dish she just returned has to survive the hide; otherwise she could pick
    // the same one again.
    EXPECT_NE(InHand(), first) << "she takes the other dish, not the one she has just put down";
    EXPECT_EQ(DishesInHand(), 1);
}

TEST_F(SeasideWaitressTest, AShowMidWalkFinishesTheWalkAndKeepsTheDishInHand) {
    Build(2);
    holder->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return InHand() >= 0 && waitress->mover->isMoving(); }, 10.0));
    const int held = InHand();
    // Well inside the walk of about 1 s, so part of it is still to go when the room is hidden.
    RunSeconds(0.3);
    HideRoom();
    // Longer than the whole walk would take, so a mover still under way after the show proves that
    // the walk stood still while hidden.
    RunSeconds(2.0);
    ShowRoom();
    EXPECT_EQ(InHand(), held);
    // One of the two dishes is carried; the show must not put it back into the table's list.
    EXPECT_EQ(tracker->activeFood.size(), 1u) << "the dish in hand is not counted on the table";
    EXPECT_EQ(waitress->state, WState::Default);
    EXPECT_TRUE(waitress->mover->isMoving()) << "the walk back resumes";
    ASSERT_TRUE(RunUntil([&] { return !waitress->mover->isMoving(); }, 2.0));
    // The walk finished is the one back to the start of her path, at x 0.
    EXPECT_NEAR(MoverPosition(waitress->mover.Get()).x, 0.0f, 1e-3f);
}

TEST_F(SeasideWaitressTest, ScaleTwoHalvesTheRestsButNotTheFades) {
    Build(2);
    waitress->servingIntervals = {4.0f, 4.0f};
    SetRoomSpeed(2.0);
    holder->SetActive(true);
    // Rest 4 s at scale 2: she leaves after 2 s; the fade to walking takes its full 0.5 s.
    RunSeconds(1.9);
    EXPECT_EQ(waitress->state, WState::Default);
    ASSERT_TRUE(RunUntil([&] { return waitress->state == WState::Moved; }, 0.3));
    // Half of the 0.5 s fade, so the blend is near 0.5. A fade scaled by 2 would already have
    // reached its end.
    RunSeconds(0.25);
    EXPECT_NEAR(waitress->animator->GetFloat("moveBlend"), 0.5f, 0.1f) << "the fade is plain game time";
    ASSERT_TRUE(RunUntil([&] { return !waitress->mover->isMoving(); }, 5.0));
    const float arrived = Engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return waitress->state == WState::Took; }, 2.0));
    EXPECT_GT(Engine::Time::time() - arrived, 0.2f);
    // 0.5 s at scale 2 is 0.25 s; the window of 0.2 to 0.4 s leaves room for whole frames and
    // shuts out an unscaled pause.
    EXPECT_LT(Engine::Time::time() - arrived, 0.4f) << "the pause of 0.5 s is scaled";
}

TEST_F(SeasideWaitressTest, AnEmptyTableIsReportedAndAFullOneTakesNoDish) {
    Build(2);
    holder->SetActive(true);
    Step();
    SeasideFood first{tracker->locators[0]};
    // Both spots are taken, so the dish must be refused rather than listed twice.
    tracker->AddFood(first, tracker->locators[0]->transform());
    EXPECT_EQ(tracker->activeFood.size(), 2u) << "a full table takes no dish back";
    Engine::Transform* tray = MakeObject("Tray")->transform();
    // Two removals empty the table; the third has nothing to give, so it returns false and logs
    // the error.
    ASSERT_TRUE(tracker->RemoveFood(tray));
    ASSERT_TRUE(tracker->RemoveFood(tray));
    EXPECT_FALSE(tracker->RemoveFood(tray));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Table is empty"));
}

// Passers-by on a promenade along x at z 0; the controller looks along +z (towards the café).
class SeasidePasserByTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        room = MakeAspectRoom("Seaside Room", ::AspectType::Social);
        holder = MakeObject("Seaside", room->sceneObject());
        holder->SetActive(false);
        Engine::SceneObject* her = MakeObject("Waitress", holder);
        // Far beyond the stop distance, so nobody stops until a test moves her.
        her->transform()->SetPosition({0.0f, 0.0f, 50.0f});
        waitress = MakeObjectWith<SeasideWaitressController>("Waitress Controller", holder);
        waitress->mover = her->AddComponent<SimplePathMover>();
        // Only her walker matters here: she stands wherever the test puts her.
        waitress->SetEnabled(false);
        customers = MakeObjectWith<SeasideCustomerController>("Walkers", holder);
        customers->waitress = waitress;
        customers->speed = 1.0f;
        customers->stopDistance = 3.0f;
        // Together with the stop distance this makes a band: he stops for her between 1 and 3
        // units away, and walks on when she is closer than 1.
        customers->runDistance = 1.0f;
        customers->stopAngle = 0.8f;
        customers->movementIntervals = {1.0f, 1.0f};
        Engine::SceneObject* walker = MakeTemplate("Walker");
        walker->AddComponent<SimplePathMover>();
        // The animator sits on a child of the walker, so it is looked up with
        // `GetComponentInChildren`.
        MakeAnimator(MakeObject("Body", walker), {Bool("walk")});
        customers->customerPrefabs.emplace_back(walker->GetComponent<SimplePathMover>());
        // 20 units at speed 1: a crossing takes about 20 s.
        customers->paths.emplace_back(MakePath("Promenade", {{-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}}, holder));
        BindTimeScale(customers);
    }
    SimplePathMover* Current() { return customers->currentMover.Get(); }
    Engine::Transform* Her() { return waitress->mover->transform(); }

    AspectRoom* room = nullptr;
    Engine::SceneObject* holder = nullptr;
    SeasideWaitressController* waitress = nullptr;
    SeasideCustomerController* customers = nullptr;
};

TEST_F(SeasidePasserByTest, APasserByStopsInTheConeAndResumesOnlyBeyondStopDistancePlusOne) {
    holder->SetActive(true);
    // After a wait of 1 s he needs 8 s from x -10 to x -2, inside the limit of 12 s.
    ASSERT_TRUE(RunUntil([&] { return Current() && MoverPosition(Current()).x > -2.0f; }, 12.0));
    // She stands 2.5 ahead across the promenade: within the cone and the distances.
    const Vector3 at = MoverPosition(Current());
    // About 2.52 units away and some 7 degrees off +z.
    Her()->SetPosition(at + Vector3(0.3f, 0.0f, 2.5f));
    Step();
    EXPECT_FALSE(customers->isMoving);
    // One more step before his position is noted, so the pause has reached the mover and the exact
    // comparison below holds.
    Step();
    const Vector3 stopped = MoverPosition(Current());
    RunSeconds(1.0);
    EXPECT_EQ(MoverPosition(Current()), stopped) << "his walk is paused";
    EXPECT_FALSE(Current()->GetComponentInChildren<Engine::Animation::Animator>()->GetBool("walk"));
    // The trailing underscore matters: a local type called `Step` would hide the fixture's
    // `Step()` used in the loop.
    struct Step_ {
        float away;
        bool walks;
    };
    // From 3 units (still stopped) out to 4 and beyond; back at 2 she is in the cone again.
    for (const Step_ s : {Step_{3.0f, false}, Step_{4.0f, false}, Step_{4.05f, true}, Step_{2.0f, false}}) {
        SCOPED_TRACE(s.away);
        Her()->SetPosition(MoverPosition(Current()) + Vector3(0.0f, 0.0f, s.away));
        Step();
        EXPECT_EQ(customers->isMoving, s.walks);
    }
}

TEST_F(SeasidePasserByTest, BehindTheConeOrTooCloseHeNeverStops) {
    struct Case {
        const char* name;
        Vector3 offset;
    };
    // The second offset is about 79 degrees off +z though its distance of 2.55 would do. The third
    // is only 18 degrees off, but at 0.63 units it is closer than `runDistance`.
    const Case cases[] = {{"behind him", {0.0f, 0.0f, -2.0f}}, {"beside, off the cone", {2.5f, 0.0f, 0.5f}},
                          {"within runDistance", {0.2f, 0.0f, 0.6f}}};
    holder->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return Current() != nullptr; }, 3.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 30; ++i) {
            // Moved along with him before each step, so the offset stays the same while he walks.
            Her()->SetPosition(MoverPosition(Current()) + c.offset);
            Step();
            ASSERT_TRUE(customers->isMoving);
        }
    }
}

TEST_F(SeasidePasserByTest, OneAtATimeAndAShowSendsTheWalkingOneBack) {
    holder->SetActive(true);
    int most = 0;
    int runs = 0;
    Engine::Ref<SimplePathMover> last;
    for (double t = 0.0; t < 50.0; t += kFrame) {
        Step();
        most = std::max(most, SpawnedCopies("Walker"));
        // A pooled walker may be the same object again; he counts as a new run because `last`
        // became empty in between.
        if (Current() && Current() != last.Get()) ++runs;
        last = Engine::Ref<SimplePathMover>(Current());
    }
    EXPECT_EQ(most, 1);
    EXPECT_GE(runs, 2);
    ASSERT_TRUE(RunUntil([&] { return Current() != nullptr; }, 3.0));
    HideRoom();
    ShowRoom();
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(SpawnedCopies("Walker"), 0) << "back in the pool";
    // Showing the room starts the interval of 1 s anew: nobody within 0.9 s, then somebody within
    // the next 0.3 s.
    EXPECT_FALSE(RunUntil([&] { return Current() != nullptr; }, 0.9)) << "a fresh wait first";
    EXPECT_TRUE(RunUntil([&] { return Current() != nullptr; }, 0.3));
}

// Ships: a scaled interval, a crossing, back to the pool.
class SeasideShipsTest : public TestSupport::StageHarness {};

TEST_F(SeasideShipsTest, EachShipCrossesAfterItsScaledIntervalAndGoesBack) {
    AspectRoom* room = MakeAspectRoom("Seaside Room", ::AspectType::Social);
    Engine::SceneObject* holder = MakeObject("Seaside", room->sceneObject());
    holder->SetActive(false);
    auto* ships = MakeObjectWith<SeasideShipsController>("Ships", holder);
    ships->spawnInterval = {4.0f, 4.0f};
    Engine::SceneObject* boat = MakeTemplate("Boat");
    SeasideShips ship;
    ship.speed = 2.0f;
    ship.mover = boat->AddComponent<SimplePathMover>();
    ship.path = MakePath("Lane", {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, holder);
    // The list stores a copy, so speed, mover and path must be filled in before this.
    ships->ships.push_back(ship);
    BindTimeScale(ships);
    SetRoomSpeed(2.0);
    holder->SetActive(true);
    // The interval of 4 s at room speed 2 is 2 s, so the two checks at 1.9 s and 2.1 s bracket the
    // spawn.
    RunSeconds(1.9);
    EXPECT_EQ(SpawnedCopies("Boat"), 0);
    RunSeconds(0.2);
    EXPECT_EQ(SpawnedCopies("Boat"), 1) << "4 s at scale 2";
    EXPECT_TRUE(RunUntil([&] { return SpawnedCopies("Boat") == 0; }, 2.5)) << "4 units at 2 per second, back to the pool";
}

}  // namespace
