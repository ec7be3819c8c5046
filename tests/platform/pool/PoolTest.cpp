// The object pool: spawning and reusing copies of templates, notifications, containers that
// come and go with their parents, and despawns after a delay of game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/pool/Pool.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace PoolTests {

// One list shared by the whole program, created on the first call. Callers get a reference and may
// append or clear, and entries outlive a test unless the fixture clears them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Writes each lifecycle call and pool notice to the journal as label and call name, so a test can
// compare the exact order across the components of one copy.
class Pooled : public Engine::Behaviour, public Engine::IPoolable {
public:
    // Spawned copies carry the label of their template, which is how entries are told apart. The
    // default would show up as "p." if a component woke before its label was set.
    std::string label = "p";
    bool throwOnSpawn = false;
    // A template this one spawns from its own OnSpawn (a pooled effect that brings another along).
    Engine::SceneObject* spawnsAlong = nullptr;

    void OnSpawn() override {
        // Written before the throw and before the nested spawn, so a failing notice still leaves
        // its entry and an inner spawn's entries come after it.
        Journal().push_back(label + ".OnSpawn");
        if (throwOnSpawn) throw std::runtime_error("spawn failed");
        if (spawnsAlong) Engine::Pool::Spawn(*spawnsAlong, Engine::Vector3::zero(), Engine::Quaternion::identity());
    }
    void OnDespawn() override { Journal().push_back(label + ".OnDespawn"); }

protected:
    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
};

namespace {

using Engine::Pool;
using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Vector3;

class PoolTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        // The engine comes up first because the scene is made on top of it. The pool and the
        // journal are static, so they are emptied here of whatever an earlier test left.
        EngineFixture::SetUp();
        Pool::ResetForTests();
        Journal().clear();
        MakeScene();
    }
    void TearDown() override {
        // The pool is reset while the engine is still up, the reverse of the order in SetUp.
        Pool::ResetForTests();
        EngineFixture::TearDown();
    }
    // A template "Bubble" with a poolable on itself and on an active and an inactive child.
    SceneObject* MakeBubble() {
        SceneObject* bubble = MakeTemplate("Bubble");
        // A scale other than 1 lets the tests see whether a copy takes the template's scale back.
        bubble->transform()->SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
        bubble->AddComponent<Pooled>()->label = "root";
        MakeObject("Face", bubble)->AddComponent<Pooled>()->label = "face";
        SceneObject* hidden = MakeObject("Hidden", bubble);
        hidden->AddComponent<Pooled>()->label = "hidden";
        // Switched off within the template, so copies have it inactive too; the expected journals
        // contain no "hidden" entry.
        hidden->SetActive(false);
        return bubble;
    }
    std::vector<std::string> TakeJournal() {
        // A moved-from vector is valid but its contents are unspecified, so the clear that follows
        // is what guarantees an empty journal.
        auto taken = std::move(Journal());
        Journal().clear();
        return taken;
    }
    // Positions and angles go through parent and rotation arithmetic, so they are compared by
    // component with a tolerance; scales are compared exactly elsewhere.
    static void ExpectNear(const Vector3& actual, const Vector3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
};

TEST_F(PoolTest, AFirstSpawnMakesACopyAtTheWorldPoseUnderTheParent) {
    SceneObject* bubble = MakeBubble();
    SceneObject* anchor = MakeObject("Anchor");
    // The anchor is off the origin to tell world from local positions: a spawn point x = 1 read as
    // local would end up at x = 11.
    anchor->transform()->SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    const Quaternion turn = Quaternion::Euler(Vector3(0.0f, 90.0f, 0.0f));

    SceneObject* copy = Pool::Spawn(*bubble, Vector3(1.0f, 2.0f, 3.0f), turn, anchor->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, bubble);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform()->parent(), anchor->transform());
    ExpectNear(copy->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
    ExpectNear(copy->transform()->eulerAngles(), Vector3(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(copy->transform()->localScale(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(Pool::IsSpawned(copy));
    EXPECT_FALSE(Pool::IsSpawned(bubble));
    // Creation and enable inside the call, then the spawn notice to the active poolables only.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"root.Awake", "root.OnEnable", "face.Awake", "face.OnEnable",
                                                       "root.OnSpawn", "face.OnSpawn"}));

    // The container is a root of the scene when no pool parent is set.
    int containers = 0;
    // The container takes the template's name plus " Pool". It exists already after the first
    // spawn, although the copy itself went under the anchor.
    for (SceneObject* root : Engine::SceneManager::GetActiveScene()->GetRootObjects()) {
        if (root->name() == "Bubble Pool") ++containers;
    }
    EXPECT_EQ(containers, 1);
}

TEST_F(PoolTest, ADespawnedCopyIsReusedAndItsEnableLogicRunsAgain) {
    SceneObject* bubble = MakeBubble();
    SceneObject* first = MakeObject("First");
    SceneObject* second = MakeObject("Second");
    SceneObject* copy = Pool::Spawn(*bubble, Vector3(1.0f, 0.0f, 0.0f), Quaternion::identity(), first->transform());
    ASSERT_NE(copy, nullptr);
    // Changes the copy in use so that the later scale check proves the template's value is
    // restored on reuse.
    copy->transform()->SetLocalScale(Vector3(5.0f, 5.0f, 5.0f));
    // Throws away the entries of the spawn, leaving just those of the despawn to compare.
    TakeJournal();

    Pool::Despawn(copy);
    EXPECT_FALSE(Pool::IsSpawned(copy));
    EXPECT_FALSE(copy->activeSelf());
    ASSERT_NE(copy->transform()->parent(), nullptr);
    EXPECT_EQ(copy->transform()->parent()->name(), "Bubble Pool");
    // The notices come before the object is switched off, so OnDespawn still runs on an active
    // object.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"root.OnDespawn", "face.OnDespawn", "root.OnDisable",
                                                       "face.OnDisable"}));
    // A second despawn of the same copy does nothing.
    Pool::Despawn(copy);
    EXPECT_TRUE(TakeJournal().empty());

    SceneObject* again = Pool::Spawn(*bubble, Vector3(0.0f, 4.0f, 0.0f), Quaternion::identity(), second->transform());
    EXPECT_EQ(again, copy);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform()->parent(), second->transform());
    ExpectNear(again->transform()->position(), Vector3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(again->transform()->localScale(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(Pool::IsSpawned(again));
    // No Awake this time: the object is the same one, so a poolable has to put per-use setup in
    // OnEnable or OnSpawn.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"root.OnEnable", "face.OnEnable", "root.OnSpawn", "face.OnSpawn"}));
}

TEST_F(PoolTest, EachTemplateHasItsOwnPoolAndSpawnedCopiesAreNotHandedOutTwice) {
    SceneObject* bubble = MakeBubble();
    SceneObject* coin = MakeTemplate("Coin");
    SceneObject* a = Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity());
    SceneObject* b = Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity());
    EXPECT_NE(a, b);
    Pool::Despawn(a);
    // The bubble copy is idle at this point, so a pool that mixed its templates could hand it out
    // as a coin.
    SceneObject* c = Pool::Spawn(*coin, Vector3::zero(), Quaternion::identity());
    EXPECT_NE(c, a);
    EXPECT_EQ(c->name(), "Coin (Clone)");
    // The other bubble copy is still in use, so the one that was despawned is the one to come
    // back.
    EXPECT_EQ(Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity()), a);
}

TEST_F(PoolTest, TheSpawnOfAComponentReturnsTheCopysMatchingComponent) {
    SceneObject* bubble = MakeBubble();
    auto* face = bubble->transform()->Find("Face")->GetComponent<Pooled>();
    auto* root = bubble->GetComponent<Pooled>();
    // The component overload copies the whole object and returns the component that corresponds to
    // the argument. The label "root" shows that it is not the one on a child.
    Pooled* copy = Pool::Spawn(*root, Vector3::zero(), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, root);
    EXPECT_EQ(copy->label, "root");
    EXPECT_NE(copy->sceneObject(), face->sceneObject());
    // Despawning through the component has to reach the object that owns it.
    Pool::Despawn(copy);
    EXPECT_FALSE(Pool::IsSpawned(copy->sceneObject()));
}

TEST_F(PoolTest, ContainersGoUnderTheCurrentPoolParentAndComeBackAfterBeingDestroyed) {
    SceneObject* bubble = MakeBubble();
    SceneObject* stage = MakeObject("Stage");
    // The container is made under whatever parent is current at the spawn. Clearing the parent
    // afterwards does not move it, as the Find below shows.
    Pool::SetCurrentParent(stage->transform());
    EXPECT_EQ(Pool::CurrentParent(), stage->transform());
    SceneObject* copy = Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity(), stage->transform());
    Pool::SetCurrentParent(nullptr);
    Engine::Transform* container = stage->transform()->Find("Bubble Pool");
    ASSERT_NE(container, nullptr);

    // Despawned into the container under the stage, then destroyed with the stage.
    Pool::Despawn(copy);
    EXPECT_EQ(copy->transform()->parent(), container);
    // The reference turns false once the object is destroyed; the raw pointer can't tell and must
    // not be used after that.
    Engine::Ref<SceneObject> old = copy;
    // Takes the container and the idle copy along, both being below the stage.
    Engine::Object::DestroyImmediate(stage);
    EXPECT_FALSE(old);

    // The pool is still known: a new copy and a new container (now a root) are made.
    SceneObject* fresh = Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(Pool::IsSpawned(fresh));
    Pool::Despawn(fresh);
    ASSERT_NE(fresh->transform()->parent(), nullptr);
    EXPECT_EQ(fresh->transform()->parent()->name(), "Bubble Pool");
    EXPECT_EQ(fresh->transform()->parent()->parent(), nullptr);
    // Getting the same copy back shows that the new container's pool works fully, not just for one
    // spawn.
    EXPECT_EQ(Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity()), fresh);
}

TEST_F(PoolTest, CopiesDestroyedElsewhereAreForgotten) {
    SceneObject* bubble = MakeBubble();
    SceneObject* spawned = Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity());
    SceneObject* despawned = Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity());
    Pool::Despawn(despawned);
    // One copy is in use and the other idle, so both of the pool's states meet an outside destroy.
    Engine::Ref<SceneObject> a = spawned;
    Engine::Ref<SceneObject> b = despawned;
    Engine::Object::Destroy(spawned);
    Engine::Object::Destroy(despawned);
    // Destroy has hidden them already: the pool must not hand out a copy on its way out.
    SceneObject* next = Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity());
    // Destroy takes effect at a step, so the old copy still exists here and its address can't have
    // been reused for the new one.
    EXPECT_NE(next, despawned);
    Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // Asked through the dead reference, the pool answers false instead of keeping the copy listed
    // as spawned.
    EXPECT_FALSE(Pool::IsSpawned(a.Get()));
    EXPECT_TRUE(next->IsAlive());
    EXPECT_TRUE(Pool::IsSpawned(next));
}

TEST_F(PoolTest, ADelayedDespawnHappensAfterThatMuchGameTime) {
    SceneObject* bubble = MakeBubble();
    SceneObject* copy = Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity());
    Pool::Despawn(copy, 0.5f);
    EXPECT_TRUE(Pool::IsSpawned(copy));
    // Stopped game time holds the despawn back, however long real time runs.
    Engine::Time::SetTimeScale(0.0f);
    // Two seconds of frames at time scale 0 add nothing to game time, so the full 0.5 is still to
    // run.
    RunSeconds(2.0, 0.1);
    EXPECT_TRUE(Pool::IsSpawned(copy));
    Engine::Time::SetTimeScale(1.0f);
    // Game time reaches 0.4 here and 0.6 after the next run. Neither lands on 0.5 exactly, where
    // rounding could decide the result.
    RunSeconds(0.4, 0.1);
    EXPECT_TRUE(Pool::IsSpawned(copy));
    RunSeconds(0.2, 0.1);
    EXPECT_FALSE(Pool::IsSpawned(copy));
    EXPECT_FALSE(copy->activeSelf());
}

TEST_F(PoolTest, AnEarlierDespawnCancelsThePendingOneSoTheNextUseIsLeftAlone) {
    SceneObject* bubble = MakeBubble();
    SceneObject* copy = Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity());
    Pool::Despawn(copy, 1.0f);
    Step();
    // This despawn has to cancel the one due at 1.0, because the pool hands the same object out
    // again right after it.
    Pool::Despawn(copy);
    SceneObject* again = Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity());
    ASSERT_EQ(again, copy);
    // Runs past the old due time; a timer still tied to the object would take it away from its new
    // user.
    RunSeconds(2.0, 0.1);
    EXPECT_TRUE(Pool::IsSpawned(again));
    EXPECT_TRUE(again->activeSelf());
}

TEST_F(PoolTest, DespawningAnObjectThatNoPoolHandedOutWarnsAndLeavesItAlone) {
    SceneObject* stranger = MakeObject("Stranger");
    Pool::Despawn(stranger);
    // The cast picks the object overload, since a bare nullptr could also match the component one.
    Pool::Despawn(static_cast<SceneObject*>(nullptr));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Warning, "Pool: cannot despawn an object that no pool handed out"));
    // Two calls but one warning: the stranger is reported and the null pointer passes in silence.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(stranger->transform()->parent(), nullptr);
}

TEST_F(PoolTest, AFailingSpawnNoticeIsLoggedAndTheOthersStillRun) {
    SceneObject* bubble = MakeBubble();
    // Set on the template, so the copy carries it and its root poolable throws before the face is
    // notified.
    bubble->GetComponent<Pooled>()->throwOnSpawn = true;
    SceneObject* copy = Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    const auto journal = TakeJournal();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "face.OnSpawn"), journal.end());
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "OnSpawn: spawn failed"));
    // A failed notice does not undo the spawn; the copy remains in use and can be despawned as
    // usual.
    EXPECT_TRUE(Pool::IsSpawned(copy));
}

TEST_F(PoolTest, ASpawnInsideOnSpawnLeavesTheOuterNoticesToRun) {
    SceneObject* inner = MakeTemplate("Inner");
    inner->AddComponent<Pooled>()->label = "inner";
    SceneObject* bubble = MakeBubble();
    // The spawn from the root's OnSpawn runs while the outer copy is still giving out its notices,
    // so the pool must not mix the two lists of receivers.
    bubble->GetComponent<Pooled>()->spawnsAlong = inner;
    // The first pass makes a copy and the second gets it back after the despawn, so both ways
    // through Spawn meet the nested call.
    for (const char* use : {"a new copy", "the copy handed back"}) {
        SCOPED_TRACE(use);
        SceneObject* copy = Pool::Spawn(*bubble, Vector3::zero(), Quaternion::identity());
        ASSERT_NE(copy, nullptr);
        std::vector<std::string> notices;
        for (const std::string& entry : TakeJournal()) {
            // Keeps just the spawn notices. The journal also holds wake and enable entries, and in
            // the second pass those of the despawn before it.
            if (entry.ends_with(".OnSpawn")) notices.push_back(entry);
        }
        // The inner notice stands between the two outer ones: the nested spawn finishes completely
        // before the face gets its turn.
        EXPECT_EQ(notices, (std::vector<std::string>{"root.OnSpawn", "inner.OnSpawn", "face.OnSpawn"}));
        Pool::Despawn(copy);
    }
}

}  // namespace
}  // namespace PoolTests
