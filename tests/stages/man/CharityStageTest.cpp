/*
 * Tests the flight of a thrown suitcase and the man who throws it, in small time steps. The first
 * test throws a bare object and checks its speeds and position against a table worked out by hand.
 * The others build the man, his path, his animator and a suitcase template under one holder
 * object, then switch the holder on and off around a throw. No animator clip drives the throw
 * here: PlayThrow stands in for it once "money" is set, and Arc records the flight that follows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Object.h"
#include "platform/pool/Pool.h"
#include "platform/time/Time.h"
#include "stages/man/CharityStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

class CharityTest : public TestSupport::StageHarness {
protected:
    // The expected heights and speeds hold for a fixed step of 0.02 s alone, so the step is pinned
    // here and set again in TearDown, before the base fixture is taken down.
    void SetUp() override {
        StageHarness::SetUp();
        Engine::Time::SetFixedDeltaTime(0.02f);
    }
    void TearDown() override {
        Engine::Time::SetFixedDeltaTime(0.02f);
        StageHarness::TearDown();
    }
    static void Configure(CharityThrowingObject* object) {
        object->upSpeed = 10.0f;
        object->speed = 4.0f;
        object->forwardResistance = 50.0f;  // one unit of forward speed per 0.02 s step
        object->groundHeight = 0.0f;
    }
};

// Each step first lowers both speeds and then moves by the new ones: step 1 goes from 10 to 9 up
// and from 4 to 3 forward, giving y = 1 + 9 * 0.02 = 1.18 and z = 3 * 0.02 = 0.06. The forward
// speed keeps falling below zero, but z stays at 0.12 from step 3 on, so the suitcase never flies
// backwards.
TEST_F(CharityTest, TheFlightLosesFixedAmountsPerStepStopsGoingForwardAtZeroAndEndsTheStepAfterTheGround) {
    Engine::SceneObject* object = MakeObject("Suitcase");
    object->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    auto* thrown = object->AddComponent<CharityThrowingObject>();
    Configure(thrown);
    Step(0.02);
    thrown->Throw();
    struct Row {
        int step;
        float up;
        float forward;
        float y;
        float z;
    };
    // 1.0 off the up speed per step while the forward speed is not below 0, 1.25 once it is.
    const std::vector<Row> rows = {{1, 9.0f, 3.0f, 1.18f, 0.06f},   {2, 8.0f, 2.0f, 1.34f, 0.10f},
                                   {3, 7.0f, 1.0f, 1.48f, 0.12f},   {4, 6.0f, 0.0f, 1.60f, 0.12f},
                                   {5, 5.0f, -1.0f, 1.70f, 0.12f},  {6, 3.75f, -2.0f, 1.775f, 0.12f},
                                   {7, 2.5f, -3.0f, 1.825f, 0.12f}, {9, 0.0f, -5.0f, 1.85f, 0.12f}};
    int step = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        // Rows may skip steps, as from 7 to 9; the counter catches up with each row before its
        // values are compared.
        while (step < row.step) {
            Step(0.02);
            ++step;
        }
        EXPECT_NEAR(thrown->currentUpSpeed, row.up, 1e-4f);
        EXPECT_NEAR(thrown->currentForwardSpeed, row.forward, 1e-4f);
        EXPECT_NEAR(object->transform()->position().y, row.y, 1e-4f);
        EXPECT_NEAR(object->transform()->position().z, row.z, 1e-4f);
        EXPECT_TRUE(thrown->IsThrown);
    }
    // Down to the ground: the step that finds it at or below groundHeight ends the flight in place.
    while (object->transform()->position().y > 0.0f && step < 400) {
        Step(0.02);
        ++step;
    }
    ASSERT_LT(step, 400);
    EXPECT_TRUE(thrown->IsThrown);
    const Vector3 landed = object->transform()->position();
    // Landing takes one more step: the flag is still set when the height first reaches the ground,
    // the next step clears it without moving the suitcase, and the step after that must not move
    // it either.
    Step(0.02);
    EXPECT_FALSE(thrown->IsThrown);
    EXPECT_EQ(object->transform()->position().y, landed.y);
    Step(0.02);
    EXPECT_EQ(object->transform()->position().y, landed.y);
}

class MoneyManTest : public CharityTest {
protected:
    void SetUp() override {
        CharityTest::SetUp();
        holder = MakeObject("Charity");
        // The holder stays off until the man has his references, so that his first enable, in each
        // test, finds them set.
        holder->SetActive(false);
        Engine::SceneObject* suitcaseTemplate = MakeTemplate("Suitcase");
        suitcaseTemplate->transform()->SetPosition({0.0f, 1.0f, 0.0f});
        auto* thrown = suitcaseTemplate->AddComponent<CharityThrowingObject>();
        Configure(thrown);
        auto* lid = MakeAnimator(suitcaseTemplate, {Bool("open")});
        static_cast<void>(lid);
        suitcaseTemplate->AddComponent<CharitySuitcase>();
        Engine::SceneObject* manObject = MakeObject("Money Man", holder);
        man = manObject->AddComponent<CharityMoneyMan>();
        man->suitcase = thrown;
        // Both ends of the range are equal, which makes the wait a fixed 1.5 s; the 1.7 s limits
        // in the tests allow for that wait and a little more.
        man->throwInterval = {1.5f, 1.5f};
        man->suitcaseLifespan = 0.9f;
        man->hand = MakeObject("Hand", manObject)->transform();
        man->mover = manObject->AddComponent<SimplePathMover>();
        man->speed = 10.0f;
        man->path = MakePath("Fetch", {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, holder);
        man->animator = MakeAnimator(manObject, {Trigger("money")});
        model = manObject;
        manObject->AddComponent<CharityAnimEvent>();
    }

    // Plays the throw as his animator would once "money" is set: the clip's event, then the exit.
    void PlayThrow() {
        // An ASSERT macro returns from the function it stands in, so this helper has to return
        // void.
        ASSERT_TRUE(RunUntil([&] { return man->animator->GetBool("money"); }, 3.0, 0.02));
        // Cleared by hand so that "money" reads true again only when the next throw has been asked
        // for; the tests wait on that.
        man->animator->ResetTrigger("money");
        FireClipEvent(man->animator.Get(), "ThrowEvent");
        man->OnAnimatorExit(man->animator.Get(), StateNamed("throw"), 0);
    }

    // The heights of the current suitcase at each step of its flight, from its throw to its landing.
    std::vector<float> Arc() {
        // Each height is read before its step, so the first entry is the height at the throw
        // itself. The list is empty if there is no current suitcase or it is not in flight.
        std::vector<float> heights;
        CharityThrowingObject* thrown = man->currentSuitcase.Get();
        if (!thrown) return heights;
        while (thrown->IsThrown && heights.size() < 500) {
            heights.push_back(thrown->transform()->position().y);
            Step(0.02);
        }
        return heights;
    }

    Engine::SceneObject* holder = nullptr;
    Engine::SceneObject* model = nullptr;
    CharityMoneyMan* man = nullptr;
};

TEST_F(MoneyManTest, AHideDuringTheThrowWaitThenAShowAndTheThrowsGoOn) {
    holder->SetActive(true);
    RunSeconds(0.5);
    ASSERT_TRUE(man->WaitingToThrow());
    holder->SetActive(false);
    // Hidden for 3 s, twice the length of the whole wait, so the throw that follows must come from
    // the show.
    RunSeconds(3.0);
    holder->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(man->currentSuitcase); }, 1.7));
    PlayThrow();
    EXPECT_TRUE(man->currentSuitcase->IsThrown);
    ASSERT_TRUE(RunUntil([&] { return !man->currentSuitcase->IsThrown; }, 5.0));
    Step();
    EXPECT_TRUE(man->currentSuitcase->GetComponent<Engine::Animation::Animator>()->GetBool("open"));
    Engine::Ref<CharityThrowingObject> first = man->currentSuitcase;
    // The pool may hand out the same suitcase again, in which case the reference does not change;
    // a newly set "money" then shows that the next throw has begun.
    ASSERT_TRUE(RunUntil([&] { return man->currentSuitcase != first || man->animator->GetBool("money"); }, 4.0));
}

TEST_F(MoneyManTest, ASuitcaseHiddenInFlightOpensOnceItHasLandedAfterTheShow) {
    holder->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(man->currentSuitcase); }, 1.7));
    PlayThrow();
    CharityThrowingObject* thrown = man->currentSuitcase.Get();
    ASSERT_NE(thrown, nullptr);
    RunSeconds(0.1, 0.02);
    ASSERT_TRUE(thrown->IsThrown);
    holder->SetActive(false);
    RunSeconds(0.3, 0.02);
    holder->SetActive(true);
    // Steps of 0.02 s catch the landing on the step that ends the flight, so the single step after
    // it is all the lid gets to open.
    ASSERT_TRUE(RunUntil([&] { return !thrown->IsThrown; }, 1.0, 0.02));
    Step(0.02);
    EXPECT_TRUE(thrown->GetComponent<Engine::Animation::Animator>()->GetBool("open"));
}

TEST_F(MoneyManTest, ASuitcaseTakenAgainFromThePoolFliesTheSameArc) {
    holder->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(man->currentSuitcase); }, 1.7, 0.02));
    PlayThrow();
    // Kept so that the suitcase can be followed into the pool and compared with the one handed out
    // next.
    Engine::Ref<CharityThrowingObject> first = man->currentSuitcase;
    const std::vector<float> arc = Arc();
    ASSERT_GT(arc.size(), 10u);
    // Back into the pool after its lifespan, out again for the next throw.
    ASSERT_TRUE(RunUntil([&] { return !Engine::Pool::IsSpawned(first->sceneObject()); }, 3.0, 0.02));
    ASSERT_TRUE(RunUntil([&] { return man->animator->GetBool("money"); }, 4.0, 0.02));
    ASSERT_EQ(man->currentSuitcase.Get(), first.Get()) << "the pool hands out the same suitcase";
    // The reused suitcase must come back with its lid shut, as a fresh one would.
    EXPECT_FALSE(first->GetComponent<Engine::Animation::Animator>()->GetBool("open"));
    PlayThrow();
    const std::vector<float> again = Arc();
    // The same rise and fall from where each throw began.
    ASSERT_GT(again.size(), 10u);
    // Heights are compared relative to the first one because the two throws need not begin at the
    // same height. Speeds left over from the first flight would show up as a different curve.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_NEAR(again[i] - again[0], arc[i] - arc[0], 1e-4f) << i;
}

}  // namespace
