/*
 * Checks which lifecycle callbacks the engine runs, in what order and in which frame. Probes and
 * small behaviours write "name.Callback" lines to a shared journal; a test changes something,
 * calls Step to run a frame, and compares what TakeJournal returns with the exact lines expected.
 * TakeJournal also empties the journal, so each call covers what happened since the last one, and
 * many calls are there just to drop set-up lines. The later tests cover execution order, also
 * under random changes, exceptions, self-destruction, fixed steps and switching behaviours in the
 * middle of a walk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>

#include "platform/core/ExecutionOrder.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneRegistry.h"
#include "platform/time/EngineReset.h"
#include "platform/time/Time.h"
#include "tests/platform/core/Probe.h"
#include "tests/support/EngineFixture.h"

namespace CoreTests {
namespace {

using Engine::Object;
using Engine::Ref;
using Engine::SceneObject;
using Lines = std::vector<std::string>;

class LifecycleTest : public TestSupport::EngineFixture {
protected:
    // Starts each test with an empty journal, so that the first comparison sees lines of that test
    // alone.
    void SetUp() override {
        EngineFixture::SetUp();
        TakeJournal();
        // Keep fixed steps out of the journal unless a test asks for them.
        Engine::Time::SetFixedDeltaTime(1000.0f);
    }
};

// One step of a scenario: act runs, then the journal written since the previous beat has to equal
// expected exactly. An empty expected therefore asserts that no callback ran at all.
struct Beat {
    std::string what;
    std::function<void()> act;
    Lines expected;
};

TEST_F(LifecycleTest, CallbacksFollowActivityChangesInOrder) {
    // Declared outside the table because the beats capture them by reference: a later beat works
    // on what an earlier one created. As Refs they also read absent after destruction, which the
    // deferred case relies on.
    Ref<SceneObject> a, parent, child, holder;
    Ref<Probe> probe;
    const std::vector<std::pair<std::string, std::vector<Beat>>> scenarios = {
        {"active object",
         {{"AddComponent creates and enables inside the call",
           [&] { a = MakeObjectWith<Probe>("A")->sceneObject(); },
           {"A.Awake", "A.OnEnable"}},
          {"first frame starts before the first update", [&] { Step(); }, {"A.Start", "A.Update", "A.LateUpdate"}},
          {"later frames only update", [&] { Step(); }, {"A.Update", "A.LateUpdate"}}}},
        {"inactive object",
         {{"creation waits while inactive",
           [&] {
               a = MakeObject("B");
               // Deactivated before the Probe is added, so AddComponent finds an inactive object
               // and Awake is held back; the Step shows that a frame does not deliver it either.
               a->SetActive(false);
               a->AddComponent<Probe>();
               Step();
           },
           {}},
          {"first activation creates and enables", [&] { a->SetActive(true); }, {"B.Awake", "B.OnEnable"}},
          {"then it starts in the next frame", [&] { Step(); }, {"B.Start", "B.Update", "B.LateUpdate"}}}},
        {"disabled behaviour",
         {{"awakens on activation but does not enable",
           [&] {
               a = MakeObject("C");
               a->SetActive(false);
               probe = a->AddComponent<Probe>();
               // Switched off while the object is still inactive, so the activation below meets a
               // disabled behaviour and runs Awake without OnEnable. The Step then shows that
               // Start is held back as well.
               probe->SetEnabled(false);
               a->SetActive(true);
               Step();
           },
           {"C.Awake"}},
          {"enabling delivers OnEnable once", [&] { probe->SetEnabled(true); probe->SetEnabled(true); }, {"C.OnEnable"}},
          {"and Start waits for the next frame", [&] { Step(); }, {"C.Start", "C.Update", "C.LateUpdate"}},
          {"disabling stops updates", [&] { probe->SetEnabled(false); Step(); }, {"C.OnDisable"}}}},
        {"ancestor deactivation",
         {{"setup",
           [&] {
               parent = MakeObjectWith<Probe>("P")->sceneObject();
               child = MakeObjectWith<Probe>("K", parent.Get())->sceneObject();
               // Silences Update and LateUpdate, so the remaining beats of this scenario can list
               // activity changes alone, even where they run a frame.
               for (auto* p : Object::FindObjectsOfType<Probe>()) p->logUpdates = false;
               // Gets Start out of the way in this beat; the later reactivation can then prove
               // that it does not come a second time.
               Step();
           },
           {"P.Awake", "P.OnEnable", "K.Awake", "K.OnEnable", "P.Start", "K.Start"}},
          {"deactivating the parent disables the subtree", [&] { parent->SetActive(false); }, {"P.OnDisable", "K.OnDisable"}},
          {"a second SetActive(false) changes nothing", [&] { parent->SetActive(false); Step(); }, {}},
          {"reactivating enables again without Awake or Start",
           [&] {
               parent->SetActive(true);
               Step();
           },
           {"P.OnEnable", "K.OnEnable"}},
          {"a child inactive by itself stays out",
           [&] {
               // The child goes out first and by its own flag, which gives the single K.OnDisable.
               // Switching the parent off and on afterwards concerns P alone, since K is already
               // disabled and its own flag keeps it so.
               child->SetActive(false);
               parent->SetActive(false);
               parent->SetActive(true);
           },
           {"K.OnDisable", "P.OnDisable", "P.OnEnable"}}}},
        {"deferred destruction",
         {{"Destroy runs no callback inside the call",
           [&] {
               a = MakeObjectWith<Probe>("D")->sceneObject();
               Step();
               // Drops the lines from creation and the first frame, so the empty expectation
               // speaks for the Destroy call alone.
               TakeJournal();
               Object::Destroy(a.Get());
           },
           {}},
          {"the object still updates this frame and dies at its end",
           [&] { Step(); },
           {"D.Update", "D.LateUpdate", "D.OnDisable", "D.OnDestroy"}},
          {"and is gone afterwards", [&] { EXPECT_FALSE(a); Step(); }, {}}}},
        {"immediate destruction of a hierarchy",
         {{"every OnDisable before any OnDestroy, parents first",
           [&] {
               parent = MakeObjectWith<Probe>("P2")->sceneObject();
               MakeObjectWith<Probe>("K2", parent.Get());
               // No Step has run, so neither probe has had its Start; OnDisable and OnDestroy are
               // delivered all the same, because both were awakened and enabled.
               TakeJournal();
               Object::DestroyImmediate(parent.Get());
           },
           {"P2.OnDisable", "K2.OnDisable", "P2.OnDestroy", "K2.OnDestroy"}}}},
        {"never active object",
         {{"destroying it runs no callback at all",
           [&] {
               a = MakeObject("E");
               a->SetActive(false);
               a->AddComponent<Probe>();
               // Awake never ran on this object, so there is nothing for OnDisable or OnDestroy to
               // answer.
               Object::DestroyImmediate(a.Get());
           },
           {}}}},
        {"single component",
         {{"destroying one component leaves the others alone",
           [&] {
               a = MakeObject("F");
               // Two probes on one object would otherwise both write under its name, so each gets
               // a label of its own.
               a->AddComponent<Probe>("F1");
               probe = a->AddComponent<Probe>("F2");
               TakeJournal();
               Object::DestroyImmediate(probe.Get());
           },
           {"F2.OnDisable", "F2.OnDestroy"}}}},
        {"instantiate",
         {{"a copy landing active is created and enabled inside the call",
           [&] {
               SceneObject* original = MakeTemplate("T");
               // The template sits under an inactive holder, so adding the Probe writes nothing
               // and the expected lines come from the copy.
               original->AddComponent<Probe>();
               Object::Instantiate(*original);
           },
           {"T (Clone).Awake", "T (Clone).OnEnable"}}}},
    };
    for (const auto& [scenario, beats] : scenarios) {
        for (const Beat& beat : beats) {
            SCOPED_TRACE(scenario + ": " + beat.what);
            beat.act();
            EXPECT_EQ(TakeJournal(), beat.expected);
        }
        // Clears the scenario's objects before the next one, whose frames would otherwise carry
        // their updates too. The long fixed step is then set again, and the journal is emptied of
        // anything written meanwhile.
        Engine::ResetForTests();
        Engine::Time::SetFixedDeltaTime(1000.0f);
        TakeJournal();
    }
}

TEST_F(LifecycleTest, SceneLoadsActivateTheWholeSceneAfterItsBuilder) {
    // The builder is only stored here and runs when LoadScene names the scene. It adds active
    // objects with enabled probes, which outside a builder would awaken inside AddComponent.
    Engine::SceneRegistry::Register("Scenes/First", [](Engine::Scene&) {
        SceneObject* root = SceneObject::Create("X");
        root->AddComponent<Probe>()->logUpdates = false;
        // Nothing may run while the scene is still being built.
        EXPECT_TRUE(TakeJournal().empty());
        SceneObject::Create("Y", root->transform())->AddComponent<Probe>()->logUpdates = false;
    });
    Engine::SceneRegistry::Register("Scenes/Second", [](Engine::Scene&) {
        SceneObject::Create("Z")->AddComponent<Probe>()->logUpdates = false;
    });
    // Once the builder returns, activation goes through the finished hierarchy, parent before
    // child, with Awake and OnEnable together for each object. Start is left to the next frame.
    Engine::SceneManager::LoadScene("Scenes/First");
    EXPECT_EQ(TakeJournal(), (Lines{"X.Awake", "X.OnEnable", "Y.Awake", "Y.OnEnable"}));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"X.Start", "Y.Start"}));
    // The old scene is taken down completely, with both OnDisable calls before the first
    // OnDestroy, before anything in the new scene awakens.
    Engine::SceneManager::LoadScene("Scenes/Second");
    EXPECT_EQ(TakeJournal(), (Lines{"X.OnDisable", "Y.OnDisable", "X.OnDestroy", "Y.OnDestroy", "Z.Awake", "Z.OnEnable"}));
}

// Behaves exactly like Probe; a separate type is needed because execution order is set per type.
class EarlyProbe : public Probe {
public:
    using Probe::Probe;
};
class LateProbe : public Probe {
public:
    using Probe::Probe;
};

TEST_F(LifecycleTest, PhasesFollowPrioritiesThenHierarchyOrder) {
    // Lower values run earlier. Plain Probe has no value set here and falls between -100 and 50.
    Engine::ExecutionOrder::Set<EarlyProbe>(-100);
    Engine::ExecutionOrder::Set<LateProbe>(50);
    SceneObject* first = MakeObject("first");
    first->AddComponent<LateProbe>("late1");
    first->AddComponent<Probe>("plain1");
    SceneObject* second = MakeObject("second");
    // Created after second but placed under first, so hierarchy order puts plain-nested ahead of
    // plain2, whereas the order in which the objects were made would put it behind.
    SceneObject* nested = MakeObject("nested", first);
    nested->AddComponent<Probe>("plain-nested");
    second->AddComponent<EarlyProbe>("early2");
    second->AddComponent<Probe>("plain2");
    // Uses up the frame that delivers Start, so the next one holds nothing but updates.
    Step();
    TakeJournal();

    Step();
    const Lines updates = {"early2.Update", "plain1.Update", "plain-nested.Update", "plain2.Update", "late1.Update"};
    Lines lates;
    // LateUpdate is a second full pass in the same order, so its lines are derived from the first:
    // "early2.Update" is cut at the dot and becomes "early2.LateUpdate". All five updates come
    // before the first of these.
    for (const auto& line : updates) lates.push_back(line.substr(0, line.find('.')) + ".LateUpdate");
    Lines expected = updates;
    expected.insert(expected.end(), lates.begin(), lates.end());
    EXPECT_EQ(TakeJournal(), expected);

    // Disabling a subtree obeys priorities as well: late1 was added first and sits on the topmost
    // object, yet comes last because of its 50.
    first->SetActive(false);
    EXPECT_EQ(TakeJournal(), (Lines{"plain1.OnDisable", "plain-nested.OnDisable", "late1.OnDisable"}));
}

// Runs a piece of work from inside its Update, once: changes made while the phase walks its list.
class InFrameWork : public Probe {
public:
    using Probe::Probe;
    std::function<void()> work;

protected:
    void Update() override {
        Probe::Update();
        // The callable is moved to a local before it runs, so it stays alive whatever the work
        // does to the member. A moved-from std::function has an unspecified state, hence the
        // explicit nullptr, which makes sure the work does not run again next frame.
        if (auto w = std::move(work)) {
            work = nullptr;
            w();
        }
    }
};

// The Update order the rules give, worked out from the hierarchy itself: every probe of the
// active scene in depth-first order (an object's components before its children), then stably
// by execution order.
Lines UpdatesTheRulesGive() {
    std::vector<std::pair<int, std::string>> found;
    // A std::function rather than auto, because the lambda has to call itself by name.
    std::function<void(SceneObject*)> visit = [&](SceneObject* object) {
        for (Probe* probe : object->GetComponents<Probe>()) {
            found.emplace_back(Engine::ExecutionOrder::Of(*probe), probe->label_ + ".Update");
        }
        for (int i = 0; i < object->transform()->childCount(); ++i) visit(object->transform()->GetChild(i)->sceneObject());
    };
    for (SceneObject* root : Engine::SceneManager::GetActiveScene()->GetRootObjects()) visit(root);
    // Compares priorities alone, leaving ties in walk order. For (50, p9), (-100, p2), (50, p10)
    // the result is p2, p9, p10; comparing whole pairs would put "p10" before "p9" as text.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Lines lines;
    for (const auto& entry : found) lines.push_back(entry.second);
    return lines;
}

Lines OnlyUpdates(const Lines& journal) {
    Lines updates;
    for (const auto& line : journal) {
        // ".Update" is 7 characters long, and the dot matters: "p3.LateUpdate" ends in "eUpdate"
        // and is left out. The size check comes first because size() - 7 would wrap around on a
        // shorter line and make compare throw.
        if (line.size() > 7 && line.compare(line.size() - 7, 7, ".Update") == 0) updates.push_back(line);
    }
    return updates;
}

// Objects come, go, move among parents and siblings, gain and lose behaviours, are cloned, also
// from inside an Update; the phase lists, kept up to date change by change, must always give the
// order a walk of the whole hierarchy gives.
TEST_F(LifecycleTest, PhaseOrderFollowsEveryChangeOfTheHierarchy) {
    Engine::ExecutionOrder::Set<EarlyProbe>(-100);
    Engine::ExecutionOrder::Set<LateProbe>(50);
    // A fixed seed replays the same sequence of changes on each run with the same standard
    // library, so a failing round can be reached again.
    std::mt19937 random(20261228);
    int labels = 0;
    // Numbers labels upwards without reuse, so a line in the journal names exactly one behaviour.
    const auto label = [&] { return "p" + std::to_string(labels++); };
    std::vector<Ref<SceneObject>> objects;
    const auto pick = [&]() -> SceneObject* {
        // Destroying an object takes its children with it, so several entries may have gone absent
        // since the last pick. They are dropped before the draw, and an empty list returns null,
        // as size() - 1 would wrap around; callers have to check for it.
        std::erase_if(objects, [](const Ref<SceneObject>& o) { return !o; });
        if (objects.empty()) return nullptr;
        return objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(random)].Get();
    };
    const auto addProbe = [&](SceneObject& object) {
        switch (std::uniform_int_distribution<int>(0, 2)(random)) {
            case 0: object.AddComponent<EarlyProbe>(label()); break;
            case 1: object.AddComponent<LateProbe>(label()); break;
            default: object.AddComponent<Probe>(label()); break;
        }
    };
    // Walks up from the object and counts the object itself as within, so a == b is also kept from
    // becoming a move.
    const auto isWithin = [](SceneObject* object, SceneObject* root) {
        for (Engine::Transform* t = object->transform(); t; t = t->parent()) {
            if (t->sceneObject() == root) return true;
        }
        return false;
    };
    const auto change = [&](int kind) {
        // Two independent draws: a and b may be the same object, relatives in either direction, or
        // both null.
        SceneObject* a = pick();
        SceneObject* b = pick();
        switch (kind) {
            case 0: {  // a new object, under another or at the root
                // One draw in three makes a root object; the others go under b, or also to the
                // root when b is null.
                SceneObject* object = MakeObject("o", random() % 3 == 0 ? nullptr : b);
                addProbe(*object);
                objects.emplace_back(object);
                break;
            }
            case 1:  // moved under another object, or to the root
                // Skips a target inside the moved object's own subtree, which SetParent would
                // refuse as a cycle.
                if (a && b && !isWithin(b, a)) a->transform()->SetParent(random() % 4 == 0 ? nullptr : b->transform());
                break;
            case 2:
                if (a) a->transform()->SetSiblingIndex(static_cast<int>(random() % 4));
                break;
            case 3:
                if (a) addProbe(*a);
                break;
            case 4:
                if (a) {
                    const auto probes = a->GetComponents<Probe>();
                    // Takes effect at once, so when the change runs from inside an Update the
                    // behaviour leaves while the phase is walking its list.
                    if (!probes.empty()) Object::DestroyImmediate(probes[random() % probes.size()]);
                }
                break;
            case 5:
                // Keeps the scene from running empty. The limit is loose, since one Destroy can
                // take a whole subtree along.
                if (a && objects.size() > 6) Object::Destroy(a);
                break;
            case 6:
                // The cap limits growth, though one copy can add several objects and pass 40.
                // Since b may lie inside a, a copy can also land within the very hierarchy it was
                // made from.
                if (a && objects.size() < 40) {
                    SceneObject* copy = Object::Instantiate(*a, b ? b->transform() : nullptr);
                    // Copies come with the labels of their originals, and equal lines could not be
                    // told apart in the comparison. The walk also adds each copied object to the
                    // pool for later changes.
                    std::function<void(SceneObject*)> relabel = [&](SceneObject* o) {
                        for (Probe* probe : o->GetComponents<Probe>()) probe->label_ = label();
                        objects.emplace_back(o);
                        for (int i = 0; i < o->transform()->childCount(); ++i) relabel(o->transform()->GetChild(i)->sceneObject());
                    };
                    relabel(copy);
                }
                break;
        }
    };
    for (int i = 0; i < 8; ++i) change(0);
    // Kept out of objects, so no random change moves, empties or destroys the one behaviour that
    // carries the in-frame work. It is a Probe itself and takes part in the comparison.
    InFrameWork* inFrame = MakeObjectWith<InFrameWork>("in-frame");
    inFrame->label_ = "in-frame";

    for (int round = 0; round < 300; ++round) {
        const int kind = std::uniform_int_distribution<int>(0, 6)(random);
        // Rounds 0, 3, 6 and so on make the change from inside an Update, the others between
        // frames.
        if (round % 3 == 0) {
            inFrame->work = [&, kind] { change(kind); };
            Step();
        } else {
            change(kind);
        }
        Step();  // behaviours that came start here
        TakeJournal();
        Step();
        // Compared after a settled second frame: by then new behaviours have started and destroyed
        // objects have left. Nothing changes between that frame and the walk, so both see the same
        // hierarchy.
        ASSERT_EQ(OnlyUpdates(TakeJournal()), UpdatesTheRulesGive()) << "after change " << round << " of kind " << kind;
    }
}

class Thrower : public Probe {
public:
    using Probe::Probe;
    std::string failIn;

protected:
    // Notes the callback before throwing, so the journal shows that it was reached even when it is
    // the one that fails.
    void Fail(const char* callback) {
        Note(callback);
        if (failIn == callback) throw std::runtime_error(std::string("boom in ") + callback);
    }
    void Awake() override { Fail("Awake"); }
    void OnEnable() override { Fail("OnEnable"); }
    void Start() override { Fail("Start"); }
    void Update() override { Fail("Update"); }
    void LateUpdate() override { Fail("LateUpdate"); }
};

TEST_F(LifecycleTest, AnExceptionEndsOnlyTheCallbackThatThrewAndIsLoggedWithTheObject) {
    for (const char* callback : {"Awake", "OnEnable", "Start", "Update", "LateUpdate"}) {
        SCOPED_TRACE(callback);
        Logs().Clear();
        SceneObject* bad = MakeObject("Bad");
        // Inactive until failIn is set; on an active object Awake and OnEnable would run inside
        // AddComponent, before the test could choose the callback that fails.
        bad->SetActive(false);
        auto* thrower = bad->AddComponent<Thrower>();
        thrower->failIn = callback;
        bad->SetActive(true);
        auto* good = MakeObjectWith<Probe>("Good");
        good->logUpdates = true;
        TakeJournal();
        Step();
        Step();
        // The thrower still goes through every later callback, and so does its neighbour.
        Lines journal = TakeJournal();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "Good.Update"), 2);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "Bad.LateUpdate"), 2);
        // Update and LateUpdate run in both frames and fail twice; Awake, OnEnable and Start run
        // once and log one error. As an ASSERT it also stops the test before front() could be
        // called on an empty log.
        ASSERT_EQ(Logs().Count(Engine::LogLevel::Error), std::string(callback) == "Update" || std::string(callback) == "LateUpdate" ? 2u : 1u);
        const Engine::LogEntry entry = Logs().Entries().front();
        EXPECT_EQ(entry.message, std::string(callback) + ": boom in " + callback);
        EXPECT_EQ(entry.context, "Bad (CoreTests.Thrower)");
        // Removes Bad and Good, which would otherwise write into the counts of the next callback.
        Engine::ResetForTests();
    }
}

class SelfDestroyer : public Engine::Behaviour {
public:
    bool touched = false;

protected:
    // OnDestroy runs inside the DestroyImmediate call, so its line comes before AfterDestroy.
    // OnEnable, which normally follows Awake, must not come at all.
    void Awake() override {
        DestroyImmediate(sceneObject());
        // Still inside the callback of a destroyed object: its memory must stay valid.
        touched = true;
        Journal().push_back("SelfDestroyer.AfterDestroy");
    }
    void OnEnable() override { Journal().push_back("SelfDestroyer.OnEnable"); }
    void OnDestroy() override { Journal().push_back("SelfDestroyer.OnDestroy"); }
};

TEST_F(LifecycleTest, DestroyImmediateFromInsideAwakeEndsTheObjectSafely) {
    SceneObject* object = MakeObject("Doomed");
    Ref<SceneObject> ref(object);
    // The component is already gone when AddComponent is about to return, hence null. From here on
    // the test asks the Ref and leaves the raw object pointer alone.
    EXPECT_EQ(object->AddComponent<SelfDestroyer>(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(TakeJournal(), (Lines{"SelfDestroyer.OnDestroy", "SelfDestroyer.AfterDestroy"}));
    Step();
    EXPECT_TRUE(TakeJournal().empty());
}

class Spawner : public Engine::Behaviour {
protected:
    void Update() override {
        // Without the flag each frame would create another "New", and the second frame would show
        // a further Awake and OnEnable.
        if (spawned_) return;
        spawned_ = true;
        SceneObject::Create("New")->AddComponent<Probe>();
    }

private:
    bool spawned_ = false;
};

TEST_F(LifecycleTest, BehavioursCreatedDuringAFrameJoinTheUpdatesInTheNextFrame) {
    MakeObjectWith<Spawner>("Spawner");
    // The new Probe awakens within the Spawner's Update but gets neither Update nor LateUpdate in
    // this frame; its Start opens the next one.
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"New.Awake", "New.OnEnable"}));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"New.Start", "New.Update", "New.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedUpdatesFollowGameTimeBeforeTheUpdate) {
    Engine::Time::SetFixedDeltaTime(0.02f);
    auto* probe = MakeObjectWith<Probe>("Q");
    TakeJournal();
    // 0.05 s of game time: two fixed steps, then 0.01 s carried over to the next frame.
    Step(0.05);
    EXPECT_EQ(TakeJournal(), (Lines{"Q.Start", "Q.FixedUpdate", "Q.FixedUpdate", "Q.Update", "Q.LateUpdate"}));
    // The 0.01 s carried over and the 0.01 s of this frame make up 0.02 s, exactly one fixed step.
    Step(0.01);
    EXPECT_EQ(TakeJournal(), (Lines{"Q.FixedUpdate", "Q.Update", "Q.LateUpdate"}));
    // At time scale 0 the frame adds no game time, so fixed steps stop while Update and LateUpdate
    // go on.
    Engine::Time::SetTimeScale(0.0f);
    Step(0.05);
    EXPECT_EQ(TakeJournal(), (Lines{"Q.Update", "Q.LateUpdate"}));
    probe->logUpdates = false;
}

// Behaviour classes that declare their frame callbacks in every way a class can.
class OnlyUpdate : public Engine::Behaviour {
public:
    void Update() override { Journal().push_back(name() + ".Update"); }
};
class PrivateFixed : public Engine::Behaviour {
private:
    void FixedUpdate() override { Journal().push_back(name() + ".FixedUpdate"); }
};
class InheritsLate : public Engine::Behaviour {
protected:
    void LateUpdate() override { Journal().push_back(name() + ".LateUpdate"); }
};
// Declares no callback itself; the inherited override must still count.
class FromInheritsLate : public InheritsLate {};
class FinalAll final : public Probe {};
// With two functions named Update, the plain name no longer identifies one of them, so a check by
// member address alone cannot settle it.
class OverloadedUpdate : public Engine::Behaviour {
protected:
    void Update() override { Journal().push_back(name() + ".Update"); }
    void Update(int) {}
};

TEST_F(LifecycleTest, EachFramePhaseReachesEveryBehaviourThatOverridesItsCallback) {
    using namespace Engine::Detail;
    // Phases a class does not override are left out; whatever cannot be told counts as overridden.
    EXPECT_EQ(PhasesOf<OnlyUpdate>(), kUpdatePhase);
    EXPECT_EQ(PhasesOf<InheritsLate>(), kLateUpdatePhase);
    EXPECT_EQ(PhasesOf<FromInheritsLate>(), kLateUpdatePhase);
    // Tests one bit instead of the whole value: a private override cannot be examined from
    // outside, and such a class may report further phases.
    EXPECT_EQ(PhasesOf<PrivateFixed>() & kFixedUpdatePhase, kFixedUpdatePhase);
    EXPECT_EQ(PhasesOf<FinalAll>(), kAllFramePhases);
    EXPECT_EQ(PhasesOf<OverloadedUpdate>() & kUpdatePhase, kUpdatePhase);

    Engine::Time::SetFixedDeltaTime(0.02f);
    MakeObjectWith<OnlyUpdate>("U");
    MakeObjectWith<PrivateFixed>("F");
    MakeObjectWith<FromInheritsLate>("L");
    MakeObjectWith<FinalAll>("A")->logUpdates = true;
    MakeObjectWith<OverloadedUpdate>("O");
    // A copy keeps what its class takes part in.
    SceneObject* holder = MakeTemplate("Templates");
    auto* original = holder->AddComponent<OnlyUpdate>();
    // Renamed before the first frame, so its line reads "Copy.Update". The original stays silent
    // under its inactive holder.
    Object::Instantiate(*original)->sceneObject()->SetName("Copy");
    // Delivers each Start without letting game time pass. The following 0.02 s then contains
    // exactly one fixed step.
    Step(0.0);
    TakeJournal();
    Step(0.02);
    EXPECT_EQ(TakeJournal(), (Lines{"F.FixedUpdate", "A.FixedUpdate", "U.Update", "A.Update", "O.Update",
                                    "Copy.Update", "L.LateUpdate", "A.LateUpdate"}));
}

// Runs what it is given in its Update.
class Actor : public Engine::Behaviour {
public:
    std::function<void()> act;

protected:
    // Writes its line before acting, so the journal shows the point in the walk at which the
    // switches were made.
    void Update() override {
        Journal().push_back(name() + ".Update");
        if (act) act();
    }
};

// A walk skips the behaviours it would not call; what an earlier callback switches on, off or
// destroys is seen by the rest of the same walk, and by every later frame.
TEST_F(LifecycleTest, WhatAnUpdateSwitchesIsSeenByTheRestOfTheSameWalk) {
    // The objects are walked in the order they are made: A before the actor T, and C, D and E
    // after it. That decides which switches the same walk can still notice.
    auto* passed = MakeObjectWith<OnlyUpdate>("A");
    auto* actor = MakeObjectWith<Actor>("T");
    auto* off = MakeObjectWith<OnlyUpdate>("C");
    auto* on = MakeObjectWith<OnlyUpdate>("D");
    auto* doomed = MakeObjectWith<OnlyUpdate>("E");
    // Also gives D its Start, so that when it is switched on during a walk it can join at once,
    // unlike a newly created behaviour.
    Step();
    TakeJournal();
    on->SetEnabled(false);
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"A.Update", "T.Update", "C.Update", "E.Update"}));

    actor->act = [&] {
        passed->SetEnabled(false);  // already called in this walk; left out from the next frame
        off->SetEnabled(false);
        on->SetEnabled(true);
        Object::DestroyImmediate(doomed->sceneObject());
        actor->act = nullptr;
    };
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"A.Update", "T.Update", "D.Update"}));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"T.Update", "D.Update"}));
    off->sceneObject()->SetActive(false);
    off->SetEnabled(true);
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"T.Update", "D.Update"})) << "enabled on an inactive object";
    // C returns to its place between T and D, not to the end of the list, as the order follows the
    // hierarchy and not the time of enabling.
    off->sceneObject()->SetActive(true);
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"T.Update", "C.Update", "D.Update"}));
}

}  // namespace
}  // namespace CoreTests
