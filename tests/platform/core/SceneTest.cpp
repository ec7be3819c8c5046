/*
 * Checks how scenes are loaded, unloaded and activated, both at once and asynchronously. SetUp
 * registers builders that each create one probe object, and the probes and the scene manager's
 * events write to a shared journal. The tests compare that journal with an exact sequence, which
 * fixes the order of destruction, activation and notification. Asynchronous loads move on only
 * when a test steps a frame, so the number of steps before a check matters. Further tests cover
 * objects kept across loads, failing builders and the scene that receives new objects.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/SceneRegistry.h"
#include "platform/time/Time.h"
#include "tests/platform/core/Probe.h"
#include "tests/support/EngineFixture.h"

namespace CoreTests {
namespace {

using Engine::AsyncOperation;
using Engine::LoadSceneMode;
using Engine::Object;
using Engine::Ref;
using Engine::Scene;
using Engine::SceneManager;
using Engine::SceneObject;
using Lines = std::vector<std::string>;

class SceneTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Drops whatever is left in the journal, so that a test starts from an empty one.
        TakeJournal();
        for (const char* name : {"Scenes/Launcher", "Scenes/GameScene", "Scenes/Extra"}) {
            // Skips the seven characters of "Scenes/", so "Scenes/Extra" gives an object named
            // "Extra". Scene lines and object lines in the journal can then be told apart.
            std::string label = std::string(name).substr(7);
            // The label is captured by value because the builder runs later, when the loop
            // variable is gone.
            Engine::SceneRegistry::Register(name, [label](Scene&) {
                auto* probe = SceneObject::Create(label)->AddComponent<Probe>();
                probe->logUpdates = false;
            });
        }
        SceneManager::sceneLoaded().Add(this, "loaded", [](Scene* s, LoadSceneMode) {
            Journal().push_back("loaded " + s->name());
        });
        SceneManager::sceneUnloaded().Add(this, "unloaded", [](Scene* s) { Journal().push_back("unloaded " + s->name()); });
        // Either scene can be null: there is no previous one when the first scene becomes active
        // or when the old one has already been unloaded. Such a side is written as "none".
        SceneManager::activeSceneChanged().Add(this, "active", [](Scene* from, Scene* to) {
            Journal().push_back("active " + (from ? from->name() : std::string("none")) + " -> " + (to ? to->name() : "none"));
        });
    }

    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) names.push_back(SceneManager::GetSceneAt(i)->name());
        return names;
    }
};

TEST_F(SceneTest, SingleLoadsReplaceScenesButKeepKeptObjects) {
    SceneManager::LoadScene("Scenes/Launcher");
    auto* keeper = Object::FindObjectOfType<Probe>();
    // Given the component, this keeps the object that carries it. The Launcher object leaves its
    // scene and has to survive the single load below.
    Object::DontDestroyOnLoad(keeper);
    SceneManager::LoadScene("Scenes/Extra", LoadSceneMode::Additive);
    EXPECT_EQ(LoadedNames(), (Lines{"Scenes/Launcher", "Scenes/Extra"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Scenes/Launcher");
    TakeJournal();

    SceneManager::LoadScene("Scenes/GameScene");
    // No Launcher.OnDestroy comes before "unloaded Scenes/Launcher", since its object was moved
    // out. Extra's probe is destroyed before its scene is reported as unloaded. The old scenes are
    // gone by the time the new one becomes active, hence "none", and "loaded" follows Awake and
    // OnEnable.
    EXPECT_EQ(TakeJournal(), (Lines{"unloaded Scenes/Launcher", "Extra.OnDisable", "Extra.OnDestroy", "unloaded Scenes/Extra",
                                    "active none -> Scenes/GameScene", "GameScene.Awake", "GameScene.OnEnable",
                                    "loaded Scenes/GameScene"}));
    EXPECT_EQ(LoadedNames(), (Lines{"Scenes/GameScene"}));
    ASSERT_NE(SceneManager::KeptScene(), nullptr);
    EXPECT_EQ(SceneManager::KeptScene()->rootCount(), 1);
    // Kept objects are found after the loaded scenes.
    std::vector<std::string> found;
    for (auto* probe : Object::FindObjectsOfType<Probe>()) found.push_back(probe->name());
    EXPECT_EQ(found, (Lines{"GameScene", "Launcher"}));

    EXPECT_TRUE(SceneManager::UnloadScene("Scenes/GameScene"));
    EXPECT_EQ(SceneManager::GetActiveScene(), nullptr);
    EXPECT_FALSE(SceneManager::UnloadScene("Scenes/GameScene"));
    EXPECT_NE(Object::FindObjectOfType<Probe>(), nullptr) << "the kept object survives an unload too";
}

TEST_F(SceneTest, OnlyRootObjectsCanBeKept) {
    SceneObject* root = MakeObject("Root");
    SceneObject* child = MakeObject("Child", root);
    // A child is refused with a warning, and no scene for kept objects comes into being.
    Object::DontDestroyOnLoad(child);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Warning, "only root objects"));
    EXPECT_EQ(SceneManager::KeptScene(), nullptr);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::LoadScene("Scenes/Launcher");
    Object::DontDestroyOnLoad(Object::FindObjectOfType<Probe>());
    // Lets the kept probe get through its first frame now, so that its Start cannot fall into the
    // frames that are expected to leave the journal empty.
    Step();
    AsyncOperation op = SceneManager::LoadSceneAsync("Scenes/GameScene");
    op.SetAllowSceneActivation(false);
    int completions = 0;
    op.completed().Add(this, "done", [&](AsyncOperation done) {
        EXPECT_TRUE(done.isDone());
        ++completions;
    });
    EXPECT_FLOAT_EQ(op.progress(), 0.0f);
    TakeJournal();

    // However many frames pass, a held load stays at 0.9, its scene cannot be found by name and
    // the old scene is not unloaded.
    RunFrames(5);
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Scenes/GameScene"), nullptr);
    EXPECT_TRUE(TakeJournal().empty());

    op.SetAllowSceneActivation(true);
    EXPECT_FALSE(op.isDone()) << "activation waits for the next frame";
    Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    // One frame does the whole exchange, including the Start of the new objects. The completion
    // handler has run once by then, and the two further frames do not call it again.
    EXPECT_EQ(TakeJournal(), (Lines{"unloaded Scenes/Launcher", "active none -> Scenes/GameScene", "GameScene.Awake",
                                    "GameScene.OnEnable", "loaded Scenes/GameScene", "GameScene.Start"}));
    RunFrames(2);
    EXPECT_EQ(completions, 1);
}

// The second load is not held itself, yet it waits at 0.9 behind the first. Releasing the first
// lets both finish in a single frame, in the order of their requests.
TEST_F(SceneTest, AsyncLoadsWithoutHoldCompleteTheFrameAfterTheRequestInRequestOrder) {
    AsyncOperation first = SceneManager::LoadSceneAsync("Scenes/Launcher", LoadSceneMode::Additive);
    first.SetAllowSceneActivation(false);
    AsyncOperation second = SceneManager::LoadSceneAsync("Scenes/Extra", LoadSceneMode::Additive);
    Step();
    EXPECT_FLOAT_EQ(second.progress(), 0.9f);
    EXPECT_FALSE(second.isDone()) << "a held operation holds back the ones requested after it";
    first.SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(first.isDone());
    EXPECT_TRUE(second.isDone());
    EXPECT_EQ(LoadedNames(), (Lines{"Scenes/Launcher", "Scenes/Extra"}));
}

// The operation is taken by value, so the suspended coroutine has its own copy. The pointer must
// stay valid until the routine resumes, which holds here because the test steps the frame while
// its local variable is alive.
Engine::Routine AwaitLoad(AsyncOperation op, std::int64_t* resumedAt) {
    co_await op;
    *resumedAt = Engine::Time::frameCount();
}

class Loader : public Engine::Behaviour {};

TEST_F(SceneTest, ARoutineCanWaitForALoad) {
    auto* loader = MakeObjectWith<Loader>("Loader");
    // The load replaces the current scenes, so the object that runs the routine must be kept or it
    // would be destroyed together with its coroutine.
    Object::DontDestroyOnLoad(loader);
    AsyncOperation op = SceneManager::LoadSceneAsync("Scenes/GameScene");
    std::int64_t resumedAt = -1;
    loader->StartCoroutine(AwaitLoad(op, &resumedAt));
    Step();
    EXPECT_TRUE(op.isDone());
    // The routine continues in the same frame in which the load completes, not one frame later.
    EXPECT_EQ(resumedAt, 1);
}

TEST_F(SceneTest, UnknownScenesAndFailingBuildersAreReported) {
    EXPECT_EQ(SceneManager::LoadScene("Scenes/Missing"), nullptr);
    // An unknown scene gives an operation that is invalid but counts as done, so code that polls
    // isDone() does not wait forever. This call and the one above log one error each.
    AsyncOperation op = SceneManager::LoadSceneAsync("Scenes/Missing");
    EXPECT_FALSE(op.isValid());
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 2u);

    // Throws after an object has been created, so the load must discard a half-built scene. The
    // probe's empty journal shows that Awake is not called while the builder is still running.
    Engine::SceneRegistry::Register("Scenes/Broken", [](Scene&) {
        SceneObject::Create("Half")->AddComponent<Probe>();
        throw std::runtime_error("bad content");
    });
    EXPECT_EQ(SceneManager::LoadScene("Scenes/Broken", LoadSceneMode::Additive), nullptr);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "bad content"));
    EXPECT_EQ(Object::FindObjectOfType<Probe>(true), nullptr);
    EXPECT_TRUE(TakeJournal().empty()) << "nothing of a failed scene ever ran";
}

TEST_F(SceneTest, NewObjectsLandInTheSceneBeingActivated) {
    struct Maker : Engine::Behaviour {
        void Awake() override { SceneObject::Create("made in Awake"); }
    };
    Engine::SceneRegistry::Register("Scenes/Maker", [](Scene&) { SceneObject::Create("m")->AddComponent<Maker>(); });
    MakeScene("Other");
    Scene* scene = SceneManager::LoadScene("Scenes/Maker", LoadSceneMode::Additive);
    ASSERT_NE(scene, nullptr);
    // The two roots are the builder's "m" and the object made in Awake. "Other" stays the active
    // scene throughout, so during activation new objects go to the scene being loaded and not to
    // the active one.
    ASSERT_EQ(scene->rootCount(), 2);
    EXPECT_EQ(scene->GetRootObjects()[1]->name(), "made in Awake");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Other");
}

}  // namespace
}  // namespace CoreTests
