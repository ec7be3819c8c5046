/*
 * Drives the lifecycle components through activation, frame steps, destruction and scene changes,
 * and checks what they raise, copy or destroy. Components that act on activation are set up on an
 * inactive object, which is then switched on, so their settings and listeners are in place in
 * time. Step and RunSeconds advance the frames that delayed effects need. Counter and Source are
 * helper behaviours whose registered fields the list test reads and writes by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/lifecycle/LifecycleComponents.h"
#include "platform/core/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ReflectAtLoad.h"

namespace LifecycleTestTypes {

// Logs its enable and disable calls in order, which lets a test check both their sequence and
// their number. The int field is the target the list test writes to.
class Counter : public Engine::Behaviour {
public:
    std::vector<std::string> calls;
    int value = 0;

protected:
    void OnEnable() override { calls.push_back("enable"); }
    void OnDisable() override { calls.push_back("disable"); }
};

class Source : public Engine::Behaviour {
public:
    // Any lets one list mix numbers and text, which the list test needs to make a write fail
    // halfway.
    std::vector<Engine::Any> items;
};

}  // namespace LifecycleTestTypes

using namespace LifecycleTestTypes;

// Registration makes value reachable through the path {"value"}. The call log is read directly and
// needs no entry.
TEST_REFLECT(LifecycleTestTypes::Counter) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(value);
}
TEST_REFLECT(LifecycleTestTypes::Source) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(items);
}

namespace {

using Engine::Any;
using Engine::Render::ParticleSystem;
using namespace Tolvane;

class LifecycleTest : public TestSupport::EngineFixture {
protected:
    // The base set-up runs first, then a scene is made, so a test starts with a scene to put its
    // objects in.
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
    }
};

TEST_F(LifecycleTest, OnLifecycleStageRaisesOnlyTheFlaggedStages) {
    struct Case {
        LifecycleStage stages;
        std::vector<std::string> expected;
    };
    // The last case also flags Update, which has no event among the five listened to below, so it
    // adds nothing to the expected list.
    const std::vector<Case> cases = {
        {LifecycleStage::Awake | LifecycleStage::Enable, {"awake", "enable"}},
        {LifecycleStage::None, {}},
        {LifecycleStage::Start | LifecycleStage::Disable | LifecycleStage::Destroy | LifecycleStage::Update,
         {"start", "disable", "destroy"}},
    };
    for (const Case& c : cases) {
        Engine::SceneObject* object = MakeObject("Stages");
        // On an active object, awake and enable would pass before the stages and listeners are
        // set.
        object->SetActive(false);
        auto* stage = object->AddComponent<OnLifecycleStage>();
        stage->stages = c.stages;
        std::vector<std::string> raised;
        for (auto [event, name] : {std::pair{&stage->onAwake, "awake"}, {&stage->onEnable, "enable"},
                                   {&stage->onStart, "start"}, {&stage->onDisable, "disable"},
                                   {&stage->onDestroy, "destroy"}}) {
            // The listener outlives this loop pass, so it captures its own copy of the text. The
            // raised list can be captured by reference because the object is destroyed before the
            // list goes away.
            const std::string text = name;
            event->AddListener(this, text, [&raised, text] { raised.push_back(text); });
        }
        // Switching the object on brings awake and enable, the step brings start, and the
        // destruction brings disable and then destroy. The expected lists follow that order.
        object->SetActive(true);
        Step();
        Engine::Object::DestroyImmediate(object);
        EXPECT_EQ(raised, c.expected) << static_cast<int>(c.stages);
    }
    OnLifecycleStage probe;
    probe.stages = LifecycleStage::Awake | LifecycleStage::Start;
    EXPECT_TRUE(probe.HasStage(LifecycleStage::Start));
    // HasStage wants all the flags it is given: Start is set but Enable is not, so the pair fails.
    EXPECT_FALSE(probe.HasStage(LifecycleStage::Start | LifecycleStage::Enable));
}

TEST_F(LifecycleTest, SelfInstantiatorCopiesOnceOrReplacesItsCopy) {
    Engine::SceneObject* prefab = MakeTemplate("Prop");
    // The offset shows that a copy does not keep the prefab's position but is placed at the
    // holder's origin.
    prefab->transform()->SetLocalPosition({3.0f, 0.0f, 0.0f});
    Engine::SceneObject* holder = MakeObject("Holder");
    holder->SetActive(false);
    auto* self = holder->AddComponent<SelfInstantiator>();
    self->prefab = prefab;
    holder->SetActive(true);
    ASSERT_EQ(holder->transform()->childCount(), 1);
    EXPECT_EQ(holder->transform()->GetChild(0)->localPosition(), Engine::Vector3::zero());
    // With onlyOnce still on, a second call adds no copy to the one made on activation.
    self->DoInstantiate();
    EXPECT_EQ(holder->transform()->childCount(), 1);

    self->onlyOnce = false;
    // The count stays at 1 whether the copy is kept or replaced, so this reference tells the two
    // apart: it turns false once the old copy is destroyed.
    Engine::Ref<Engine::Transform> first(holder->transform()->GetChild(0));
    self->DoInstantiate();
    ASSERT_EQ(holder->transform()->childCount(), 1);
    EXPECT_FALSE(first);
    // Without clearing, the earlier copy stays beside the new one, so the count goes from 1 to 2.
    self->clearAll = false;
    self->DoInstantiate();
    EXPECT_EQ(holder->transform()->childCount(), 2);
}

TEST_F(LifecycleTest, AutoSearchKeepsOnlyRootSystemsAndAGroupedReportComesOnce) {
    Engine::SceneObject* root = MakeObject("Effects");
    root->SetActive(false);
    std::vector<ParticleSystem*> systems;
    Engine::SceneObject* outer = MakeObject("Outer", root);
    systems.push_back(outer->AddComponent<ParticleSystem>());
    // Both children sit below Outer, which has a system itself, so they do not count as roots and
    // the search lists just Outer's.
    systems.push_back(MakeObject("ChildA", outer)->AddComponent<ParticleSystem>());
    systems.push_back(MakeObject("ChildB", outer)->AddComponent<ParticleSystem>());
    for (ParticleSystem* s : systems) {
        // Without looping, emission ends at 0.5 s and a particle born last lives another 0.5 s, so
        // the effect is over after about 1 s.
        s->loop = false;
        s->duration = 0.5f;
        s->startLifetime = 0.5f;
    }
    auto* listener = root->AddComponent<MultipleParticlesListener>();
    listener->autoSearchOnEnable = true;
    listener->grouped = true;
    int completes = 0;
    int stops = 0;
    bool argumentAbsent = true;
    listener->onComplete.AddListener(this, "complete", [&](ParticleSystem* s) {
        ++completes;
        // One call with a system would turn this false for good, so the later check covers each
        // report.
        argumentAbsent = argumentAbsent && s == nullptr;
    });
    listener->onStop.AddListener(this, "stop", [&](ParticleSystem*) { ++stops; });
    // Activation starts the search, so the options and listeners have to be set before it.
    root->SetActive(true);
    ASSERT_EQ(listener->particles.size(), 1u);
    EXPECT_EQ(listener->particles[0].Get(), systems[0]);

    // At 0.5 s late particles can still be alive, so nothing is reported yet; 2 s in total leaves
    // ample room after the end.
    RunSeconds(0.5);
    EXPECT_EQ(completes, 0);
    RunSeconds(1.5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(argumentAbsent);

    listener->autoSearchOnlyRoots = false;
    listener->AutoSearch();
    // The new search gives 3 and not 4, so the system found earlier is not listed twice.
    EXPECT_EQ(listener->particles.size(), 3u);
}

TEST_F(LifecycleTest, HideAndDontSaverLeavesWithItsSceneAndClearsTheChildren) {
    Engine::Scene* first = Engine::SceneManager::GetActiveScene();
    Engine::SceneObject* service = MakeObject("Service");
    MakeObject("Child", service);
    HideAndDontSaver* saver = HideAndDontSaver::Set(service);
    ASSERT_NE(saver, nullptr);
    EXPECT_EQ(service->hideFlags(), Engine::HideFlags::HideAndDontSave);
    // Counted after Set, so the saver's own handler is included; one fewer later proves that it
    // unsubscribed.
    const std::size_t unloadHandlers = Engine::SceneManager::sceneUnloaded().Count();

    // Another scene unloading changes nothing.
    Engine::Scene* other = Engine::SceneManager::CreateScene("Other");
    Engine::SceneManager::UnloadScene(other);
    ASSERT_TRUE(Engine::Ref<HideAndDontSaver>(saver));

    Engine::Scene* next = Engine::SceneManager::CreateScene("Next");
    // The change of active scene is the trigger here. The saver removes itself and the children,
    // while the service object survives in its first scene.
    Engine::SceneManager::SetActiveScene(next);
    EXPECT_FALSE(Engine::Ref<Engine::SceneObject>(service).Get() == nullptr);
    EXPECT_EQ(service->GetComponent<HideAndDontSaver>(), nullptr);
    EXPECT_EQ(service->transform()->childCount(), 0);
    EXPECT_EQ(Engine::SceneManager::sceneUnloaded().Count(), unloadHandlers - 1);
    EXPECT_EQ(service->scene(), first);

    HideAndDontSaver::Set(MakeObject("Flagged"), Engine::HideFlags::DontSave);
}

TEST_F(LifecycleTest, DestroyWhenEmptyGoesAtTheFrameAfterItsLastChildLeaves) {
    Engine::SceneObject* box = MakeObject("Box");
    Engine::SceneObject* child = MakeObject("Child", box);
    box->AddComponent<DestroyWhenEmpty>();
    // The box is destroyed during the test, so it is watched through a Ref that can be asked
    // afterwards; a raw pointer would dangle.
    Engine::Ref<Engine::SceneObject> boxRef(box);
    Step();
    EXPECT_TRUE(boxRef);
    Engine::Object::DestroyImmediate(child);
    // Losing the child destroys nothing on the spot; the box goes in the next step.
    EXPECT_TRUE(boxRef);
    Step();
    EXPECT_FALSE(boxRef);
}

TEST_F(LifecycleTest, ReEnableRunsDisableThenEnableOnce) {
    auto* counter = MakeObjectWith<Counter>("Counter");
    auto* enabler = MakeObjectWith<ReEnabler>("Enabler");
    // Drops what creation logged, so the list shows just what the enabler causes.
    counter->calls.clear();
    enabler->ReEnable();  // no target yet
    EXPECT_TRUE(counter->calls.empty());
    enabler->targetMono = counter;
    enabler->ReEnable();
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"disable", "enable"}));
    counter->calls.clear();
    // ReActive switches the whole object off and on, which reaches the counter as the same single
    // pair of calls.
    enabler->targetGameObject = counter->sceneObject();
    enabler->ReActive();
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"disable", "enable"}));
}

TEST_F(LifecycleTest, ListInstantiatorStopsAtTheFirstElementItCannotWrite) {
    auto* source = MakeObjectWith<Source>("Source");
    // The text cannot go into an int field, so the write fails at the third of four elements.
    source->items = {Any(1), Any(2), Any(std::string("three")), Any(4)};
    Engine::SceneObject* prefab = MakeTemplate("Row");
    auto* row = prefab->AddComponent<Counter>();
    Engine::SceneObject* content = MakeObject("Content");
    auto* lister = MakeObjectWith<ListInstantiator>("Lister");
    lister->prefab = static_cast<Engine::Object*>(row);
    lister->parent = content->transform();
    lister->listTarget = DataArchitecture::ReflectionTarget(source, {"items"});
    // The target starts with a path but no object, since the object to write to is each new copy.
    lister->inputTarget = DataArchitecture::ReflectionTarget(nullptr, {"value"});
    std::vector<Engine::Object*> made;
    lister->onInstantiated.AddListener(this, "made", [&made](Engine::Object* o) { made.push_back(o); });

    lister->MakeInstances();
    // The third copy is made but takes no text: the run stops there, the copies stay.
    ASSERT_EQ(content->transform()->childCount(), 3);
    // The event follows a successful write, so the third copy is not reported although it exists.
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(content->transform()->GetChild(0)->GetComponent<Counter>()->value, 1);
    EXPECT_EQ(content->transform()->GetChild(1)->GetComponent<Counter>()->value, 2);
    // A run that breaks off leaves the target resolved; the complete run below ends with it
    // cleared.
    EXPECT_TRUE(lister->inputTarget._reflected.has_value());

    // Removing the 4 and replacing the text with 3 leaves 1, 2, 3, which can all be written. Their
    // copies join the three from before, giving 6.
    source->items.pop_back();
    source->items.back() = Any(3);
    lister->MakeInstances();
    EXPECT_EQ(content->transform()->childCount(), 6);
    EXPECT_FALSE(lister->inputTarget._reflected.has_value());
}

TEST_F(LifecycleTest, InstancedObjectsDestroyerTakesItsObjectsAlong) {
    Engine::Ref<Engine::SceneObject> a(MakeObject("A"));
    auto* destroyer = MakeObjectWith<InstancedObjectsDestroyer>("Destroyer");
    destroyer->AddObject(a.Get());
    // A is not a child of the destroyer, so it goes because it was added and not through the
    // hierarchy.
    Engine::Object::DestroyImmediate(destroyer->sceneObject());
    EXPECT_FALSE(a);
}

}  // namespace
