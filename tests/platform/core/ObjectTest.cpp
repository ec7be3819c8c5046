/*
 * Checks the object model beneath the lifecycle: Refs and their identity, instance ids, the
 * transform tree, world poses and lookups by type. The fixture makes the objects, and the tests
 * read state back directly, calling Step where a deferred Destroy has to take effect. Small
 * classes with interfaces and several bases make the lookups cope with differing base addresses.
 * Pose tests read the leaf between changes, so a value remembered from before a change would show.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "tests/platform/core/Probe.h"
#include "tests/support/EngineFixture.h"

namespace CoreTests {
namespace {

using Engine::Object;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;
using Names = std::vector<std::string>;

// Has no tie to Component, so a Ref or lookup by this type has to find it through the concrete
// class behind it.
class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Greeter : public Engine::Behaviour, public IGreeter {
public:
    std::string Greet() const override { return "hello from " + name(); }
};

class ObjectTest : public TestSupport::EngineFixture {};

// Interfaces placed after other bases, so that their part of the object does not start where the
// component does, and a class that derives from a concrete component.
class ICounter {
public:
    virtual ~ICounter() = default;
    virtual int Count() const = 0;
};

class Layered : public IGreeter, public Engine::Behaviour, public ICounter {
public:
    int count = 1;
    std::string Greet() const override { return "layered " + name(); }
    int Count() const override { return count; }
};

// Multiplies by ten so the result shows which override answered: a count of 3 reads as 30 here and
// would read as 3 through Layered.
class MoreLayered : public Layered {
public:
    int Count() const override { return count * 10; }
};

// A component that is not a Behaviour; lookups by Behaviour have to pass over it.
class Plain : public Engine::Component {};

TEST_F(ObjectTest, RefsReadAbsentOnceTheObjectIsDestroyedAndKeepTheirIdentity) {
    SceneObject* object = MakeObject("Thing");
    auto* greeter = object->AddComponent<Greeter>();
    Ref<SceneObject> objectRef(object);
    Ref<Greeter> greeterRef(greeter);
    Ref<IGreeter> asInterface(greeter);
    // Converts from another Ref, not from the pointer, and must refer to the same object.
    Ref<Engine::Behaviour> asBase = greeterRef;
    const Engine::InstanceId id = objectRef.id();

    // Both containers are filled while the object lives and searched again after its destruction,
    // which works only if the hash depends on nothing that dies with it.
    std::unordered_map<Ref<SceneObject>, int> cache{{objectRef, 1}};
    std::unordered_set<Ref<Engine::Behaviour>> seen{asBase};
    EXPECT_EQ(asInterface->Greet(), "hello from Thing");
    EXPECT_EQ(object->LogContextText(), "Thing (Engine.SceneObject)");
    EXPECT_EQ(greeter->LogContextText(), "Thing (CoreTests.Greeter)");

    Object::Destroy(object);
    EXPECT_TRUE(objectRef) << "alive until the end of the frame";
    EXPECT_EQ(Object::FindObjectOfType<Greeter>(), nullptr) << "but gone for searches at once";
    // Ends the frame, and with it the object and its component; from here on the Refs made above
    // read absent.
    Step();

    for (bool alive : {static_cast<bool>(objectRef), static_cast<bool>(greeterRef), static_cast<bool>(asInterface),
                       static_cast<bool>(asBase)}) {
        EXPECT_FALSE(alive);
    }
    EXPECT_EQ(greeterRef.Get(), nullptr);
    EXPECT_EQ(asInterface.Get(), nullptr);
    EXPECT_TRUE(objectRef == nullptr);
    // Access through an absent Ref throws instead of following a null pointer; Get() is the way to
    // ask without throwing.
    EXPECT_THROW(objectRef->name(), std::logic_error);
    EXPECT_EQ(objectRef.id(), id);
    EXPECT_EQ(cache.count(objectRef), 1u) << "the hash and equality do not change at destruction";
    EXPECT_EQ(seen.count(Ref<Engine::Behaviour>(asBase)), 1u);
    // Equality goes by identity and not by being absent: a Ref that was never set differs from one
    // whose object has died.
    EXPECT_FALSE(Ref<SceneObject>() == objectRef);
}

TEST_F(ObjectTest, InstanceIdsAreUniqueAndNeverReused) {
    std::unordered_set<Engine::InstanceId> ids;
    Engine::InstanceId last = 0;
    for (int i = 0; i < 5; ++i) {
        SceneObject* object = MakeObject("o");
        auto* probe = object->AddComponent<Probe>();
        EXPECT_TRUE(ids.insert(object->GetInstanceID()).second);
        EXPECT_TRUE(ids.insert(probe->GetInstanceID()).second);
        EXPECT_TRUE(ids.insert(object->transform()->GetInstanceID()).second);
        EXPECT_GT(object->GetInstanceID(), last);
        last = object->GetInstanceID();
        // Destroyed within the loop, so the next object may occupy the same memory; its id must
        // still be new and higher than the last.
        Object::DestroyImmediate(object);
    }
}

TEST_F(ObjectTest, TheHierarchyKeepsOrderAndRefusesCycles) {
    SceneObject* root = MakeObject("root");
    SceneObject* a = MakeObject("a", root);
    SceneObject* b = MakeObject("b", root);
    SceneObject* c = MakeObject("c", root);
    SceneObject* leaf = MakeObject("leaf", b);
    EXPECT_EQ(root->transform()->childCount(), 3);
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 2);

    // From a, b, c the first call gives c, a, b, and sending a to the end gives c, b, a.
    c->transform()->SetSiblingIndex(0);
    a->transform()->SetAsLastSibling();
    Names order;
    for (int i = 0; i < root->transform()->childCount(); ++i) order.push_back(root->transform()->GetChild(i)->name());
    EXPECT_EQ(order, (Names{"c", "b", "a"}));
    EXPECT_THROW(root->transform()->GetChild(3), std::out_of_range);

    EXPECT_EQ(root->transform()->Find("b/leaf"), leaf->transform());
    EXPECT_EQ(root->transform()->Find("b"), b->transform());
    EXPECT_EQ(root->transform()->Find("leaf"), nullptr) << "a plain name looks only at direct children";
    EXPECT_EQ(root->transform()->Find("b/nothing"), nullptr);

    // The leaf lies under b, which lies under root, so this would close a loop. The call is
    // refused with a logged error, without throwing, and the parent stays as it was.
    root->transform()->SetParent(leaf->transform());
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "SetParent refused"));
    EXPECT_EQ(root->transform()->parent(), nullptr);

    leaf->transform()->SetParent(nullptr);
    EXPECT_EQ(leaf->transform()->parent(), nullptr);
    // An object detached from its parent joins the scene's roots at the end of their list.
    EXPECT_EQ(leaf->scene()->GetRootObjects().back(), leaf);
}

TEST_F(ObjectTest, WorldPoseFollowsTheParentAndSurvivesReparenting) {
    SceneObject* parent = MakeObject("parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, 90));
    parent->transform()->SetLocalScale({2, 2, 2});
    SceneObject* child = MakeObject("child", parent);
    child->transform()->SetLocalPosition({1, 0, 0});

    // Rotation works in floating point, so positions are compared within a tolerance instead of
    // exactly.
    auto near = [](const Vector3& a, const Vector3& b) { return (a - b).magnitude() < 1e-4f; };
    // Scale, then rotation, then offset: {1, 0, 0} doubles to {2, 0, 0}, turns by 90 degrees to
    // {0, 2, 0}, and moves to {10, 2, 0}.
    EXPECT_TRUE(near(child->transform()->position(), {10, 2, 0}));
    EXPECT_TRUE(near(child->transform()->lossyScale(), {2, 2, 2}));

    // Backwards through the same steps: less the offset {0, 4, 0}, turned back {4, 0, 0}, halved
    // {2, 0, 0}.
    child->transform()->SetPosition({10, 4, 0});
    EXPECT_TRUE(near(child->transform()->localPosition(), {2, 0, 0}));

    // With true the world pose is kept, so the parent's scale of 2 moves into the child's local
    // scale.
    child->transform()->SetParent(nullptr, true);
    EXPECT_TRUE(near(child->transform()->position(), {10, 4, 0}));
    EXPECT_TRUE(near(child->transform()->localScale(), {2, 2, 2}));
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_TRUE(near(child->transform()->localPosition(), {10, 4, 0})) << "local values kept without worldPositionStays";
}

TEST_F(ObjectTest, LookupsFollowHierarchyOrderAndActivity) {
    //  top (Probe t1, Greeter g-top)
    //    inactive (Probe t2) [inactive]
    //      deep (Probe t3)
    //    mid (Greeter)
    //  other root (Probe t4)
    SceneObject* top = MakeObject("top");
    top->AddComponent<Probe>("t1");
    top->AddComponent<Greeter>();
    SceneObject* inactive = MakeObject("inactive", top);
    inactive->AddComponent<Probe>("t2");
    SceneObject* deep = MakeObject("deep", inactive);
    deep->AddComponent<Probe>("t3");
    // Leaves deep's own flag alone; deep counts as inactive because of its ancestor, so the
    // searches that skip inactive objects miss both t2 and t3.
    inactive->SetActive(false);
    SceneObject* mid = MakeObject("mid", top);
    mid->AddComponent<Greeter>();
    MakeObject("other")->AddComponent<Probe>("t4");

    auto labels = [](const std::vector<Probe*>& probes) {
        Names out;
        for (auto* p : probes) out.push_back(p->label_);
        return out;
    };
    EXPECT_EQ(labels(top->GetComponentsInChildren<Probe>()), (Names{"t1"}));
    EXPECT_EQ(labels(top->GetComponentsInChildren<Probe>(true)), (Names{"t1", "t2", "t3"}));
    EXPECT_EQ(labels(Object::FindObjectsOfType<Probe>()), (Names{"t1", "t4"}));
    EXPECT_EQ(labels(Object::FindObjectsOfType<Probe>(true)), (Names{"t1", "t2", "t3", "t4"}));
    EXPECT_EQ(deep->GetComponentInParent<Probe>()->label_, "t1") << "inactive objects are skipped on the way up";
    EXPECT_EQ(deep->GetComponentInParent<Probe>(true)->label_, "t3");
    // The walk goes upwards, so the nearest object comes first, the reverse of the order among
    // children.
    EXPECT_EQ(labels(deep->GetComponentsInParent<Probe>(true)), (Names{"t3", "t2", "t1"}));
    EXPECT_EQ(mid->GetComponentInParent<Probe>()->label_, "t1");
    EXPECT_EQ(deep->GetComponent<Probe>()->label_, "t3") << "a lookup on the object itself ignores activity";

    std::vector<IGreeter*> greeters = Object::FindObjectsOfType<IGreeter>();
    ASSERT_EQ(greeters.size(), 2u);
    EXPECT_EQ(greeters[0]->Greet(), "hello from top");
    EXPECT_EQ(greeters[1]->Greet(), "hello from mid");
    // The cast matters: the IGreeter part need not begin at the address of the Greeter, so the
    // lookup has to return an adjusted pointer.
    EXPECT_EQ(top->GetComponent<IGreeter>(), static_cast<IGreeter*>(top->GetComponent<Greeter>()));
    EXPECT_EQ(top->GetComponents<Engine::Component>().size(), 3u) << "transform, probe, greeter";
}

TEST_F(ObjectTest, LookupsByTypeFindEveryBaseAndInterfaceOfEachClassAndOfItsCopies) {
    SceneObject* object = MakeObject("object");
    object->AddComponent<Plain>();
    auto* layered = object->AddComponent<Layered>();
    auto* more = object->AddComponent<MoreLayered>();
    more->count = 3;

    // Asked in an order that has each class met first by a different query, twice over, so
    // that answers learnt for one class are not applied to another.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(object->GetComponent<ICounter>(), static_cast<ICounter*>(layered));
        EXPECT_EQ(object->GetComponent<MoreLayered>(), more);
        EXPECT_EQ(object->GetComponent<IGreeter>()->Greet(), "layered object");
        EXPECT_EQ(object->GetComponent<Greeter>(), nullptr);
        EXPECT_EQ(object->GetComponent<Engine::Behaviour>(), static_cast<Engine::Behaviour*>(layered));
        std::vector<int> counts;
        for (ICounter* c : object->GetComponents<ICounter>()) counts.push_back(c->Count());
        // Layered answers 1 and MoreLayered 3 * 10, in the order the components were added.
        EXPECT_EQ(counts, (std::vector<int>{1, 30}));
        // A lookup by a concrete class includes classes derived from it, so MoreLayered counts
        // here too.
        EXPECT_EQ(object->GetComponents<Layered>().size(), 2u);
        EXPECT_EQ(object->GetComponents<Plain>().size(), 1u);
        EXPECT_EQ(object->GetComponent<Transform>(), object->transform());
    }

    SceneObject* copy = Object::Instantiate(*object, nullptr);
    std::vector<int> copied;
    for (ICounter* c : copy->GetComponents<ICounter>()) copied.push_back(c->Count());
    EXPECT_EQ(copied, (std::vector<int>{1, 30}));
    EXPECT_NE(copy->GetComponent<MoreLayered>(), more);
    EXPECT_EQ(copy->GetComponent<IGreeter>()->Greet(), "layered object (Clone)");
    // Two counters on the original and two on its copy.
    EXPECT_EQ(Object::FindObjectsOfType<ICounter>().size(), 4u);
}

TEST_F(ObjectTest, WorldPoseFollowsEveryChangeAboveIt) {
    SceneObject* root = MakeObject("root");
    SceneObject* mid = MakeObject("mid", root);
    SceneObject* leaf = MakeObject("leaf", mid);
    SceneObject* other = MakeObject("other");
    other->transform()->SetLocalPosition({0, 100, 0});
    mid->transform()->SetLocalPosition({1, 0, 0});
    leaf->transform()->SetLocalPosition({0, 1, 0});
    auto near = [](const Vector3& a, const Vector3& b) { return (a - b).magnitude() < 1e-4f; };

    // Each change is read back through the leaf after the leaf's pose was read before it.
    EXPECT_TRUE(near(leaf->transform()->position(), {1, 1, 0}));
    root->transform()->SetLocalPosition({5, 0, 0});
    EXPECT_TRUE(near(leaf->transform()->position(), {6, 1, 0}));
    // Under the root, mid and leaf add up to {1, 1, 0}; turned by 90 degrees this is {-1, 1, 0},
    // and with the root at x = 5 it becomes {4, 1, 0}.
    root->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, 90));
    EXPECT_TRUE(near(leaf->transform()->position(), {4, 1, 0}));
    EXPECT_TRUE(near(leaf->transform()->rotation().eulerAngles(), {0, 0, 90}));
    // Doubles the leaf's offset but not mid's own: {1, 0, 0} + {0, 2, 0} = {1, 2, 0}, turned to
    // {-2, 1, 0}, moved to {3, 1, 0}.
    mid->transform()->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(near(leaf->transform()->position(), {3, 1, 0}));
    // The leaf inherits mid's scale, so its point {1, 0, 0} is {3, 2, 0} below the root, which
    // turns to {-2, 3, 0} and lands on {3, 3, 0}.
    EXPECT_TRUE(near(leaf->transform()->TransformPoint({1, 0, 0}), {3, 3, 0}));
    EXPECT_TRUE(near(mid->transform()->InverseTransformPoint(leaf->transform()->position()), {0, 1, 0}));

    // A move under another parent, keeping the local pose.
    mid->transform()->SetParent(other->transform(), false);
    // The root's turn and offset no longer apply: {0, 100, 0} + {1, 0, 0} + the doubled {0, 2, 0}.
    EXPECT_TRUE(near(leaf->transform()->position(), {1, 102, 0}));
    other->transform()->SetPosition({0, 50, 0});
    EXPECT_TRUE(near(leaf->transform()->localToWorldMatrix().MultiplyPoint3x4(Vector3::zero()), {1, 52, 0}));

    // A copy placed elsewhere has its own pose, also after the original moves.
    SceneObject* copy = Object::Instantiate(*mid, root->transform());
    Transform* copiedLeaf = copy->transform()->GetChild(0);
    // The copy keeps mid's local position and scale, so under the root its leaf is back at the
    // point computed there before the move.
    EXPECT_TRUE(near(copiedLeaf->position(), {3, 1, 0}));
    other->transform()->SetPosition({0, 0, 0});
    EXPECT_TRUE(near(copiedLeaf->position(), {3, 1, 0}));
    EXPECT_TRUE(near(leaf->transform()->position(), {1, 2, 0}));
}

// Both ways of destroying a transform are refused, each with one logged error, and the object
// outlives the frame.
TEST_F(ObjectTest, TransformsCannotBeDestroyedAlone) {
    SceneObject* object = MakeObject("o");
    Object::Destroy(object->transform());
    Object::DestroyImmediate(object->transform());
    Step();
    EXPECT_TRUE(object->IsAlive());
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 2u);
}

}  // namespace
}  // namespace CoreTests
