/*
 * Bakes a floor with one wall into a navigation mesh and checks point queries and agent movement
 * on it. The fixture builds the data, AddNavMeshData makes it visible to queries and agents, and
 * the instance it returns withdraws it again. An agent with a destination is stepped frame by
 * frame, and the expectations then read its path state, velocity and transform. A path request is
 * answered in a step, not inside SetDestination, so a test has to step before it looks at hasPath
 * or remainingDistance.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Engine::Navigation;
using Engine::Bounds;
using Engine::Matrix4x4;
using Engine::Vector3;

// The transform only moves the box, so size is its full extent in world units: a height of 1
// centred at y = -0.5 puts the top at y = 0.
NavMeshBuildSource Box(const Vector3& center, const Vector3& size, int area = 0) {
    NavMeshBuildSource s;
    s.shape = NavMeshBuildSourceShape::Box;
    s.transform = Matrix4x4::Translate(center);
    s.size = size;
    s.area = area;
    return s;
}

// A 20 x 20 floor with its top at y = 0, and a wall across x = 0 from z = -10 to z = 5.
std::vector<NavMeshBuildSource> Room() {
    // The wall leaves one way between the two halves, the gap from z = 5 to the floor's edge at z
    // = 10.
    return {Box({0, -0.5f, 0}, {20, 1, 20}), Box({0, 1, -2.5f}, {1, 2, 15})};
}

class NavigationTest : public TestSupport::EngineFixture {
protected:
    // Bakes a new data object on each call and registers nothing; the caller has to pass it to
    // AddNavMeshData.
    std::shared_ptr<NavMeshData> BuildRoom() {
        return NavMeshBuilder::BuildNavMeshData(NavMesh::GetSettingsByID(0), Room(), Bounds(Vector3::zero(), {22, 6, 22}),
                                                Vector3::zero(), Engine::Quaternion::identity());
    }
    NavMeshAgent* MakeAgent(const Vector3& at) {
        auto* agent = MakeObjectWith<NavMeshAgent>("Agent");
        agent->transform()->SetPosition(at);
        // From rest, an acceleration of 30 reaches a speed of 8 in about 0.27 s, so short runs are
        // enough to see movement.
        agent->speed = 8.0f;
        agent->acceleration = 30.0f;
        return agent;
    }
    // Steps until the agent has arrived (or the time runs out); gives the largest z it passed.
    float WalkUntilArrived(NavMeshAgent* agent, double seconds) {
        float maxZ = agent->transform()->position().z;
        // The budget counts 60 steps to the second, so 10.0 allows 600 steps. Running out is not
        // reported; the caller's expectations must catch an agent that did not arrive.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Step();
            maxZ = std::max(maxZ, agent->transform()->position().z);
            // Standing still is part of arriving, since an agent can be within its stopping
            // distance while it is still moving.
            if (!agent->pathPending() && agent->hasPath() && agent->remainingDistance() <= agent->stoppingDistance &&
                agent->velocity().sqrMagnitude() == 0.0f) {
                break;
            }
        }
        return maxZ;
    }
};

TEST_F(NavigationTest, BuildsFromBoxesAndSamplesTheNearestWalkablePoint) {
    auto data = BuildRoom();
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->polygonCount(), 0);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({-5, 0, 0}, hit, 1.0f)) << "nothing registered yet";
    NavMeshDataInstance instance = NavMesh::AddNavMeshData(data);
    ASSERT_TRUE(instance.valid());
    // The query point hangs 0.5 above the floor, within the search distance of 1, and comes back
    // projected onto the mesh with its x unchanged.
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 0.5f, 0}, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
    EXPECT_NEAR(hit.position.x, -5.0f, 0.01f);
    // The point is inside the wall's footprint, 0.5 from either side face and 2 below the top, so
    // a search of 0.2 reaches neither.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -5}, hit, 0.2f)) << "on top of the wall is no floor, and its sides are cut by the radius";
    EXPECT_FALSE(NavMesh::SamplePosition({-5, 0, 40}, hit, 2.0f));
    // Removal takes effect without a step, even though the test still holds the data itself.
    instance.Remove();
    EXPECT_FALSE(instance.valid());
    EXPECT_FALSE(NavMesh::SamplePosition({-5, 0.5f, 0}, hit, 1.0f));
    // An empty source list gives a null pointer, not an empty mesh.
    EXPECT_EQ(NavMeshBuilder::BuildNavMeshData(NavMesh::GetSettingsByID(0), {}, Bounds(Vector3::zero(), {22, 6, 22}),
                                               Vector3::zero(), Engine::Quaternion::identity()),
              nullptr);
}

TEST_F(NavigationTest, AnAgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    auto instance = NavMesh::AddNavMeshData(BuildRoom());
    ASSERT_TRUE(instance.valid());
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    agent->stoppingDistance = 0.5f;
    agent->SetDestination({5, 0, 0});
    EXPECT_TRUE(agent->pathPending());
    Step();
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    // Even a path that touches the wall's corners at (-0.5, 5) and (0.5, 5) measures about 6.73 +
    // 1 + 6.73 = 14.46, so a value above 14 rules out a line through the wall.
    EXPECT_GT(agent->remainingDistance(), 14.0f) << "the way round the end of the wall, not the straight 10";
    const float maxZ = WalkUntilArrived(agent, 10.0);
    EXPECT_GT(maxZ, 5.0f) << "it went round the end of the wall";
    EXPECT_LE(agent->remainingDistance(), 0.5f);
    EXPECT_LE(Vector3::Distance(agent->transform()->position(), {5, 0, 0}), 0.6f);
    // Arriving does not clear the path, which is why WalkUntilArrived can ask for hasPath and zero
    // velocity together.
    EXPECT_TRUE(agent->hasPath());
    RunFrames(5);
    EXPECT_EQ(agent->velocity(), Vector3::zero()) << "it stays stopped";
}

TEST_F(NavigationTest, ADestinationOffTheMeshTakesTheAgentToTheNearestPoint) {
    auto instance = NavMesh::AddNavMeshData(BuildRoom());
    ASSERT_TRUE(instance.valid());
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    // The target is 20 units past the floor's edge at z = 10. The nearest point lies straight
    // ahead, so x has to stay at -5.
    agent->SetDestination({-5, 0, 30});
    WalkUntilArrived(agent, 10.0);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->transform()->position().z, 9.5f, 0.3f) << "the floor's edge less the agent's radius";
    EXPECT_NEAR(agent->transform()->position().x, -5.0f, 0.3f);
}

TEST_F(NavigationTest, WarpPlacesTheAgentAndDropsItsPath) {
    auto instance = NavMesh::AddNavMeshData(BuildRoom());
    ASSERT_TRUE(instance.valid());
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    agent->SetDestination({5, 0, 0});
    RunFrames(10);
    // The target is 3 above the floor, and the agent must land on the mesh below it. The ten
    // frames before give it a path to lose.
    EXPECT_TRUE(agent->Warp({6, 3, 6}));
    EXPECT_NEAR(Vector3::Distance(agent->transform()->position(), {6, 0, 6}), 0.0f, 0.2f);
    EXPECT_FALSE(agent->hasPath());
    RunFrames(10);
    EXPECT_NEAR(Vector3::Distance(agent->transform()->position(), {6, 0, 6}), 0.0f, 0.2f) << "no path: it stays";
}

TEST_F(NavigationTest, AgentsWithoutDataKeepTheirDestinationUntilDataComesAndStopWhenItGoes) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    // With no data registered the request can't be answered, so it stays pending instead of
    // failing.
    agent->SetDestination({-5, 0, 8});
    RunFrames(5);
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->transform()->position(), Vector3(-5, 0, 0));

    auto instance = NavMesh::AddNavMeshData(BuildRoom());
    ASSERT_TRUE(instance.valid());
    RunFrames(20);
    EXPECT_TRUE(agent->hasPath());
    const Vector3 before = agent->transform()->position();
    EXPECT_GT(before.z, 0.5f) << "it set off";

    // The path goes at once but the destination is kept. The later position check is exact, so no
    // leftover speed may carry the agent on.
    instance.Remove();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->destination(), Vector3(-5, 0, 8));
    RunFrames(10);
    EXPECT_EQ(agent->transform()->position(), before) << "stopped where it was";

    auto again = NavMesh::AddNavMeshData(BuildRoom());
    ASSERT_TRUE(again.valid());
    WalkUntilArrived(agent, 5.0);
    EXPECT_NEAR(agent->transform()->position().z, 8.0f, 0.1f) << "it resumes to the kept destination";
}

TEST_F(NavigationTest, IsStoppedHaltsTheAgentOnItsPath) {
    auto instance = NavMesh::AddNavMeshData(BuildRoom());
    ASSERT_TRUE(instance.valid());
    // Start and goal share x = -5, clear of the wall, so the path is a straight 16 units.
    NavMeshAgent* agent = MakeAgent({-5, 0, -8});
    agent->SetDestination({-5, 0, 8});
    RunFrames(10);
    agent->SetIsStopped(true);
    // These frames let the agent come to rest before its position is taken, so the comparison
    // tests standing still and not how quickly it brakes.
    RunFrames(30);
    const Vector3 held = agent->transform()->position();
    RunFrames(10);
    EXPECT_NEAR(Vector3::Distance(agent->transform()->position(), held), 0.0f, 1e-3f);
    agent->SetIsStopped(false);
    // No new SetDestination is made: the agent has to go on with the one it had when it was
    // stopped.
    WalkUntilArrived(agent, 5.0);
    EXPECT_NEAR(agent->transform()->position().z, 8.0f, 0.1f);
}

}  // namespace

namespace {

TEST_F(NavigationTest, DataRebuiltInPlaceAfterRegisteringIsQueriedAtOnceBeforeTheNextStep) {
    auto data = BuildRoom();
    NavMeshDataInstance instance = NavMesh::AddNavMeshData(data);
    ASSERT_TRUE(instance.valid());
    // A floor moved 30 units away: the registration must query the new mesh, not the freed one.
    const std::vector<NavMeshBuildSource> moved{Box({30, -0.5f, 0}, {10, 1, 10})};
    // The update rewrites the object the registration already refers to, with no second
    // AddNavMeshData and no step before the queries. The new floor covers x from 25 to 35, so the
    // origin must now miss.
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(*data, NavMesh::GetSettingsByID(0), moved,
                                                  Bounds({30, 0, 0}, {12, 6, 12})));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f));
    EXPECT_TRUE(NavMesh::SamplePosition({30, 0, 0}, hit, 1.0f));
    NavMeshAgent* agent = MakeAgent({30, 0, 0});
    // The agent must find the same new mesh as the queries do; x = 32 is far off the old floor.
    EXPECT_TRUE(agent->Warp({32, 0, 1}));
    instance.Remove();
}

}  // namespace
