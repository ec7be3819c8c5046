/*
 * Checks what Object::Instantiate makes of a hierarchy, of a single component and of things that
 * cannot be copied. The tests build a template through the fixture, under an inactive holder,
 * clone it and compare the copy with the original by pointer, label and position. Refs are the
 * main concern: those into the copied hierarchy have to lead to the copies, while those out of it
 * stay as they were. Destroy leaves its target in place until a Step ends the frame, so several
 * tests clone in that gap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "tests/platform/core/Probe.h"
#include "tests/support/EngineFixture.h"

namespace CoreTests {
namespace {

using Engine::Object;
using Engine::Quaternion;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;

// Holds Refs as plain members, in a vector, in a map and inside a callable, so one clone shows
// whether retargeting reaches each of these shapes.
class Wiring : public Engine::Behaviour {
public:
    int count = 0;
    std::string text;
    Ref<Transform> self;
    Ref<SceneObject> child;
    Ref<Wiring> sibling;
    Ref<SceneObject> outside;
    std::vector<Ref<Transform>> list;
    std::map<std::string, Ref<Wiring>> byName;
    std::function<bool()> childAlive;
};

class Uncopyable : public Engine::Behaviour {
public:
    // Declaring the deleted copy constructor suppresses the implicit default one, so
    // AddComponent<Uncopyable>() needs this line to build the component.
    Uncopyable() = default;
    Uncopyable(const Uncopyable&) = delete;
};

class InstantiateTest : public TestSupport::EngineFixture {};

TEST_F(InstantiateTest, CopiesTheHierarchyAndPointsInnerRefsAtTheCopies) {
    SceneObject* outside = MakeObject("Outside");
    SceneObject* original = MakeTemplate("Hero");
    original->SetLayer(5);
    original->SetTag("Player");
    SceneObject* hand = MakeObject("Hand", original);
    SceneObject* hidden = MakeObject("Hidden", original);
    hidden->SetActive(false);
    auto* root = original->AddComponent<Wiring>();
    auto* handWiring = hand->AddComponent<Wiring>();
    root->count = 7;
    root->text = "seven";
    root->self = original->transform();
    root->child = hand;
    root->sibling = handWiring;
    root->outside = outside;
    // Inner, outer and own transform side by side: after cloning, entries 0 and 2 must have
    // changed while entry 1 in the same vector has not.
    root->list = {hand->transform(), outside->transform(), original->transform()};
    root->byName = {{"hand", Ref<Wiring>(handWiring)}};
    Ref<SceneObject> handRef(hand);
    // The Ref is captured by value, so the callable carries its own; a captured raw pointer would
    // give it no way to notice the destruction.
    root->childAlive = [handRef] { return static_cast<bool>(handRef); };

    SceneObject* copy = Object::Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Hero (Clone)");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_TRUE(copy->CompareTag("Player"));
    ASSERT_EQ(copy->transform()->childCount(), 2);
    SceneObject* copiedHand = copy->transform()->GetChild(0)->sceneObject();
    EXPECT_EQ(copiedHand->name(), "Hand");
    EXPECT_FALSE(copy->transform()->GetChild(1)->sceneObject()->activeSelf());
    EXPECT_TRUE(copy->activeInHierarchy()) << "the template's holder is inactive, the copy's place is not";

    auto* w = copy->GetComponent<Wiring>();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w, root);
    EXPECT_EQ(w->count, 7);
    EXPECT_EQ(w->text, "seven");
    EXPECT_EQ(w->self.Get(), copy->transform());
    EXPECT_EQ(w->child.Get(), copiedHand);
    EXPECT_EQ(w->sibling.Get(), copiedHand->GetComponent<Wiring>());
    EXPECT_EQ(w->outside.Get(), outside) << "refs leaving the copied hierarchy are kept";
    ASSERT_EQ(w->list.size(), 3u);
    EXPECT_EQ(w->list[0].Get(), copiedHand->transform());
    EXPECT_EQ(w->list[1].Get(), outside->transform());
    EXPECT_EQ(w->list[2].Get(), copy->transform());
    EXPECT_EQ(w->byName.at("hand").Get(), copiedHand->GetComponent<Wiring>());
    // The callable's captured Ref follows the copy: destroying the original's hand does not matter.
    Object::DestroyImmediate(hand);
    // Both callables run the same lambda and differ in the Ref inside: the copy's leads to
    // copiedHand, which is alive, the original's to the hand just destroyed.
    EXPECT_TRUE(w->childAlive());
    EXPECT_FALSE(root->childAlive());
    // The original's own refs are untouched.
    EXPECT_EQ(root->self.Get(), original->transform());
}

TEST_F(InstantiateTest, PlacesTheCopyAndReturnsTheMatchingComponent) {
    SceneObject* parent = MakeObject("Parent");
    // The offset keeps local and world positions apart: local {1, 2, 3} under x = 10 reads as
    // world {11, 2, 3}.
    parent->transform()->SetPosition({10, 0, 0});
    SceneObject* original = MakeTemplate("Coin");
    original->transform()->SetLocalPosition({1, 2, 3});
    original->AddComponent<Probe>("first");
    auto* second = original->AddComponent<Probe>("second");

    // Cloning a component clones its whole object and hands back the counterpart; with two Probes
    // of one type, the label tells which one came back.
    auto* copied = Object::Instantiate(*second, parent->transform());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->label_, "second");
    EXPECT_EQ(copied->sceneObject()->transform()->parent(), parent->transform());
    EXPECT_EQ(copied->transform()->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copied->transform()->position(), (Vector3{11, 2, 3}));

    Quaternion turn = Quaternion::Euler(0, 90, 0);
    // This overload takes a world pose even when a parent is given: under x = 10, world {5, 5, 5}
    // means a local x of -5.
    SceneObject* placed = Object::Instantiate(*original, Vector3{5, 5, 5}, turn, parent->transform());
    EXPECT_EQ(placed->transform()->position(), (Vector3{5, 5, 5}));
    EXPECT_TRUE(placed->transform()->rotation() == turn);

    SceneObject* root = Object::Instantiate(*original);
    EXPECT_EQ(root->transform()->parent(), nullptr);
    EXPECT_EQ(root->scene(), Engine::SceneManager::GetActiveScene());
}

TEST_F(InstantiateTest, AComponentsCopyIsThatComponentsOwnWhateverTheCopyLeavesOut) {
    // Template components: a, b1, b2 (repeated type) and a Wiring between them. Each case takes
    // some out before cloning; hidden ones (destroyed at the end of the frame) are left out of the
    // copy, so counting positions would land on the wrong component or past the end.
    struct Case {
        const char* what;
        std::vector<std::string> hidden;     // Destroy
        std::vector<std::string> destroyed;  // DestroyImmediate
    };
    const std::vector<Case> cases = {
        {"nothing removed", {}, {}},
        {"an earlier one of the same type is hidden", {"a"}, {}},
        {"an earlier one of another type is hidden", {"wiring"}, {}},
        {"earlier ones of both types are hidden", {"a", "wiring"}, {}},
        {"an earlier one was destroyed at once", {}, {"a"}},
        {"hidden and destroyed together", {"wiring"}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* original = MakeTemplate("Shop");
        std::map<std::string, Engine::Component*> parts;
        parts["a"] = original->AddComponent<Probe>("a");
        parts["wiring"] = original->AddComponent<Wiring>();
        auto* b1 = original->AddComponent<Probe>("b1");
        auto* b2 = original->AddComponent<Probe>("b2");
        // Destroy leaves the component on the object until Step while DestroyImmediate takes it
        // off now, so the two loops leave different gaps.
        for (const auto& name : c.hidden) Object::Destroy(parts[name]);
        for (const auto& name : c.destroyed) Object::DestroyImmediate(parts[name]);

        // When "a" is hidden, the original's added components are a 0, wiring 1, b1 2, b2 3, but
        // the copy's are wiring 0, b1 1, b2 2. Position 2 would return b2 for b1, and position 3
        // lies past the end.
        for (Probe* wanted : {b1, b2}) {
            Probe* copy = Object::Instantiate(*wanted);
            ASSERT_NE(copy, nullptr) << wanted->label_;
            EXPECT_EQ(copy->label_, wanted->label_);
            EXPECT_NE(copy, wanted);
            EXPECT_NE(copy->sceneObject(), original);
            EXPECT_EQ(copy->sceneObject()->name(), "Shop (Clone)");
        }
        Transform* transformCopy = Object::Instantiate(*original->transform());
        ASSERT_NE(transformCopy, nullptr);
        EXPECT_NE(transformCopy, original->transform());
        EXPECT_EQ(transformCopy->sceneObject()->name(), "Shop (Clone)");
        Step();  // the hidden ones go
    }
}

TEST_F(InstantiateTest, ADestroyedComponentHasNoCopyAndNothingIsCloned) {
    SceneObject* original = MakeTemplate("Shop");
    auto* hidden = original->AddComponent<Probe>("hidden");
    original->AddComponent<Probe>("kept");
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    // Counts both places where a stray copy could turn up, the scene's roots and the template's
    // holder.
    const int rootsBefore = scene->rootCount();
    const int childrenBefore = original->transform()->parent()->childCount();

    Object::Destroy(hidden);
    // No Step has run since Destroy, so the pointer can still be dereferenced; the refusal comes
    // from the pending destruction.
    EXPECT_THROW(Object::Instantiate(*hidden), std::logic_error);
    EXPECT_THROW(Object::Instantiate(*hidden, Vector3{1, 2, 3}, Quaternion::identity()), std::logic_error);
    EXPECT_EQ(scene->rootCount(), rootsBefore);
    EXPECT_EQ(original->transform()->parent()->childCount(), childrenBefore);
}

TEST_F(InstantiateTest, ComponentsThatCannotBeCopiedMakeInstantiateThrow) {
    SceneObject* original = MakeTemplate("Odd");
    original->AddComponent<Uncopyable>();
    int rootsBefore = Engine::SceneManager::GetActiveScene()->rootCount();
    EXPECT_THROW(Object::Instantiate(*original), std::logic_error);
    // An unchanged count shows that the failed clone left no half-built root object in the scene.
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->rootCount(), rootsBefore);
}

TEST_F(InstantiateTest, ObjectsBeingDestroyedAreNotCopied) {
    SceneObject* original = MakeTemplate("Box");
    SceneObject* doomed = MakeObject("Doomed", original);
    original->AddComponent<Probe>();
    Object::Destroy(doomed);
    Object::Destroy(original->GetComponent<Probe>());
    // The child and the Probe are both still attached to the original here, as no Step has ended
    // the frame.
    SceneObject* copy = Object::Instantiate(*original);
    EXPECT_EQ(copy->transform()->childCount(), 0);
    EXPECT_EQ(copy->GetComponent<Probe>(), nullptr);
}

}  // namespace
}  // namespace CoreTests
