/*
 * Tests scene helpers: camera framing, spaced and weighted random choices, collider gathering for
 * navigation, transform following and lookup by label. Each test builds its small scene through
 * the fixture, calls the component directly or steps frames, and compares the result with
 * hand-computed numbers. Cameras are set up under an inactive root because the maintainer frames
 * as soon as it wakes. Random choices are made repeatable by scripted candidates, explicit draw
 * values or a saved generator state. Some checks depend on order, since cached colliders and
 * labels added earlier affect later answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "components/scene/BasicGenerator.h"
#include "components/scene/CameraMaintainer.h"
#include "components/scene/DummyBehaviour.h"
#include "components/scene/NavElement.h"
#include "components/scene/NavSource.h"
#include "components/scene/TransformFollower.h"
#include "platform/core/Camera.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Vector3;
using namespace Tolvane;

class SceneComponentsTest : public TestSupport::EngineFixture {
protected:
    // A maintainer whose camera is configured before the maintainer's first framing.
    CameraMaintainer* Rig(bool orthographic, float aspect, const std::function<void(CameraMaintainer&)>& configure = {}) {
        Engine::SceneObject* root = MakeObject("Rig");
        // Activation at the end triggers the first framing, which by then must see the camera's
        // projection and aspect as well as the configured fields.
        root->SetActive(false);
        auto* camera = MakeObject("Camera", root)->AddComponent<Engine::Camera>();
        camera->orthographic = orthographic;
        camera->SetAspect(aspect);
        auto* maintainer = root->AddComponent<CameraMaintainer>();
        if (configure) configure(*maintainer);
        root->SetActive(true);
        return maintainer;
    }
};

TEST_F(SceneComponentsTest, CameraMaintainerFramesTheReferenceRectangleOnEveryAspect) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        bool orthographic;
        float aspect;
        bool isMax;
        float scale;
        float expected;
    } cases[] = {
        {"9:19.5", true, 9.0f / 19.5f, false, 1.0f, 19.5f},
        {"9:19.5 isMax", true, 9.0f / 19.5f, true, 1.0f, 16.0f},
        {"9:19.5 scaled", true, 9.0f / 19.5f, false, 1.2f, 23.4f},
        {"9:16", true, 9.0f / 16.0f, false, 1.0f, 16.0f},
        {"16:9 perspective", false, 16.0f / 9.0f, false, 1.0f, 60.0f},
        {"16:9 perspective isMax", false, 16.0f / 9.0f, true, 1.0f, 23.14f},
        {"9:16 perspective", false, 9.0f / 16.0f, false, 1.0f, 65.81f},
        {"aspect 0 changes nothing", true, 0.0f, false, 1.0f, 5.0f},
        {"aspect NaN changes nothing", false, nan, false, 1.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraMaintainer* m = Rig(c.orthographic, c.aspect, [&](CameraMaintainer& cm) {
            cm.isMax = c.isMax;
            // Set as a field, so the first framing uses it; SetScale, tested below, has to reframe
            // by itself.
            cm._scale = c.scale;
        });
        ASSERT_NE(m->cam(), nullptr);
        const float actual = c.orthographic ? m->cam()->orthographicSize : m->cam()->fieldOfView;
        EXPECT_NEAR(actual, c.expected, 0.01f);
    }

    CameraMaintainer* scaled = Rig(true, 9.0f / 16.0f);
    // Takes effect without a frame step: at 9:16 both sides need 16, and half of that is 8.
    scaled->SetScale(0.5f);
    EXPECT_FLOAT_EQ(scaled->cam()->orthographicSize, 8.0f);
}

TEST_F(SceneComponentsTest, CameraMaintainerFindsACameraSwitchedOnLater) {
    Engine::SceneObject* root = MakeObject("Rig");
    Engine::SceneObject* holder = MakeObject("Camera", root);
    // The camera is hidden when the maintainer is added to the active root, so the first search
    // finds nothing and must not fail.
    holder->SetActive(false);
    auto* camera = holder->AddComponent<Engine::Camera>();
    camera->SetAspect(9.0f / 19.5f);
    auto* maintainer = root->AddComponent<CameraMaintainer>();
    EXPECT_EQ(maintainer->cam(), nullptr);
    holder->SetActive(true);
    // With no camera known yet, this call searches again and frames in one go.
    maintainer->MaintainCamera();
    EXPECT_EQ(maintainer->cam(), camera);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 19.5f);
}

TEST_F(SceneComponentsTest, CopyAnotherCopiesAtOnceOrBlendsOverTime) {
    CameraMaintainer* room = Rig(true, 9.0f / 19.5f);
    CameraMaintainer* close = Rig(true, 9.0f / 19.5f, [](CameraMaintainer& cm) {
        cm.orthoSize = {4.5f, 8.0f};
        cm.isMax = true;
        cm._scale = 3.0f;
    });
    const float before = room->cam()->orthographicSize;
    // A duration of zero copies the fields at once and returns no tween. Without apply the camera
    // keeps its old size until something else frames it.
    EXPECT_FALSE(room->CopyAnother(*close, 0.0f, false).has_value());
    EXPECT_EQ(room->orthoSize.x, 4.5f);
    EXPECT_TRUE(room->isMax);
    EXPECT_FLOAT_EQ(room->Scale(), 1.0f);                       // never copied
    EXPECT_FLOAT_EQ(room->cam()->orthographicSize, before);     // no apply: the camera stays

    // A fresh rig, because the first one already holds the copied values and would have nothing
    // left to blend.
    CameraMaintainer* other = Rig(true, 9.0f / 19.5f);
    int pre = 0;
    int post = 0;
    auto blend = other->CopyAnother(*close, 1.0f, true, [&] { ++pre; }, [&] { ++post; });
    ASSERT_TRUE(blend.has_value());
    // The blend is registered under the maintainer itself, so it can be found by that object.
    EXPECT_TRUE(Engine::Tween::Tweens::IsTweening(other));
    RunSeconds(0.5, 0.1);
    // A flag cannot be blended, so it has already switched while the sizes are still on their way
    // from 16 to 8.
    EXPECT_TRUE(other->isMax);
    EXPECT_GT(other->orthoSize.y, 8.0f);
    EXPECT_LT(other->orthoSize.y, 16.0f);
    EXPECT_GT(pre, 0);
    // The callbacks come in pairs, one before and one after each update of the blend.
    EXPECT_EQ(pre, post);
    RunSeconds(0.6, 0.1);
    EXPECT_FLOAT_EQ(other->orthoSize.y, 8.0f);
    // The width side gives 9.75, so the height of 8 is the smaller and wins.
    EXPECT_NEAR(other->cam()->orthographicSize, 8.0f, 1e-4f);  // isMax: min(8, 4.5 * 19.5 / 9)
    EXPECT_FALSE(blend->IsActive());
}

// Candidates come from a script, so the choices are known.
struct Script {
    // Must hold at least as many candidates as the call draws, since front() on an empty deque is
    // undefined.
    std::deque<Vector3> next;
    int calls = 0;
    Vector3 operator()() {
        ++calls;
        Vector3 v = next.front();
        next.pop_front();
        return v;
    }
};

TEST_F(SceneComponentsTest, GenerateSeparatedPositionsKeepsTheBestCandidateAndStopsWhenFarEnough) {
    Script empty;
    // std::ref keeps the queue and the counter in this object; a copied script would leave calls
    // at 0 here. A count of zero must not ask for a single candidate.
    EXPECT_TRUE(BasicGenerator::GenerateSeparatedPositions(std::ref(empty), 0, 4.0f, 10).empty());
    EXPECT_EQ(empty.calls, 0);

    Script one{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}};
    auto placed = BasicGenerator::GenerateSeparatedPositions(std::ref(one), 3, 4.0f, 0);
    EXPECT_EQ(one.calls, 3);  // maxTries 0: one candidate per position, placed even when too close
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[2].x, 2.0f);

    // Exactly `dist` counts as too close: the second candidate is tried, and it scores higher.
    Script exact{{{0, 0, 0}, {4, 0, 0}, {0, 0, 5}}};
    // The first position takes one draw. For the second, (4,0,0) is exactly 4 away and scores 16,
    // then (0,0,5) scores 25 and is beyond 4, so the search ends after three draws in spite of the
    // five tries allowed.
    placed = BasicGenerator::GenerateSeparatedPositions(std::ref(exact), 2, 4.0f, 5);
    EXPECT_EQ(exact.calls, 3);
    EXPECT_EQ(placed[1].z, 5.0f);

    // The product of the squared distances ranks: (10,0,0) is far from one avoided point but on
    // top of the other; (3,0,3) is moderately far from both. The loop stops at the chosen one.
    const std::vector<Vector3> avoid = {{0, 0, 0}, {10, 0, 0.5f}};
    Script ranked{{{10, 0, 0}, {3, 0, 3}, {50, 0, 50}}};
    // Squared distances: (10,0,0) gives 100 * 0.25 = 25, while (3,0,3) gives 18 * 55.25 = 994.5.
    // The latter is also more than 1 away from both points, so the third candidate is never drawn.
    placed = BasicGenerator::GenerateSeparatedPositions(std::ref(ranked), 1, 1.0f, 3, &avoid);
    EXPECT_EQ(ranked.calls, 2);
    EXPECT_EQ(placed[0].x, 3.0f);
}

TEST_F(SceneComponentsTest, GetWeightedRandomWalksTheRunningSum) {
    const std::vector<std::pair<std::string, float>> pairs = {{"a", 1.0f}, {"b", 3.0f}};
    // The draw is scaled by the total weight of 4: 0.2 becomes 0.8, inside the first weight of 1,
    // while 0.5 becomes 2 and 1.0 becomes 4, both in the range of "b".
    EXPECT_EQ(BasicGenerator::GetWeightedRandom(pairs, 0.0f), "a");
    EXPECT_EQ(BasicGenerator::GetWeightedRandom(pairs, 0.2f), "a");
    EXPECT_EQ(BasicGenerator::GetWeightedRandom(pairs, 0.5f), "b");
    EXPECT_EQ(BasicGenerator::GetWeightedRandom(pairs, 1.0f), "b");
    const std::vector<std::pair<std::string, float>> zeroFirst = {{"z", 0.0f}, {"b", 3.0f}};
    // Reaching the running sum is enough: a draw of 0 is already met by the first entry, even with
    // weight 0.
    EXPECT_EQ(BasicGenerator::GetWeightedRandom(zeroFirst, 0.0f), "z");
    // An empty list yields a default value, while a list whose weights are all zero yields its
    // first entry.
    EXPECT_EQ(BasicGenerator::GetWeightedRandom(std::vector<std::pair<std::string, float>>{}, 0.5f), "");
    const std::vector<std::pair<int, float>> nothing = {{7, 0.0f}, {8, 0.0f}};
    EXPECT_EQ(BasicGenerator::GetWeightedRandom(nothing, 0.9f), 7);

    // The draw comes from the engine's random source: the same state gives the same pick.
    Engine::Random::InitState(42);
    const auto state = Engine::Random::state();
    // Draws the value that the restored state will produce again. The second pick below is given r
    // and draws nothing, so the order in which the two calls are evaluated does not matter.
    const float r = Engine::Random::value();
    Engine::Random::SetState(state);
    EXPECT_EQ(BasicGenerator::GetWeightedRandom(pairs), BasicGenerator::GetWeightedRandom(pairs, r));
}

TEST_F(SceneComponentsTest, NavSourceFiltersCollidersAndGathersAgainAfterOneIsDestroyed) {
    Engine::SceneObject* root = MakeObject("Floor");
    auto* source = root->AddComponent<NavSource>();
    source->area = 3;
    // Builds one child box per case. elementArea matters only when withElement is set, so the 0
    // passed for "Bare" is never read.
    auto box = [&](const char* name, int elementArea, bool withElement) {
        Engine::SceneObject* object = MakeObject(name, root);
        object->transform()->SetLocalPosition({2, 0, 0});
        auto* collider = object->AddComponent<Engine::Physics::BoxCollider>();
        collider->center = {0, 1, 0};
        collider->size = {4, 2, 6};
        if (withElement) object->AddComponent<NavElement>()->area = elementArea;
        return collider;
    };
    auto* same = box("Same", 3, true);
    auto* other = box("Other", 5, true);
    auto* bare = box("Bare", 0, false);
    auto* off = box("Off", 3, true);
    // Two ways to be inactive are covered: a disabled collider on an active object, and an enabled
    // collider on an inactive object.
    off->SetEnabled(false);
    auto* hidden = box("Hidden", 3, true);
    hidden->sceneObject()->SetActive(false);

    EXPECT_EQ(source->Colliders().size(), 5u);  // inactive ones included
    // "Same", "Other" and "Bare" remain. Requiring an element then drops "Bare", and requiring the
    // source's area of 3 drops "Other" with its 5.
    EXPECT_EQ(source->ActiveColliders().size(), 3u);
    source->requireNavElement = true;
    EXPECT_EQ(source->ActiveColliders(), (std::vector<Engine::Physics::BoxCollider*>{same, other}));
    source->requireSameArea = true;
    EXPECT_EQ(source->ActiveColliders(), (std::vector<Engine::Physics::BoxCollider*>{same}));

    const auto sources = source->Sources();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].area, 3);
    EXPECT_EQ(sources[0].size.z, 6.0f);
    // The matrix includes the collider's own centre: object position (2,0,0) plus centre (0,1,0)
    // gives (2,1,0).
    const Vector3 centre = sources[0].transform.MultiplyPoint(Vector3::zero());
    EXPECT_FLOAT_EQ(centre.x, 2.0f);
    EXPECT_FLOAT_EQ(centre.y, 1.0f);

    source->requireNavElement = false;
    // Destroyed at once rather than at the end of the frame, so the next call already meets a lost
    // entry and gathers again.
    Engine::Object::DestroyImmediate(bare);
    EXPECT_EQ(source->Colliders().size(), 4u);
    box("Late", 3, true);
    EXPECT_EQ(source->Colliders().size(), 4u);  // cached until something is lost or cleared
    source->ClearColliders();
    EXPECT_EQ(source->Colliders().size(), 5u);
}

TEST_F(SceneComponentsTest, TransformFollowerCopiesTheChosenChannelsInTheChosenSpace) {
    Engine::SceneObject* parent = MakeObject("Parent");
    // Sets the two spaces apart: the target's local (1,2,3) is (1,12,3) in the world.
    parent->transform()->SetPosition({0, 10, 0});
    Engine::Transform* target = MakeObject("Target", parent)->transform();
    target->SetLocalPosition({1, 2, 3});
    target->SetLocalRotation(Engine::Quaternion::Euler(0, 90, 0));
    target->SetLocalScale({2, 2, 2});

    struct Case {
        const char* name;
        bool localSpace, position, rotation, scale;
        Vector3 expectedPosition;
        float expectedYaw;
        float expectedScale;
    } cases[] = {
        {"world position only", false, true, false, false, {1, 12, 3}, 0, 1},
        {"local position and rotation", true, true, true, false, {1, 2, 3}, 90, 1},
        {"scale only", false, false, false, true, {0, 0, 0}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The follower has no parent, so in local mode the target's local numbers become its world
        // position, which is what the check reads.
        auto* follower = MakeObjectWith<TransformFollower>("Follower");
        follower->target = target;
        follower->localSpace = c.localSpace;
        follower->position = c.position;
        follower->rotation = c.rotation;
        follower->scale = c.scale;
        Step();
        const Engine::Transform* t = follower->transform();
        EXPECT_NEAR((t->position() - c.expectedPosition).magnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR(Engine::Quaternion::Angle(t->rotation(), Engine::Quaternion::Euler(0, c.expectedYaw, 0)), 0.0f, 0.01f);
        EXPECT_FLOAT_EQ(t->localScale().x, c.expectedScale);
        // Removes the follower immediately, so none from an earlier case is still running in the
        // next.
        Engine::Object::DestroyImmediate(follower->sceneObject());
    }
}

TEST_F(SceneComponentsTest, TransformFollowerTimedEasesAfterTheTargetInItsUpdateKind) {
    Engine::Transform* target = MakeObject("Target")->transform();
    target->SetPosition({10, 0, 0});
    auto* follower = MakeObjectWith<TransformFollower>("Follower");
    follower->target = target;
    follower->time = 1.0f;
    // The tween has to run in the same update kind as the follower, which the next check confirms.
    follower->updateType = TransformFollower::UpdateType::Late;
    EXPECT_EQ(follower->TweenUpdateType(), Engine::Tween::UpdateType::Late);
    Step(0.1);
    Step(0.1);
    const float x = follower->transform()->position().x;
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 10.0f);  // restarted every step: never there while the tween is that long
    // Restarting replaces the old tween; without that, one more would pile up with each step.
    ASSERT_EQ(Engine::Tween::Tweens::TweensById(follower).size(), 1u);

    follower->target = nullptr;
    follower->DoFollow();  // without a target only the tweens die
    EXPECT_FALSE(Engine::Tween::Tweens::IsTweening(follower));
    // Losing the target freezes the follower where it is, with no jump to the end of the cut
    // tween.
    EXPECT_FLOAT_EQ(follower->transform()->position().x, x);

    follower->target = target;
    // With no time to ease over, the position is copied directly and matches exactly after one
    // step.
    follower->time = 0.0f;
    follower->updateType = TransformFollower::UpdateType::Fixed;
    Step(0.1);  // fixed steps run in this frame too
    EXPECT_FLOAT_EQ(follower->transform()->position().x, 10.0f);
}

TEST_F(SceneComponentsTest, DummyBehaviourSearchIsExactAndIncludesInactiveObjects) {
    Engine::SceneObject* hidden = MakeObject("Hidden");
    hidden->SetActive(false);
    DummyBehaviour* lower = DummyBehaviour::Add(*MakeObject("Lower"), "cashtext");
    // Its own object is active but its parent is not, so the search has to look at objects that
    // are inactive through their parents too.
    DummyBehaviour* cash = DummyBehaviour::Add(*MakeObject("Cash", hidden), "cashText");
    DummyBehaviour* second = DummyBehaviour::Create("Second", "cashText");
    // The labels differ from "cashtext" only in case. "Lower" was added first, so a search that
    // ignored case could return it here.
    EXPECT_EQ(DummyBehaviour::Search("cashText"), cash);
    EXPECT_EQ(DummyBehaviour::Search("cashtext"), lower);
    // Must run before "Fresh" is given this label below.
    EXPECT_EQ(DummyBehaviour::Search("gemText"), nullptr);
    EXPECT_EQ(DummyBehaviour::SearchAll("cashText"), (std::vector<DummyBehaviour*>{cash, second}));
    // An existing behaviour is returned with its label unchanged; the label passed to Get is used
    // only when one has to be added, as for "Fresh".
    EXPECT_EQ(DummyBehaviour::Get(*second->sceneObject(), "other"), second);
    DummyBehaviour* fresh = DummyBehaviour::Get(*MakeObject("Fresh"), "gemText");
    EXPECT_TRUE(fresh->IsLabel("gemText"));
    EXPECT_EQ(DummyBehaviour::Create("Blank")->Label(), "");
}

}  // namespace
