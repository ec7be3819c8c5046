/*
 * Checks scene queries and contact reports on 3D and 2D colliders. Raycasts, overlaps and closest
 * points answer from the colliders as they stand at the call, with no step in between. Contacts
 * are found in the fixed step instead and reach handler components as enter, stay and exit calls.
 * The contact tests therefore place or disable objects, step by a known number of fixed steps, and
 * compare what the log components recorded.
 */
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Engine::Physics;
using Engine::Ray;
using Engine::Vector3;

class PhysicsTest : public TestSupport::EngineFixture {
protected:
    // Gives the collider an object of its own and leaves its shape at the defaults. The expected
    // distances rely on these: a box of side 1, a radius of 0.5 and a capsule 2 high.
    template <class C>
    C* Place(const std::string& name, const Vector3& position) {
        auto* c = MakeObjectWith<C>(name);
        c->transform()->SetPosition(position);
        return c;
    }
};

std::shared_ptr<Engine::Render::Mesh> Floor() {
    // A 4 x 4 square in the x-z plane.
    auto mesh = std::make_shared<Engine::Render::Mesh>("Floor");
    mesh->SetVertices({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}});
    // Both triangles wind the same way, so the cross product of their edges points to +y; for the
    // first it is (4, 0, 4) x (4, 0, 0) = (0, 16, 0). They share the diagonal from (-2, -2) to (2,
    // 2).
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh->RecalculateBounds();
    return mesh;
}

TEST_F(PhysicsTest, RaycastFindsTheNearestLiveColliderOnTheMaskedLayers) {
    // The front face is at z = 5 - 1 = 4, which gives the distance 4 in the table and makes 3.9
    // too short.
    auto* box = Place<BoxCollider>("Box", {0, 0, 5});
    box->size = {2, 2, 2};
    auto* sphere = Place<SphereCollider>("Sphere", {0, 0, 10});
    auto* capsule = Place<CapsuleCollider>("Capsule", {0, 0, 20});
    auto* mesh = Place<MeshCollider>("Mesh", {0, -1, 0});
    mesh->sharedMesh = Floor();
    auto* hidden = Place<BoxCollider>("Hidden", {0, 0, 2});
    // This box stands in front of the others, with its face at z = 1.5. The default mask leaves
    // out layer 2, so it is found when AllLayers is asked for.
    hidden->sceneObject()->SetLayer(2);
    auto* trigger = Place<SphereCollider>("Trigger", {0, 0, 3});
    trigger->SetIsTrigger(true);
    // Disabled while the table runs; at z = 3 it would otherwise be hit at 2.5, ahead of the box.
    trigger->SetEnabled(false);

    struct Case {
        const char* label;
        Ray ray;
        float maxDistance;
        int mask;
        const Engine::Physics::Collider* expected;
        float distance;
        Vector3 normal;
    };
    const Vector3 fwd = Vector3::forward();
    // The two mesh rows hit one surface from both sides, and the normal turns to face the ray each
    // time. Their rays pass through x = z = 1, on the diagonal the two triangles share, so a gap
    // along that edge would show up as a miss.
    const Case cases[] = {
        {"box face, past the ignored layer", Ray({0, 0, 0}, fwd), Infinity, DefaultRaycastLayers, box, 4, {0, 0, -1}},
        {"ignored layer on request", Ray({0, 0, 0}, fwd), Infinity, AllLayers, hidden, 1.5f, {0, 0, -1}},
        {"too short", Ray({0, 0, 0}, fwd), 3.9f, DefaultRaycastLayers, nullptr, 0, {}},
        {"sphere behind the box's side", Ray({0, 0, 7}, fwd), Infinity, DefaultRaycastLayers, sphere, 2.5f, {0, 0, -1}},
        {"capsule from the side", Ray({-5, 0.5f, 20}, Vector3::right()), Infinity, DefaultRaycastLayers, capsule, 4.5f, {-1, 0, 0}},
        {"capsule cap from above", Ray({0, 5, 20}, Vector3::down()), Infinity, DefaultRaycastLayers, capsule, 4, {0, 1, 0}},
        {"mesh from above", Ray({1, 3, 1}, Vector3::down()), Infinity, DefaultRaycastLayers, mesh, 4, {0, 1, 0}},
        {"mesh from below", Ray({1, -3, 1}, Vector3::up()), Infinity, DefaultRaycastLayers, mesh, 2, {0, -1, 0}},
        {"nothing that way", Ray({0, 0, 0}, Vector3::left()), Infinity, AllLayers, nullptr, 0, {}},
        {"no mask bit", Ray({0, 0, 0}, fwd), Infinity, 0, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        const bool found = Raycast(c.ray, hit, c.maxDistance, c.mask);
        // An assertion, since the collider and distance of a hit mean nothing after a miss.
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.GetCollider(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The point must agree with the distance along the ray: for the first row, 4 units forward
        // gives (0, 0, 4).
        EXPECT_NEAR(Vector3::Distance(hit.point, c.ray.GetPoint(c.distance)), 0.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, 1e-4f);
    }

    trigger->SetEnabled(true);
    RaycastHit hit;
    ASSERT_TRUE(Raycast(Ray({0, 0, 0}, fwd), hit));
    EXPECT_EQ(hit.GetCollider(), trigger) << "triggers are hit by default";
    ASSERT_TRUE(Raycast(Ray({0, 0, 0}, fwd), hit, Infinity, DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.GetCollider(), box);
    // One collider is switched off through its object and the other through the component, to
    // cover both ways. What is left along the ray is the sphere at 9.5, then the capsule at 19.5.
    trigger->sceneObject()->SetActive(false);
    box->SetEnabled(false);
    ASSERT_TRUE(Raycast(Ray({0, 0, 0}, fwd), hit));
    EXPECT_EQ(hit.GetCollider(), sphere) << "disabled and inactive colliders are skipped";
    Engine::Object::DestroyImmediate(sphere->sceneObject());
    ASSERT_TRUE(Raycast(Ray({0, 0, 0}, fwd), hit));
    EXPECT_EQ(hit.GetCollider(), capsule);
}

TEST_F(PhysicsTest, ShapesFollowScaleAndRotationAndRaysFromInsideMissTheirShape) {
    auto* box = Place<BoxCollider>("Box", {0, 0, 10});
    box->transform()->SetLocalScale({4, 1, 1});
    // The quarter turn about y lays the box's scaled x axis along z. Its half length is 2, so the
    // near face is at z = 10 - 2 = 8.
    box->transform()->SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    RaycastHit hit;
    ASSERT_TRUE(Raycast(Ray({0, 0, 0}, Vector3::forward()), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f) << "the long side now lies along z";
    // The ray starts at the box's centre and reports nothing, not even the face it leaves through.
    EXPECT_FALSE(Raycast(Ray({0, 0, 10}, Vector3::forward()), hit));
    EXPECT_NEAR(Vector3::Distance(box->ClosestPoint({0, 5, 10}), {0, 0.5f, 10}), 0.0f, 1e-4f);

    auto* sphere = Place<SphereCollider>("Sphere", {10, 0, 0});
    // A sphere stays round under uneven scale and takes the largest factor: 0.5 * 3 = 1.5, so the
    // nearest point to the origin is at x = 8.5.
    sphere->transform()->SetLocalScale({1, 3, 1});
    EXPECT_NEAR(Vector3::Distance(sphere->ClosestPoint({0, 0, 0}), {8.5f, 0, 0}), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, RaycastAllListsEveryHitNearestFirstAndOverlapsFindShapesInReach) {
    // The farther sphere is made first, so a list in creation order would fail the checks on hits.
    auto* far = Place<SphereCollider>("Far", {0, 0, 9});
    auto* near = Place<SphereCollider>("Near", {0, 0, 3});
    const auto hits = RaycastAll(Ray({0, 0, 0}, Vector3::forward()));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].GetCollider(), near);
    EXPECT_EQ(hits[1].GetCollider(), far);
    // The near sphere's centre is 1 away, just inside the summed radii 0.6 + 0.5 = 1.1.
    EXPECT_EQ(OverlapSphere({0, 0, 4}, 0.6f), std::vector<Collider*>{near});
    // The second argument holds half extents: the box spans z from 3.4 to 8.6 and so overlaps the
    // spheres, which end at 3.5 and begin at 8.5. Taken as full size it would reach from 4.7 to
    // 7.3 and find neither.
    EXPECT_EQ(OverlapBox({0, 0, 6}, {1, 1, 2.6f}).size(), 2u);
    EXPECT_TRUE(OverlapSphere({0, 5, 0}, 1.0f).empty());
}

TEST_F(PhysicsTest, AScreenPointsRayHitsTheBoxDrawnThere) {
    Engine::Screen::SetResolution(1080, 1920);
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        auto* cam = MakeObjectWith<Engine::Camera>("Camera");
        cam->orthographic = orthographic;
        cam->transform()->SetPosition({0, 1, -10});
        auto* left = Place<BoxCollider>("Left", {-2, 0, 0});
        auto* right = Place<BoxCollider>("Right", {2, 3, 4});
        for (BoxCollider* box : {left, right}) {
            // A round trip: the box's centre is projected to the screen and a ray is cast back
            // through that point. The two boxes differ in depth and side, so a mirrored axis or a
            // wrong aspect ratio would miss.
            const Vector3 screen = cam->WorldToScreenPoint(box->transform()->position());
            RaycastHit hit;
            ASSERT_TRUE(Raycast(cam->ScreenPointToRay(screen), hit));
            EXPECT_EQ(hit.GetCollider(), box);
        }
        // The next pass places its objects at the same spots, so these must be gone or a ray could
        // report a box of the earlier pass.
        Engine::Object::DestroyImmediate(cam->sceneObject());
        Engine::Object::DestroyImmediate(left->sceneObject());
        Engine::Object::DestroyImmediate(right->sceneObject());
    }
}

// Records the contact calls it receives as "<call> <other>".
class ContactLog : public Engine::Behaviour, public ITriggerHandler, public ICollisionHandler, public ITriggerHandler2D {
public:
    std::vector<std::string> calls;
    bool throwOnEnter = false;
    void OnTriggerEnter(Collider& other) override {
        // Recorded before the throw, so the call is in the list even when the handler fails.
        calls.push_back("enter " + other.name());
        if (throwOnEnter) throw std::runtime_error("handler failed");
    }
    void OnTriggerStay(Collider& other) override { calls.push_back("stay " + other.name()); }
    void OnTriggerExit(Collider& other) override { calls.push_back("exit " + other.name()); }
    // The collider in the collision is the other one, so each entry names the partner and not the
    // owner of the log.
    void OnCollisionEnter(const Collision& c) override { calls.push_back("hit " + c.collider->name()); }
    void OnCollisionExit(const Collision& c) override { calls.push_back("part " + c.collider->name()); }
    void OnTriggerEnter2D(Collider2D& other) override { calls.push_back("enter2D " + other.name()); }
    void OnTriggerExit2D(Collider2D& other) override { calls.push_back("exit2D " + other.name()); }
};

TEST_F(PhysicsTest, TriggersReportEnterStayAndExitInTheFixedStep) {
    // 0.125 is exact in binary, so a Step(0.125) is one fixed step with no rounding left over.
    Engine::Time::SetFixedDeltaTime(0.125f);
    auto* zone = Place<BoxCollider>("Zone", {0, 0, 0});
    zone->size = {2, 2, 2};
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->sceneObject()->AddComponent<ContactLog>();
    auto* mover = Place<SphereCollider>("Mover", {5, 0, 0});
    // A pair needs a body on at least one side; the mover's is what lets the zone and the wall,
    // which have none, take part in contacts.
    mover->sceneObject()->AddComponent<Rigidbody>();
    auto* moverLog = mover->sceneObject()->AddComponent<ContactLog>();
    auto* wall = Place<BoxCollider>("Wall", {5, 0, 0});  // touches the mover, but static
    (void)wall;

    Step(0.125);
    EXPECT_EQ(moverLog->calls, std::vector<std::string>{"hit Wall"});
    // At x = 0.5 the mover is inside the zone, which spans -1 to 1, and has left the wall at x =
    // 5. One step thus ends one contact and begins another.
    mover->transform()->SetPosition({0.5f, 0, 0});
    zoneLog->throwOnEnter = true;
    Step(0.125);
    Step(0.125);
    mover->transform()->SetPosition({9, 0, 0});
    Step(0.125);
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"enter Mover", "stay Mover", "exit Mover"}));
    // "part Wall" and "enter Zone" come from the same step, so the list also fixes that the ended
    // contact is reported before the new one.
    EXPECT_EQ(moverLog->calls, (std::vector<std::string>{"hit Wall", "part Wall", "enter Zone", "stay Zone", "exit Zone"}))
        << "the zone's failing handler does not stop the mover's";
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "handler failed"));

    zoneLog->throwOnEnter = false;
    mover->transform()->SetPosition({0, 0, 0});
    Step(0.125);
    // Both objects still exist, so the exit can be delivered in the next step. Destroying the zone
    // further down is different: the mover hears nothing.
    zone->SetEnabled(false);
    Step(0.125);
    EXPECT_EQ(zoneLog->calls.back(), "exit Mover") << "disabling ends the contact";
    zone->SetEnabled(true);
    Step(0.125);
    Engine::Object::DestroyImmediate(zone->sceneObject());
    const std::size_t before = moverLog->calls.size();
    Step(0.125);
    EXPECT_EQ(moverLog->calls.size(), before) << "a destroyed collider ends its pairs silently";
}

// A frame of several fixed steps: a pair that touches stays in every one of them, and a pair that
// parts in the frame's first step is reported once.
TEST_F(PhysicsTest, ALongFrameReportsAStayForEachOfItsFixedSteps) {
    Engine::Time::SetFixedDeltaTime(0.125f);
    // A maximum of 1 second lets the whole frame of 0.5 through, which is 0.5 / 0.125 = 4 fixed
    // steps: one enter and three stays.
    Engine::Time::SetMaximumDeltaTime(1.0f);
    auto* zone = Place<BoxCollider>("Zone", {0, 0, 0});
    zone->size = {2, 2, 2};
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->sceneObject()->AddComponent<ContactLog>();
    auto* mover = Place<SphereCollider>("Mover", {0.5f, 0, 0});
    mover->sceneObject()->AddComponent<Rigidbody>();
    Step(0.5);
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"enter Mover", "stay Mover", "stay Mover", "stay Mover"}));
    mover->transform()->SetPosition({9, 0, 0});
    zoneLog->calls.clear();
    Step(0.5);
    EXPECT_EQ(zoneLog->calls, std::vector<std::string>{"exit Mover"});
    mover->transform()->SetPosition({0, 0, 0});
    zoneLog->calls.clear();
    Step(0.5);
    // Four calls again mean a fresh enter and three stays, as in the first frame.
    EXPECT_EQ(zoneLog->calls.size(), 4u) << "after quiet frames the contact is seen again";
}

// Records the contact normal of each collision it enters.
class NormalLog : public Engine::Behaviour, public ICollisionHandler {
public:
    // All contact points are appended, so the size also tells how many points a collision carried.
    std::vector<Engine::Physics::ContactPoint> contacts;
    void OnCollisionEnter(const Collision& c) override { contacts.insert(contacts.end(), c.contacts.begin(), c.contacts.end()); }
};

TEST_F(PhysicsTest, ACollisionsContactNormalLeavesTheOtherColliderTowardsThisOne) {
    Engine::Time::SetFixedDeltaTime(0.125f);
    auto* floor = Place<BoxCollider>("Floor", {0, 0, 0});
    floor->size = {10, 1, 10};
    // The ball's lowest point is at 0.9 - 0.5 = 0.4, which is 0.1 below the floor's top at 0.5, so
    // the two overlap.
    auto* ball = Place<SphereCollider>("Ball", {0, 0.9f, 0});
    ball->sceneObject()->AddComponent<Rigidbody>();
    // The log sits on the ball, which makes the ball "this one" and the floor the other.
    auto* log = ball->sceneObject()->AddComponent<NormalLog>();
    Step(0.125);
    ASSERT_EQ(log->contacts.size(), 1u);
    EXPECT_NEAR(log->contacts[0].normal.x, 0.0f, 1e-5f);
    EXPECT_NEAR(log->contacts[0].normal.y, 1.0f, 1e-5f) << "up from the floor to the ball";
    EXPECT_NEAR(log->contacts[0].point.y, 0.5f, 1e-5f) << "on the floor's top face";
}

TEST_F(PhysicsTest, TwoStaticCollidersNeverPairAndNorDoTwoOfOneBody) {
    Engine::Time::SetFixedDeltaTime(0.125f);
    auto* a = Place<SphereCollider>("A", {0, 0, 0});
    auto* log = a->sceneObject()->AddComponent<ContactLog>();
    a->SetIsTrigger(true);
    // The centres are 0.2 apart, so the spheres overlap clearly; what keeps them from pairing is
    // that neither has a body.
    Place<SphereCollider>("B", {0.2f, 0, 0});
    Step(0.125);
    EXPECT_TRUE(log->calls.empty());
    a->sceneObject()->AddComponent<Rigidbody>();
    // Parented under A, the child belongs to A's body. It must not appear in A's log, while B, now
    // facing a body, does.
    auto* child = MakeObjectWith<SphereCollider>("Child", a->sceneObject());
    (void)child;
    Step(0.125);
    EXPECT_EQ(log->calls, std::vector<std::string>{"enter B"});
}

TEST_F(PhysicsTest, TwoDimensionalTriggersPairCirclesAndBoxesInThePlane) {
    Engine::Time::SetFixedDeltaTime(0.125f);
    auto* box = MakeObjectWith<BoxCollider2D>("Box2D");
    box->size = {2, 2};
    box->SetIsTrigger(true);
    auto* log = box->sceneObject()->AddComponent<ContactLog>();
    auto* circle = MakeObjectWith<CircleCollider2D>("Ball");
    circle->sceneObject()->AddComponent<Rigidbody2D>();
    circle->transform()->SetPosition({1.8f, 1.8f, 0});  // the corner is 0.8 * sqrt(2) > 0.5 away
    Step(0.125);
    EXPECT_TRUE(log->calls.empty());
    // The gap to the box's edge at x = 1 is 0.4, less than the radius of 0.5.
    circle->transform()->SetPosition({1.4f, 0, 7});  // depth plays no part
    Step(0.125);
    circle->transform()->SetPosition({3, 0, 0});
    Step(0.125);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"enter2D Ball", "exit2D Ball"}));
}

}  // namespace
