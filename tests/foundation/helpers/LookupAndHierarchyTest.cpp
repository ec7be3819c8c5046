/*
 * Exercises component lookups, hierarchy edits, bounds, layout, camera capture and curve helpers
 * on small scenes built by hand. The lookup tests search for one empty component type from another
 * and then change the scene, so that a second call shows whether the held result, a fresh search
 * or nothing comes back. The teardown tests share a static log that their fixture points at its
 * own list, which turns the order of destruction into something to compare. The capture tests read
 * both the camera's recorded last render and its fields afterwards, telling temporary settings
 * from restored ones.
 */
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "foundation/scene/AnimUtils.h"
#include "foundation/scene/PhysicsUtils.h"
#include "platform/ui/Sprite.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/runtime/Reflection.h"
#include "platform/math/Ray.h"

#include <optional>
#include <string>
#include <vector>

#include "foundation/scene/ObjectExtensions.h"
#include "foundation/scene/ObjectUtils.h"
#include "platform/core/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ReflectAtLoad.h"
#include "tests/support/UIFixture.h"

namespace {

// A renderer of a unit box around its object.
class UnitBoxRenderer : public Engine::Render::Renderer {
public:
    // The box is centred on the object with sides of 1, so it reaches half a unit to either side;
    // the row layout test counts on that size.
    Engine::Bounds localBounds() const override { return Engine::Bounds(Engine::Vector3::zero(), Engine::Vector3::one()); }
};


using Tolvane::ComponentExtensions;
using Tolvane::ObjectExtensions;

// The searching component has a type of its own, so a lookup for Part can never be satisfied by
// the asker itself.
class Asker : public Engine::Behaviour {};
class Part : public Engine::Behaviour {};

// Records the order in which objects are torn down.
class Tracked : public Engine::Behaviour {
public:
    // Shared by all instances and not owned. Null means that teardown goes unrecorded, which lets
    // the type be used outside the fixture that sets it.
    static inline std::vector<std::string>* log = nullptr;

protected:
    void OnDestroy() override {
        if (log) log->push_back(name());
    }
};

class LookupTest : public TestSupport::EngineFixture {};

TEST_F(LookupTest, CachedChildLookupSearchesOnlyUntilALiveComponentIsHeld) {
    auto* asker = MakeObjectWith<Asker>("Root");
    Engine::Ref<Part> cache;

    EXPECT_EQ(ObjectExtensions::AutoGetAndCache(asker, cache), nullptr);
    EXPECT_EQ(cache.id(), 0) << "nothing found stores nothing";

    // Two levels below the asker, so the search has to go past the direct children.
    auto* deep = MakeObjectWith<Part>("Deep", MakeObject("Child", asker->sceneObject()));
    EXPECT_EQ(ObjectExtensions::AutoGetAndCache(asker, cache), deep);

    // This part sits on the asker's own object and would win a fresh search, so getting the deep
    // one again proves that the cache was used.
    auto* nearer = asker->sceneObject()->AddComponent<Part>();
    EXPECT_EQ(ObjectExtensions::AutoGetAndCache(asker, cache), deep) << "a held live component is not searched again";

    // Destroying at once leaves the cache holding a dead reference. The next call treats that as
    // empty, searches again and stores the new find.
    Engine::Object::DestroyImmediate(deep);
    EXPECT_EQ(ObjectExtensions::AutoGetAndCache(asker, cache), nearer);
    EXPECT_EQ(cache.Get(), nearer);
}

TEST_F(LookupTest, CachedChildLookupSeesInactiveDescendantsOnlyWhenAsked) {
    auto* asker = MakeObjectWith<Asker>("Root");
    Engine::SceneObject* hidden = MakeObject("Hidden", asker->sceneObject());
    auto* part = hidden->AddComponent<Part>();
    hidden->SetActive(false);

    Engine::Ref<Part> active;
    EXPECT_EQ(ObjectExtensions::AutoGetAndCache(asker, active), nullptr);
    Engine::Ref<Part> any;
    EXPECT_EQ(ObjectExtensions::AutoGetAndCache(asker, any, true), part);
}

TEST_F(LookupTest, CachedListIsKeptOnceSetEvenWhenEmpty) {
    auto* asker = MakeObjectWith<Asker>("Root");
    // The optional tells "never searched" from "searched and found none". An engaged but empty
    // list counts as set, so the part added next must not show up in it.
    std::optional<std::vector<Engine::Ref<Part>>> empty = std::vector<Engine::Ref<Part>>{};
    asker->sceneObject()->AddComponent<Part>();
    EXPECT_TRUE(ObjectExtensions::AutoGetAndCache(asker, empty).empty());

    std::optional<std::vector<Engine::Ref<Part>>> unset;
    MakeObjectWith<Part>("Child", asker->sceneObject());
    // The two are the part on the asker's own object, added above, and the one on the child.
    EXPECT_EQ(ObjectExtensions::AutoGetAndCache(asker, unset).size(), 2u);
    MakeObjectWith<Part>("Later", asker->sceneObject());
    EXPECT_EQ(ObjectExtensions::AutoGetAndCache(asker, unset).size(), 2u) << "a cached list is never refreshed";
}

TEST_F(LookupTest, CachedParentLookupTakesTheNearestAncestorAndInactiveOnesOnRequest) {
    Engine::SceneObject* top = MakeObject("Top");
    auto* far = top->AddComponent<Part>();
    Engine::SceneObject* middle = MakeObject("Middle", top);
    auto* near = middle->AddComponent<Part>();
    auto* asker = MakeObjectWith<Asker>("Leaf", middle);

    Engine::Ref<Part> cache;
    EXPECT_EQ(ObjectExtensions::AutoGetParentAndCache(asker, cache), near);

    // The cache now holds a dead reference, so the climb is repeated and reaches the next holder
    // up, on Top.
    Engine::Object::DestroyImmediate(near);
    EXPECT_EQ(ObjectExtensions::AutoGetParentAndCache(asker, cache), far);

    // Below an inactive ancestor the nearer parts are reached only on request.
    auto* own = asker->sceneObject()->AddComponent<Part>();
    // Switching off Middle makes Leaf inactive in the hierarchy too, although its own flag is
    // still on. The part on Leaf is therefore passed over and the one on Top is found.
    middle->SetActive(false);
    Engine::Ref<Part> activeOnly;
    EXPECT_EQ(ObjectExtensions::AutoGetParentAndCache(asker, activeOnly), far);
    Engine::Ref<Part> any;
    EXPECT_EQ(ObjectExtensions::AutoGetParentAndCache(asker, any, true), own);
}

TEST_F(LookupTest, CacheComponentTestsEmptinessNotLiveness) {
    auto* asker = MakeObjectWith<Asker>("Root");
    auto* first = asker->sceneObject()->AddComponent<Part>();
    Engine::Ref<Part> cache;
    EXPECT_EQ(ComponentExtensions::CacheComponent(asker, cache), first);

    Engine::Object::DestroyImmediate(first);
    // A live replacement is present, so the null below comes from the dead reference being kept
    // and not from there being nothing to find. AutoGetAndCache would search again here.
    asker->sceneObject()->AddComponent<Part>();
    EXPECT_EQ(ComponentExtensions::CacheComponent(asker, cache), nullptr) << "a set field is never searched again";
}

TEST_F(LookupTest, AutoGetFillsFromTheChosenDirectionWithoutCaching) {
    Engine::SceneObject* top = MakeObject("Top");
    auto* above = top->AddComponent<Part>();
    auto* asker = MakeObjectWith<Asker>("Asker", top);
    auto* below = MakeObjectWith<Part>("Below", asker->sceneObject());

    // The field starts out filled. The null after the Self search shows that a search without a
    // find overwrites the old value instead of keeping it.
    Engine::Ref<Part> field(below);
    ObjectExtensions::AutoGet(asker, field, ObjectExtensions::GetDir::Self);
    EXPECT_EQ(field.Get(), nullptr);
    ObjectExtensions::AutoGet(asker, field, ObjectExtensions::GetDir::Parent);
    EXPECT_EQ(field.Get(), above);
    ObjectExtensions::AutoGet(asker, field, ObjectExtensions::GetDir::Child);
    EXPECT_EQ(field.Get(), below);
}

// Points the shared log at a list belonging to the running test, so records from one test cannot
// show up in another.
class HierarchyTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Tracked::log = &destroyed;
    }
    void TearDown() override {
        // The log is let go before the base teardown, so objects destroyed from here on are not
        // recorded.
        Tracked::log = nullptr;
        EngineFixture::TearDown();
    }
    std::vector<std::string> destroyed;
};

TEST_F(HierarchyTest, ClearChildrenDestroysAcceptedChildrenLastFirst) {
    Engine::SceneObject* parent = MakeObject("Parent");
    for (const char* name : {"A", "B", "C", "D"}) MakeObjectWith<Tracked>(name, parent);
    // B (index 1) and D (index 3) are switched off, and the filter below accepts just the children
    // that are off.
    parent->transform()->GetChild(1)->sceneObject()->SetActive(false);
    parent->transform()->GetChild(3)->sceneObject()->SetActive(false);

    ObjectExtensions::ClearChildren(parent->transform(), true, false,
                                    [](Engine::Transform* child) { return !child->sceneObject()->activeSelf(); });

    // An immediate removal shifts the later siblings down by one. Going from the last to the first
    // keeps the indices still to be visited valid: taking out 3 leaves 1 where it was.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"D", "B"}));
    ASSERT_EQ(parent->transform()->childCount(), 2);
    EXPECT_EQ(parent->transform()->GetChild(0)->name(), "A");
    EXPECT_EQ(parent->transform()->GetChild(1)->name(), "C");
}

TEST_F(HierarchyTest, ClearChildrenWithoutImmediateWaitsForTheEndOfTheFrame) {
    Engine::SceneObject* parent = MakeObject("Parent");
    MakeObjectWith<Tracked>("A", parent);
    MakeObjectWith<Tracked>("B", parent);
    ObjectExtensions::ClearChildren(parent->transform());
    // The children are only marked so far. The step that follows carries out the destruction,
    // still last first.
    EXPECT_TRUE(destroyed.empty());
    Step();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

TEST_F(HierarchyTest, ClearChildrenOfTypeTakesActiveHoldersAndSkipsThoseAlreadyGone) {
    Engine::SceneObject* root = MakeObject("Root");
    // Inner lies below Outer and both hold the type. Destroying Outer first would take Inner with
    // it, so the order of the two matters.
    Engine::SceneObject* outer = MakeObject("Outer", root);
    outer->AddComponent<Tracked>();
    MakeObjectWith<Tracked>("Inner", outer);
    MakeObjectWith<Tracked>("Off", root)->sceneObject()->SetActive(false);

    ObjectExtensions::ClearChildrenOfType<Tracked>(root->transform(), true);

    // Inner goes first; Outer then goes without its child appearing a second time.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Inner", "Outer"}));
    ASSERT_EQ(root->transform()->childCount(), 1);
    EXPECT_EQ(root->transform()->GetChild(0)->name(), "Off");
}

TEST_F(HierarchyTest, PathsAndDepthsBetweenRelatedObjectsOnly) {
    Engine::SceneObject* a = MakeObject("A");
    Engine::SceneObject* b = MakeObject("B", a);
    Engine::SceneObject* c = MakeObject("C", b);
    Engine::SceneObject* other = MakeObject("Other");

    // An unset path means that the child does not lie under the parent, and goes with depth -1. An
    // empty path is a valid answer: the object itself with the root left out.
    struct Case {
        Engine::SceneObject* child;
        Engine::SceneObject* parent;
        bool includeRoot;
        std::optional<std::string> path;
        int depth;
    };
    // From C up to A takes two steps through B, so the depth is 2 and the path "A/B/C", or "B/C"
    // without the root. The walk goes upwards from the child, which is why A seen from C is
    // unrelated.
    const Case cases[] = {
        {c, a, true, "A/B/C", 2}, {c, a, false, "B/C", 2}, {c, b, false, "C", 1},    {a, a, false, "", 0},
        {a, a, true, "A", 0},     {a, c, false, {}, -1},   {other, a, true, {}, -1}, {nullptr, a, true, {}, -1},
    };
    for (const Case& k : cases) {
        // The null row stands for a missing child and must give the same answer as an unrelated
        // one.
        Engine::Transform* child = k.child ? k.child->transform() : nullptr;
        EXPECT_EQ(ObjectExtensions::GetPathFrom(child, k.parent->transform(), k.includeRoot), k.path);
        EXPECT_EQ(ObjectExtensions::GetDepthFrom(child, k.parent->transform()), k.depth);
    }
}

TEST_F(HierarchyTest, FindDeepPrefersTheDirectLookupThenSearchesChildrenInOrder) {
    Engine::SceneObject* root = MakeObject("Root");
    Engine::SceneObject* first = MakeObject("First", root);
    Engine::SceneObject* deepHat = MakeObject("Hat", MakeObject("Head", first));
    Engine::SceneObject* second = MakeObject("Second", root);
    Engine::SceneObject* laterHat = MakeObject("Hat", second);

    // The branch of First is searched to its end before Second, so the hat at First/Head/Hat wins
    // although Second/Hat is one level nearer to the root.
    EXPECT_EQ(ObjectExtensions::FindDeep(root->transform(), "Hat"), deepHat->transform());
    EXPECT_EQ(ObjectExtensions::FindDeep(second->transform(), "Hat"), laterHat->transform());
    // A name may be a path. It does not resolve from the root, but it does once the search tries
    // it from First.
    EXPECT_EQ(ObjectExtensions::FindDeep(root->transform(), "Head/Hat"), deepHat->transform());
    EXPECT_EQ(ObjectExtensions::FindDeep(root->transform(), "Shoe"), nullptr);
}

TEST_F(HierarchyTest, ChildPathsLayersAndCreatedChildren) {
    Engine::SceneObject* root = MakeObject("Root");
    Engine::SceneObject* arm = MakeObject("Arm", root);
    Engine::SceneObject* hand = MakeObject("Hand", arm);

    auto paths = ObjectExtensions::GetChildPathDictionary(root->transform(), ".");
    // The starting transform has an entry of its own beside Arm and Hand, with an empty path
    // unless the root's name is asked for.
    EXPECT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[Engine::Ref<Engine::Transform>(root->transform())], "");
    EXPECT_EQ(paths[Engine::Ref<Engine::Transform>(hand->transform())], "Arm.Hand");
    auto rooted = ObjectExtensions::GetChildPathDictionary(root->transform(), "/", true);
    EXPECT_EQ(rooted[Engine::Ref<Engine::Transform>(hand->transform())], "Root/Arm/Hand");

    // The layer goes to the given object and its descendants; the parent keeps its own.
    ObjectExtensions::SetLayer(arm, 5);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(arm->layer(), 5);
    EXPECT_EQ(hand->layer(), 5);

    EXPECT_EQ(ObjectExtensions::GetOrCreateChildTransform(root->transform(), "Arm"), arm->transform());
    // Moving Arm away from the origin makes a local zero differ from a world zero, so the checks
    // below show that the new child is placed relative to its parent.
    arm->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
    Engine::Transform* created = ObjectExtensions::GetOrCreateChildTransform(arm->transform(), "Ring");
    EXPECT_EQ(created->parent(), arm->transform());
    EXPECT_EQ(created->localPosition(), Engine::Vector3::zero());
    EXPECT_EQ(created->localScale(), Engine::Vector3::one());
}

TEST_F(HierarchyTest, RectAndGraphicHelpers) {
    Engine::SceneObject* panel = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Panel");
    auto* rt = dynamic_cast<Engine::UI::RectTransform*>(panel->transform());
    ASSERT_NE(rt, nullptr);
    // The offset and pivot get unusual values first, so that a helper that resets them can be told
    // from one that leaves them alone.
    rt->offsetMin = {3.0f, 4.0f};
    rt->pivot = {0.0f, 1.0f};

    EXPECT_EQ(ObjectExtensions::SetFullParentAnchor(rt), rt);
    EXPECT_EQ(rt->anchorMax, Engine::Vector2(1.0f, 1.0f));
    EXPECT_EQ(rt->offsetMin, Engine::Vector2(3.0f, 4.0f)) << "anchors only";
    // Unlike the anchor helper, this one also clears the offsets and moves the pivot to the
    // centre.
    ObjectExtensions::SetFullParent(rt);
    EXPECT_EQ(rt->anchorMin, Engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rt->offsetMin, Engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rt->pivot, Engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(ObjectExtensions::SetPivot(rt, 0.25f, 0.75f)->pivot, Engine::Vector2(0.25f, 0.75f));

    auto* image = panel->AddComponent<Engine::UI::Image>();
    image->SetColor({0.1f, 0.2f, 0.3f, 1.0f});
    ObjectExtensions::SetAlpha(image, 0.4f);
    EXPECT_EQ(image->color(), Engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(HierarchyTest, SceneQueriesWalkTheActiveSceneRootsInactiveIncluded) {
    Engine::SceneObject* first = MakeObject("First");
    first->SetActive(false);
    auto* hidden = first->AddComponent<Part>();
    Engine::SceneObject* second = MakeObject("Second");
    auto* shown = MakeObjectWith<Part>("Child", second);

    EXPECT_EQ(Tolvane::ObjectUtils::GetSceneObjectOfType<Part>(), hidden);
    // The order follows the scene roots and then their children: First was made before Second, so
    // its part leads even though its object is inactive.
    EXPECT_EQ(Tolvane::ObjectUtils::GetSceneObjectsOfType<Part>(), (std::vector<Part*>{hidden, shown}));
    EXPECT_EQ(Tolvane::ObjectUtils::GetSceneObjectOfType<Tracked>(), nullptr);
}

TEST_F(HierarchyTest, BoundsUniteTheBoxesOfLiveEnabledParts) {
    Engine::SceneObject* root = MakeObject("Root");
    auto* a = root->AddComponent<Part>();
    auto* b = MakeObjectWith<Part>("B", root);
    auto* off = MakeObjectWith<Part>("Off", root);
    off->SetEnabled(false);
    // Boxes are given as centre and size. The first spans -1 to 1 on x and the second 3 to 5,
    // which unite to -1 to 5; the disabled one spans -21 to -19 and stretches the result only when
    // disabled parts are counted.
    const std::function<Engine::Bounds(Part*)> box = [&](Part* part) {
        if (part == a) return Engine::Bounds({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
        if (part == b) return Engine::Bounds({4.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
        return Engine::Bounds({-20.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    };

    const Engine::Bounds enabled = Tolvane::ObjectUtils::GetBounds<Part>(root, false, box);
    EXPECT_EQ(enabled.min(), Engine::Vector3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(enabled.max(), Engine::Vector3(5.0f, 1.0f, 1.0f));
    const Engine::Bounds all = Tolvane::ObjectUtils::GetBounds<Part>(root, true, box);
    EXPECT_EQ(all.min(), Engine::Vector3(-21.0f, -1.0f, -1.0f));
    // With no parts to unite the result is a zero box at the origin, so callers cannot tell
    // "nothing found" from an empty box there.
    const Engine::Bounds none = Tolvane::ObjectUtils::GetBounds<Tracked>(root);
    EXPECT_EQ(none.center, Engine::Vector3::zero());
    EXPECT_EQ(none.extents, Engine::Vector3::zero());
}

TEST_F(HierarchyTest, TheDefaultBoxesAreTheWorldBoxesOfCollidersAndTwoDimensionalColliders) {
    Engine::SceneObject* root = MakeObject("Root");
    root->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    auto* solid = root->AddComponent<Engine::Physics::BoxCollider>();
    solid->size = {2.0f, 2.0f, 2.0f};
    Engine::SceneObject* flat = MakeObject("Flat", root);
    // The plate reaches y = 8 in the world (5 plus half of 6), yet the solid bounds end at y = 1:
    // the two kinds of collider are measured separately.
    flat->transform()->SetLocalPosition({0.0f, 5.0f, 0.0f});
    flat->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    auto* plate = flat->AddComponent<Engine::Physics::BoxCollider2D>();
    plate->size = {1.0f, 3.0f};
    plate->offset = {0.5f, 0.0f};
    Engine::SceneObject* far = MakeObject("Far", root);
    // In the world this object lies at 10 - 50 = -40. Half of the unset size of 1 then gives the
    // left edge of -40.5 expected below.
    far->transform()->SetLocalPosition({-50.0f, 0.0f, 0.0f});
    far->AddComponent<Engine::Physics::BoxCollider>()->SetEnabled(false);

    const Engine::Bounds solids = Tolvane::ObjectUtils::GetColliderBounds(root, false);
    EXPECT_EQ(solids.min(), Engine::Vector3(9.0f, -1.0f, -1.0f)) << "the switched-off collider is left out";
    EXPECT_EQ(solids.max(), Engine::Vector3(11.0f, 1.0f, 1.0f));
    EXPECT_EQ(Tolvane::ObjectUtils::GetColliderBounds(root, true).min().x, -40.5f) << "and counted with the inactive ones";
    // The plate: centre (10 + 0.5 x 2, 5), size (1 x 2, 3 x 2).
    const Engine::Bounds plates = Tolvane::ObjectUtils::GetCollider2DBounds(root);
    EXPECT_EQ(plates.center, Engine::Vector3(11.0f, 5.0f, 0.0f));
    EXPECT_EQ(plates.size(), Engine::Vector3(2.0f, 6.0f, 0.0f));
}

TEST_F(HierarchyTest, TheShortestRayHitAmongCollidersIsTheNearestAndTheFirstOnATie) {
    const auto box = [this](const char* name, float x) {
        Engine::SceneObject* object = MakeObject(name);
        object->transform()->SetPosition({x, 0.0f, 0.0f});
        return object->AddComponent<Engine::Physics::BoxCollider>();
    };
    auto* near = box("Near", 5.0f);
    auto* far = box("Far", 10.0f);
    auto* twin = box("Twin", 5.0f);
    const Engine::Ray ray({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    Engine::Physics::RaycastHit hit;
    // The farthest comes first, so taking the first hit would fail, and the null entry has to be
    // passed over. Near and Twin are equally far, so a later hit replaces the held one only when
    // it is strictly closer.
    ASSERT_TRUE(Tolvane::PhysicsUtils::RaycastShortest(ray, hit, {far, nullptr, near, twin}));
    EXPECT_EQ(hit.GetCollider(), near) << "the nearest, and of two as near the earlier";
    // The ray meets the near face of a unit box centred at 5, so the distance is 5 - 0.5 = 4.5.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_FALSE(Tolvane::PhysicsUtils::RaycastShortest(ray, hit, {far, near}, 3.0f)) << "all beyond the distance";
    // A miss resets the hit: the collider and distance of the earlier success must not remain in
    // it.
    EXPECT_EQ(hit.GetCollider(), nullptr);
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
}

TEST(SceneHelpers, ACurveIsMadeFromGroupsOfValuesAndAnIncompleteGroupIsLeftOut) {
    // The plain form reads pairs of time and value: (0, 1) and (2, 5).
    const Engine::AnimationCurve simple = AnimUtils::MakeCurve({0.0f, 1.0f, 2.0f, 5.0f, 9.0f});
    ASSERT_EQ(simple.keys().size(), 2u) << "the lone 9 makes no key";
    EXPECT_FLOAT_EQ(simple.keys()[1].time, 2.0f);
    EXPECT_FLOAT_EQ(simple.keys()[1].value, 5.0f);
    EXPECT_EQ(simple.keys()[1].weightedMode, Engine::WeightedMode::None);

    // Here a key takes four values: time, value, then the incoming and outgoing tangent.
    const Engine::AnimationCurve tangents = AnimUtils::MakeCurve(AnimUtils::MakeCurveMode::WithTangents, {0.0f, 0.0f, 1.0f, 2.0f});
    ASSERT_EQ(tangents.keys().size(), 1u);
    EXPECT_FLOAT_EQ(tangents.keys()[0].inTangent, 1.0f);
    EXPECT_FLOAT_EQ(tangents.keys()[0].outTangent, 2.0f);

    // With weights a key takes six values, the last two being the incoming and outgoing weight.
    // Such a key is marked as weighted on both sides, while the plain keys above are not weighted
    // at all.
    const Engine::AnimationCurve weights =
        AnimUtils::MakeCurve(AnimUtils::MakeCurveMode::WithWeights, {1.0f, 3.0f, 0.0f, 0.0f, 0.25f, 0.75f});
    ASSERT_EQ(weights.keys().size(), 1u);
    EXPECT_FLOAT_EQ(weights.keys()[0].inWeight, 0.25f);
    EXPECT_FLOAT_EQ(weights.keys()[0].outWeight, 0.75f);
    EXPECT_EQ(weights.keys()[0].weightedMode, Engine::WeightedMode::Both);
    EXPECT_TRUE(AnimUtils::MakeCurve({}).keys().empty());
}

TEST(SceneHelpers, ASpritesTextureRectIsInTextureCoordinates) {
    auto texture = std::make_shared<Engine::Texture2D>(200, 100);
    // Divided by the texture's 200 by 100 pixels, the rectangle becomes 50 / 200, 25 / 100, 100 /
    // 200 and 50 / 100.
    const auto sprite = Engine::UI::Sprite::Create(texture, Engine::Rect(50.0f, 25.0f, 100.0f, 50.0f), {0.5f, 0.5f}, 100.0f);
    EXPECT_EQ(Tolvane::ObjectExtensions::LocalTextureRect(sprite.get()), Engine::Rect(0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(Tolvane::ObjectExtensions::LocalTextureRect(nullptr), Engine::Rect());
    EXPECT_EQ(Tolvane::ObjectExtensions::ObjectSize(sprite.get()), Engine::Vector2(1.0f, 0.5f)) << "100 pixels a unit";
}

TEST_F(HierarchyTest, ObjectsAreDistributedInRowsAndCentredOnTheirParent) {
    Engine::SceneObject* parent = MakeObject("Shelf");
    parent->transform()->SetPosition({10.0f, 10.0f, 0.0f});
    std::vector<UnitBoxRenderer*> boxes;
    for (const char* name : {"A", "B", "C"}) boxes.push_back(MakeObjectWith<UnitBoxRenderer>(name, parent));
    // Rows of at most 3 units: A and B side by side (0.5 apart), C on the row above (0.25 up).
    Tolvane::ObjectUtils::DistributeObjects(boxes, parent->transform(), {0.5f, 0.25f}, 3.0f);
    // A and B take 1 + 0.5 + 1 = 2.5 units; C would make it 4, over the limit of 3, so it opens a
    // new row. The block is 2.5 by 2.25, and centring it on (10, 10) puts its lower left corner at
    // (8.75, 8.875). Half a box further is (9.25, 9.375), the place of A.
    EXPECT_EQ(boxes[0]->transform()->position(), Engine::Vector3(9.25f, 9.375f, 0.0f));
    EXPECT_EQ(boxes[1]->transform()->position(), Engine::Vector3(10.75f, 9.375f, 0.0f));
    // C is aligned with the left edge of the block and not centred in its row. Its y is 9.375 plus
    // a box and the gap, 1.25.
    EXPECT_EQ(boxes[2]->transform()->position(), Engine::Vector3(9.25f, 10.625f, 0.0f));
    EXPECT_EQ(Tolvane::ObjectUtils::GetRendererBounds(parent).center, Engine::Vector3(10.0f, 10.0f, 0.0f));
}

TEST_F(HierarchyTest, ARigidbodyCopiesItsSwitches) {
    auto* from = MakeObjectWith<Engine::Physics::Rigidbody>("From");
    from->isKinematic = false;
    from->useGravity = true;
    auto* to = MakeObjectWith<Engine::Physics::Rigidbody>("To");
    Tolvane::ObjectUtils::CopyRigidbody(from, to);
    EXPECT_FALSE(to->isKinematic);
    EXPECT_TRUE(to->useGravity);
}

class CaptureRoomTest : public TestSupport::EngineFixture {
protected:
};

class RectHelpersTest : public TestSupport::UIFixture {};

TEST_F(RectHelpersTest, ARectanglesWorldCentreBoxAndScreenRect) {
    Engine::Screen::SetResolution(400, 800);
    auto* canvas = MakeCanvas("Overlay");
    Engine::UI::RectTransform* rect = MakeRect("Box", canvas, {100.0f, 50.0f}, {20.0f, 10.0f});
    Frame();
    Engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Engine::Vector3 centre = Tolvane::ObjectExtensions::GetWorldCenter(rect);
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre.
    EXPECT_EQ(centre, (corners[0] + corners[2]) * 0.5f);
    const Engine::Bounds box = Tolvane::ObjectExtensions::GetWorldBounds(rect);
    EXPECT_EQ(box.center, centre);
    EXPECT_FLOAT_EQ(box.size().x, corners[2].x - corners[0].x);
    EXPECT_FLOAT_EQ(box.size().y, corners[2].y - corners[0].y);
    const Engine::Rect screen = Tolvane::ObjectExtensions::GetScreenRect(rect);
    // The rectangle is 100 by 50, placed (20, 10) from the middle of the screen: 200 + 20 - 50 =
    // 170 and 400 + 10 - 25 = 385.
    EXPECT_FLOAT_EQ(screen.x, 170.0f) << "an overlay's corners are screen positions";
    EXPECT_FLOAT_EQ(screen.y, 385.0f);
    EXPECT_FLOAT_EQ(screen.width, corners[2].x - corners[0].x);
    canvas->SetRenderMode(Engine::UI::RenderMode::WorldSpace);
    EXPECT_EQ(Tolvane::ObjectExtensions::GetScreenRect(rect), Engine::Rect()) << "a world-space canvas has none";
}

TEST_F(CaptureRoomTest, ACameraIsRenderedIntoAPictureOfItsViewport) {
    Engine::Screen::SetResolution(8, 4);
    auto* cam = MakeObjectWith<Engine::Camera>("Camera");
    cam->rect = Engine::Rect(0.5f, 0.0f, 0.5f, 1.0f);
    // The camera's own target has a size that matches neither the screen nor the viewport, so the
    // picture's size shows which one was used, and the target must be back in place afterwards.
    auto ownTarget = std::make_shared<Engine::RenderTexture>(2, 2, 0);
    cam->targetTexture = ownTarget;
    std::unique_ptr<Engine::Texture2D> picture = Tolvane::ObjectExtensions::RenderToTexture2D(cam);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 4) << "half the screen's width";
    EXPECT_EQ(picture->height(), 4);
    EXPECT_EQ(picture->format(), Engine::TextureFormat::RGB24);
    EXPECT_EQ(cam->renderCount(), 1);
    EXPECT_EQ(cam->targetTexture, ownTarget);
    // The temporary target used for the render has to be given back, or the count would stay above
    // zero.
    EXPECT_EQ(Engine::RenderTexture::TemporaryCount(), 0);
}

TEST_F(CaptureRoomTest, RendersScaledIntoAScreenSizedPictureAndRestoresTheCamera) {
    Engine::Screen::SetResolution(8, 4);
    auto* cam = MakeObjectWith<Engine::Camera>("RoomCamera");
    cam->orthographicSize = 4.0f;
    cam->rect = Engine::Rect(0.5f, 0.0f, 0.5f, 1.0f);
    cam->backgroundColor = Engine::Color(1.0f, 0.0f, 0.0f, 0.0f);
    auto ownTarget = std::make_shared<Engine::RenderTexture>(2, 2, 0);
    cam->targetTexture = ownTarget;
    auto screenTarget = std::make_shared<Engine::RenderTexture>(3, 3, 0);
    // Another target is made active beforehand, so the test can see that reading the pixels back
    // does not leave the active target changed.
    Engine::RenderTexture::SetActive(screenTarget);

    std::unique_ptr<Engine::Texture2D> picture = Tolvane::ObjectExtensions::CaptureRoom(cam, 1.5f);

    ASSERT_NE(picture, nullptr);
    // The whole screen size is used although the camera covers half of it; the viewport is widened
    // to full for the render and put back later.
    EXPECT_EQ(picture->width(), 8);
    EXPECT_EQ(picture->height(), 4);
    EXPECT_EQ(picture->format(), Engine::TextureFormat::RGB24);
    EXPECT_FALSE(picture->mipChain());
    EXPECT_TRUE(picture->applied());
    EXPECT_EQ(picture->GetPixel(0, 0), Engine::Color32(255, 0, 0, 255)) << "the whole target, without alpha";
    EXPECT_EQ(picture->GetPixel(7, 3), Engine::Color32(255, 0, 0, 255));

    EXPECT_EQ(cam->renderCount(), 1);
    // The scale multiplies the view size during the render, 4 x 1.5 = 6. The recorded render shows
    // that value while the camera's own field reads 4 again.
    EXPECT_FLOAT_EQ(cam->lastRender().orthographicSize, 6.0f);
    EXPECT_EQ(cam->lastRender().rect.width, 1.0f);
    ASSERT_NE(cam->lastRender().target, nullptr);
    EXPECT_EQ(cam->lastRender().target->depth(), 24);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.0f);
    EXPECT_EQ(cam->rect.x, 0.5f);
    EXPECT_EQ(cam->targetTexture, ownTarget);
    EXPECT_EQ(Engine::RenderTexture::active(), screenTarget);
    EXPECT_EQ(Engine::RenderTexture::TemporaryCount(), 0);

    // A perspective camera has no use for the orthographic size, so the scale goes to the field of
    // view instead: 40 x 0.5 = 20.
    cam->orthographic = false;
    cam->fieldOfView = 40.0f;
    Tolvane::ObjectExtensions::CaptureRoom(cam, 0.5f);
    EXPECT_FLOAT_EQ(cam->lastRender().fieldOfView, 20.0f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
}

}  // namespace

// Names the base for reflection. The row layout test asks for renderer bounds through the base
// type while its objects hold this derived one.
TEST_REFLECT(UnitBoxRenderer) { reflect.Base<Engine::Render::Renderer>(); }

namespace {

TEST_F(CaptureRoomTest, ACamerasWorldCornersSpanItsWholeViewAtTheDistance) {
    Engine::Screen::SetResolution(8, 4);
    auto* cam = MakeObjectWith<Engine::Camera>("Camera");
    cam->orthographicSize = 2.0f;
    // The corners are the whole viewport's, not the camera's part of the screen.
    cam->rect = Engine::Rect(0.5f, 0.0f, 0.5f, 1.0f);
    cam->transform()->SetPosition({10.0f, 0.0f, -5.0f});
    const float aspect = cam->aspect();
    const std::array<Engine::Vector3, 4> flat = Tolvane::ObjectExtensions::GetWorldCorners(cam, 7.0f);
    // Half the height is the orthographic size, 2, and half the width is 2 x aspect, both around x
    // = 10 and y = 0. The depth is the camera's z plus the distance, -5 + 7 = 2. The order is
    // bottom-left, top-left, top-right, bottom-right.
    const Engine::Vector3 expected[4] = {{10.0f - 2.0f * aspect, -2.0f, 2.0f}, {10.0f - 2.0f * aspect, 2.0f, 2.0f},
                                         {10.0f + 2.0f * aspect, 2.0f, 2.0f}, {10.0f + 2.0f * aspect, -2.0f, 2.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(flat[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(flat[i].y, expected[i].y, 1e-4f) << i;
        EXPECT_NEAR(flat[i].z, expected[i].z, 1e-4f) << i;
    }
    // A perspective camera's section grows with the distance.
    cam->orthographic = false;
    cam->fieldOfView = 90.0f;
    const std::array<Engine::Vector3, 4> near = Tolvane::ObjectExtensions::GetWorldCorners(cam, 1.0f);
    const std::array<Engine::Vector3, 4> far = Tolvane::ObjectExtensions::GetWorldCorners(cam, 3.0f);
    EXPECT_NEAR(near[1].y - near[0].y, 2.0f, 1e-3f) << "tan(45 degrees) above and below at distance 1";
    EXPECT_NEAR(far[1].y - far[0].y, 6.0f, 1e-3f);
    EXPECT_NEAR(far[2].x - far[1].x, 6.0f * aspect, 1e-3f);
    // The cast gives the null a camera type, as GetWorldCorners also takes other types. A missing
    // camera yields zero corners.
    EXPECT_EQ(Tolvane::ObjectExtensions::GetWorldCorners(static_cast<const Engine::Camera*>(nullptr), 1.0f)[2], Engine::Vector3::zero());
}

TEST_F(HierarchyTest, ABoxColliderHasItsCornersAroundItsOffsetInItsOwnSpaceAndInTheWorld) {
    auto* body = MakeObjectWith<Engine::Physics::BoxCollider2D>("Box");
    body->size = {4.0f, 2.0f};
    body->offset = {1.0f, -1.0f};
    body->transform()->SetPosition({10.0f, 20.0f, 3.0f});
    body->transform()->SetLocalScale({2.0f, 3.0f, 1.0f});
    const std::array<Engine::Vector3, 4> local = Tolvane::ObjectExtensions::GetLocalCorners(body);
    // The offset (1, -1) plus and minus half the size, (2, 1), gives x from -1 to 3 and y from -2
    // to 0.
    const Engine::Vector3 expectedLocal[4] = {{-1.0f, -2.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {3.0f, -2.0f, 0.0f}};
    const std::array<Engine::Vector3, 4> world = Tolvane::ObjectExtensions::GetWorldCorners(body);
    // The scale acts on the offset as well as the size, and the position is added last: x = -1 x 2
    // + 10 = 8, y = -2 x 3 + 20 = 14.
    const Engine::Vector3 expectedWorld[4] = {{8.0f, 14.0f, 3.0f}, {8.0f, 20.0f, 3.0f}, {16.0f, 20.0f, 3.0f}, {16.0f, 14.0f, 3.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(local[i], expectedLocal[i]) << "bottom-left, top-left, top-right, bottom-right: " << i;
        EXPECT_EQ(world[i], expectedWorld[i]) << i;
    }
    EXPECT_EQ(Tolvane::ObjectExtensions::GetLocalCorners(nullptr)[0], Engine::Vector3::zero());
}

TEST(SceneHelpers, ATexturesPixelsAreReadBottomRowFirst) {
    Engine::Texture2D texture(2, 2);
    texture.SetPixel(0, 0, Engine::Color32(1, 2, 3, 255));
    texture.SetPixel(1, 1, Engine::Color32(9, 8, 7, 255));
    const std::vector<Engine::Color32> pixels = Tolvane::ObjectUtils::GetTexturePixelsSafe(&texture);
    ASSERT_EQ(pixels.size(), 4u);
    // Pixel (0, 0) is the first entry and (1, 1) the last; a missing texture gives an empty list.
    EXPECT_EQ(pixels[0], Engine::Color32(1, 2, 3, 255));
    EXPECT_EQ(pixels[3], Engine::Color32(9, 8, 7, 255));
    EXPECT_TRUE(Tolvane::ObjectUtils::GetTexturePixelsSafe(nullptr).empty());
}

}  // namespace
