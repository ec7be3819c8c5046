/*
 * Checks what the stage does for the people on it: the walkable floor that comes and goes with it,
 * the arrival test, the scaling of agent speeds, the dealing out of bought items, the glitter and
 * the companions' bodies. Many of the tests leave the street out and put single agents, holders or
 * items under the stage; those that read the shopper's companions build it first. Settings that
 * must hold from the first frame are made before Open, and results that need walking or effects
 * are awaited with a time limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"
#include "tests/stages/woman/ShoppingStageFixture.h"

namespace {

using Engine::Vector3;
using Engine::Navigation::NavMesh;
using Engine::Navigation::NavMeshAgent;
using Engine::Navigation::NavMeshHit;

class ShoppingStageTest : public ShoppingTests::ShoppingStageFixture {
protected:
    // True when the mesh has a point within 0.5 of the position, so a point slightly off the floor
    // still counts.
    bool FloorUnder(Vector3 at) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(at, hit, 0.5f);
    }
};

TEST_F(ShoppingStageTest, TheFloorExistsOnlyWhileTheStageIsShown) {
    Open();
    EXPECT_TRUE(stage->NavigationRegistration.valid());
    EXPECT_TRUE(FloorUnder({5.0f, 0.0f, 1.0f}));
    // The floor ends at x = 15, so this point lies 5 beyond it, ten times the search distance.
    EXPECT_FALSE(FloorUnder({20.0f, 0.0f, 1.0f})) << "nothing walkable beyond the boxes";
    HideRoom();
    EXPECT_FALSE(stage->NavigationRegistration.valid());
    EXPECT_FALSE(FloorUnder({5.0f, 0.0f, 1.0f}));
    ShowRoom();
    EXPECT_TRUE(FloorUnder({5.0f, 0.0f, 1.0f}));
}

TEST_F(ShoppingStageTest, ADestinationGivenWithoutAFloorIsWalkedOnceTheFloorIsBack) {
    // Parented to env and not to the stage: switching the stage off takes the floor away but
    // leaves the agent active.
    Engine::SceneObject* walker = MakeObject("Walker", env);
    walker->transform()->SetPosition({-4.0f, 0.0f, 0.0f});
    NavMeshAgent* agent = Agent(walker);
    Open();
    HideRoom();
    ShowRoom();
    // Hidden again with the agent outside the stage's reach: it asks while no floor exists.
    stage->sceneObject()->SetActive(false);
    agent->SetDestination({4.0f, 0.0f, 0.0f});
    // Standing still here shows that the request is held back, so the walk further down can come
    // only from that one call.
    RunFrames(10);
    EXPECT_NEAR(walker->transform()->position().x, -4.0f, 0.01f);
    stage->sceneObject()->SetActive(true);
    // The agent may stop 0.3 short of its goal, at about 3.7, so the check asks for 3.5. The 7.5
    // units up to there take about 0.75 s at speed 10.
    ASSERT_TRUE(RunUntil([&] { return walker->transform()->position().x > 3.5f; }, 3.0));
}

TEST_F(ShoppingStageTest, ArrivalNeedsTheRemainingPathAndTwiceTheStoppingDistance) {
    Open();
    Engine::SceneObject* walker = MakeObject("Walker", env);
    NavMeshAgent* agent = Agent(walker);
    // Puts the agent on the floor at a known point without giving it a path.
    agent->Warp({0.0f, 0.0f, 0.0f});
    Step();
    struct Case {
        float offset;
        bool arrived;
    };
    // Without a path: within 2 x 0.3 of the locator alone.
    for (const Case c : {Case{0.0f, true}, Case{0.55f, true}, Case{0.65f, false}, Case{3.0f, false}}) {
        Engine::Transform* locator = Spot("Locator", {c.offset, 0.0f, 0.0f});
        EXPECT_EQ(ShoppingStage::IsNavAtLocator(agent, locator), c.arrived) << c.offset;
    }
    // A missing locator counts as not arrived.
    EXPECT_FALSE(ShoppingStage::IsNavAtLocator(agent, nullptr));

    // With a path still long: not arrived, even at the locator itself.
    Engine::Transform* here = Spot("Here", walker->transform()->position());
    agent->SetDestination({8.0f, 0.0f, 0.0f});
    Step();
    ASSERT_TRUE(agent->hasPath());
    EXPECT_FALSE(ShoppingStage::IsNavAtLocator(agent, here));
    // At its end: arrived there, but not at a locator farther than twice the stopping distance.
    ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() <= agent->stoppingDistance; }, 3.0));
    // The path still exists at its end, so the answer below rests on the short remaining distance
    // and not on the path being gone.
    ASSERT_TRUE(agent->hasPath());
    EXPECT_TRUE(ShoppingStage::IsNavAtLocator(agent, Spot("End", {8.0f, 0.0f, 0.0f})));
    // The agent stands between about 7.7 and 8, so 9 is at least 1 away, over the limit of 0.6.
    EXPECT_FALSE(ShoppingStage::IsNavAtLocator(agent, Spot("Beyond", {9.0f, 0.0f, 0.0f})));
}

TEST_F(ShoppingStageTest, TheStageTimeScaleMultipliesEveryAgentsOwnSpeeds) {
    BuildStreet();
    SetRoomSpeed(2.0);  // the first rescale already happens at twice the speed
    Open();
    ASSERT_EQ(shopper->Sides.size(), 2u);
    auto speeds = [&](float speed, float turn) {
        EXPECT_FLOAT_EQ(shopper->navAgent->speed, speed);
        EXPECT_FLOAT_EQ(shopper->navAgent->angularSpeed, turn);
        for (const auto& side : shopper->Sides) {
            EXPECT_FLOAT_EQ(side->navAgent->speed, speed);
            EXPECT_FLOAT_EQ(side->navAgent->angularSpeed, turn);
        }
    };
    speeds(20.0f, 720.0f);
    // The factor applies to the speed the agent was set up with, not to the last result: 0.5 x 10
    // = 5, where 0.5 x 20 would give 10.
    SetRoomSpeed(0.5);
    speeds(5.0f, 180.0f);
    SetRoomSpeed(1.0);
    speeds(10.0f, 360.0f);
}

// Two holders of two items each, without a body.
class ShoppingSharingTest : public ShoppingStageTest {
protected:
    // The tests on this fixture do not call Open, so dealing has to work on a companion whose
    // object is inactive. The checks therefore read counts and each item's own active flag.
    void SetUp() override {
        ShoppingStageTest::SetUp();
        Engine::SceneObject* sideObject = MakeObject("Side", stage->sceneObject());
        side = sideObject->AddComponent<ShoppingSide>();
        left = Holder(sideObject, "Left", 2);
        right = Holder(sideObject, "Right", 2);
        side->boughts = {Engine::Ref<ShoppingSideBoughts>(left), Engine::Ref<ShoppingSideBoughts>(right)};
    }
    ShoppingSide* side = nullptr;
    ShoppingSideBoughts* left = nullptr;
    ShoppingSideBoughts* right = nullptr;
};

TEST_F(ShoppingSharingTest, ItemsAreDealtInPassesAndWhatDoesNotFitIsDropped) {
    struct Case {
        int count;
        int left;
        int right;
    };
    // The counts fall from case to case on the same companion, so each case also shows that items
    // above the new count are taken away. Of 5 items 4 fit and one is dropped; of 3 the odd one
    // goes to the left holder.
    for (const Case c : {Case{5, 2, 2}, Case{4, 2, 2}, Case{3, 2, 1}, Case{1, 1, 0}, Case{0, 0, 0}}) {
        side->SetBoughtCount(c.count);
        EXPECT_EQ(left->BoughtCount(), c.left) << c.count;
        EXPECT_EQ(right->BoughtCount(), c.right) << c.count;
        EXPECT_EQ(side->BoughtCount(), c.left + c.right) << c.count;
    }
    // The capacity is 2 x 2 = 4 even though the last case left both holders empty.
    EXPECT_EQ(side->MaxBoughtCount(), 4);
}

TEST_F(ShoppingSharingTest, OnlyItemsSwitchedOnAreListedAsNewlyBought) {
    side->SetBoughtCount(3);
    EXPECT_EQ(left->NewlyBoughtObjects.size(), 2u);
    ASSERT_EQ(right->NewlyBoughtObjects.size(), 1u);
    EXPECT_EQ(right->NewlyBoughtObjects[0].Get(), right->items[0].Get());
    // Emptied by hand, so the next checks see only what the next call adds.
    left->NewlyBoughtObjects.clear();
    right->NewlyBoughtObjects.clear();

    side->SetBoughtCount(1);  // shrinking lists nothing
    EXPECT_TRUE(left->NewlyBoughtObjects.empty());
    EXPECT_TRUE(right->NewlyBoughtObjects.empty());
    EXPECT_FALSE(left->items[1]->activeSelf());

    // One item on the left is on before this call. Going to four switches on the second left item
    // and both right ones, hence 1 and 2.
    side->SetBoughtCount(4);  // growing again lists what came back on
    EXPECT_EQ(left->NewlyBoughtObjects.size(), 1u);
    EXPECT_EQ(right->NewlyBoughtObjects.size(), 2u);
}

TEST_F(ShoppingStageTest, AGlitterCopyIsRemovedWhenItsEffectEnds) {
    Engine::SceneObject* glitterTemplate = MakeTemplate("Glitter");
    auto* glitter = glitterTemplate->AddComponent<Engine::Render::ParticleSystem>();
    glitter->loop = false;
    // Emission ends after 0.3 s and the last particle lives up to 0.4 s more, so a copy needs
    // about 0.7 s to play out. The time check at the end asks for more than 0.6 s.
    glitter->duration = 0.3f;
    glitter->startLifetime = 0.4f;
    glitter->rateOverTime = 20.0f;
    stage->boughtGlitterFX = glitter;
    Open();
    Engine::SceneObject* kept = MakeObject("Kept Item", stage->sceneObject());
    Engine::SceneObject* putAway = MakeObject("Put Away Item", stage->sceneObject());
    // Three copies on one item live side by side; a new one does not replace those before it.
    for (int i = 0; i < 3; ++i) stage->SpawnBoughtFX({1.0f, 1.0f, 0.0f}, kept->transform());
    stage->SpawnBoughtFX({1.0f, 1.0f, 0.0f}, putAway->transform());
    Step();
    EXPECT_EQ(kept->GetComponentsInChildren<ShoppingGlitter>(true).size(), 3u);
    putAway->SetActive(false);
    Step();
    // The search includes inactive objects, so an empty result means the copy is gone and not
    // merely hidden.
    EXPECT_TRUE(putAway->GetComponentsInChildren<ShoppingGlitter>(true).empty()) << "a hidden copy does not wait for its item";
    ASSERT_TRUE(RunUntil([&] { return kept->GetComponentsInChildren<ShoppingGlitter>(true).empty(); }, 2.0));
    EXPECT_GT(Engine::Time::time(), 0.6f) << "each copy played its effect out first";
}

TEST_F(ShoppingStageTest, ACompanionsNewBodyTakesTheControllerOfItsKindAndLendsItsHands) {
    BuildStreet();
    Engine::Animation::RuntimeAnimatorController male;
    Engine::Animation::RuntimeAnimatorController female;
    // The controller chosen by kind replaces the one the template came with, so each needs its own
    // "holding" parameter for the check after SetBoughtCount.
    for (auto* controller : {&male, &female}) {
        Engine::Animation::AnimatorControllerParameter holding;
        holding.name = "holding";
        holding.type = Engine::Animation::AnimatorControllerParameterType::Bool;
        controller->parameters.push_back(holding);
        controller->layers.emplace_back();
    }
    stage->sideAvatarAnimMale = Engine::Ref<Engine::Animation::RuntimeAnimatorController>(&male);
    stage->sideAvatarAnimFemale = Engine::Ref<Engine::Animation::RuntimeAnimatorController>(&female);
    // This is the only body in the pool, so the companions can get no other kind and the female
    // controller is the expected one.
    stage->avatarPrefabs[0]->isFemale = true;
    Open();
    ShoppingSide* side = shopper->Sides[0].Get();
    ShoppingSideAvatar* body = side->Avatar.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->animator()->runtimeAnimatorController(), &female);
    EXPECT_EQ(body->transform()->parent(), side->transform());
    EXPECT_EQ(side->boughts[0]->HandLocator.Get(), body->handLocs()[0].Get());
    EXPECT_EQ(side->boughts[1]->HandLocator.Get(), body->handLocs()[1].Get());
    // A single item in one hand is enough to set the holding pose.
    side->SetBoughtCount(1);
    EXPECT_TRUE(body->animator()->GetBool("holding"));
    // Removing the body also takes the hands back from the holders, so none of them keeps pointing
    // at a body that was put away.
    side->ClearAvatar();
    EXPECT_FALSE(side->Avatar);
    EXPECT_FALSE(side->boughts[0]->HandLocator);
}

}  // namespace
