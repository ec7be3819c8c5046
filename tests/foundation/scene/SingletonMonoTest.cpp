/*
 * Tests how a scene component becomes the single current instance of its type. Adoption happens
 * either in the component's own creation callback or when Current is read and finds one that has
 * not awoken yet. Controller counts how often it is announced, which lets the tests tell one
 * adoption from two. Duplicates produce an error but stay alive, and a scene change must release
 * the old instance before a new one can take over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/scene/SingletonMono.h"
#include "platform/core/SceneRegistry.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::LogLevel;
using Engine::SceneObject;

class Controller : public Tolvane::SingletonMono<Controller> {
public:
    int announced = 0;
    bool awoke = false;
    int currentSeenInHook = 0;

protected:
    void OnNewSingletonInstance() override {
        ++announced;
        // Counts only when this object is already the current instance, proving that it is stored
        // before the hook runs.
        if (Current() == this) ++currentSeenInHook;
    }
    // Overrides the creation callback and runs the base one first.
    void Awake() override {
        // The base call does the adoption or reports a duplicate. It returns normally in both
        // cases, so awoke is set on a rejected instance too.
        SingletonMono::Awake();
        awoke = true;
    }
};

class SingletonMonoTest : public TestSupport::EngineFixture {};

TEST_F(SingletonMonoTest, NoInstanceGivesNoneSilently) {
    MakeScene();
    MakeObject("Empty");
    EXPECT_EQ(Controller::Current(), nullptr);
    EXPECT_TRUE(Logs().Entries().empty());
}

TEST_F(SingletonMonoTest, ASecondInstanceIsReportedAndLeftAlone) {
    MakeScene();
    auto* first = MakeObjectWith<Controller>("First");
    auto* second = MakeObjectWith<Controller>("Second");
    auto errors = Logs().Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Multiple SingletonMono of Second (Controller)");
    EXPECT_EQ(Controller::Current(), first);
    EXPECT_EQ(first->announced, 1);
    EXPECT_EQ(first->currentSeenInHook, 1);
    EXPECT_EQ(second->announced, 0);
    EXPECT_TRUE(second->awoke);
    EXPECT_TRUE(second->IsAlive());
    // Advancing the engine must neither remove the duplicate nor report it again.
    Step();
    EXPECT_EQ(Controller::Current(), first);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1u);
}

TEST_F(SingletonMonoTest, ReadingCurrentAdoptsAnInactiveInstanceOnceOnly) {
    MakeScene();
    SceneObject* holder = MakeObject("Holder");
    holder->SetActive(false);
    // Placed under an inactive parent, so its creation callback is held back until the parent is
    // switched on.
    auto* controller = MakeObjectWith<Controller>("Controller", holder);
    EXPECT_FALSE(controller->awoke);

    EXPECT_EQ(Controller::Current(), controller);
    // Reading Current has already announced it, so the later creation callback must leave the
    // count at 1.
    EXPECT_EQ(controller->announced, 1);
    holder->SetActive(true);  // its own creation callback now runs
    EXPECT_TRUE(controller->awoke);
    EXPECT_EQ(controller->announced, 1);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(SingletonMonoTest, ActiveInstancesAreFoundBeforeInactiveOnesAndKeptOnesOnlyWhenActive) {
    MakeScene();
    SceneObject* hidden = MakeObject("Hidden");
    hidden->SetActive(false);
    auto* inactive = hidden->AddComponent<Controller>();
    SceneObject* kept = MakeObject("Kept");
    // Marks the object to survive scene loads. While inactive, such an object is skipped by FindT,
    // even though an inactive object in the scene is found.
    Engine::Object::DontDestroyOnLoad(kept);
    kept->SetActive(false);
    auto* keptController = kept->AddComponent<Controller>();

    EXPECT_EQ(Controller::FindT(), inactive);  // the kept one is inactive: not seen
    kept->SetActive(true);                     // adopts itself in its creation callback
    EXPECT_EQ(Controller::Current(), keptController);
    EXPECT_EQ(Controller::FindT(), keptController);
}

TEST_F(SingletonMonoTest, ANewSceneInstanceIsAdoptedAfterTheOldOneIsGone) {
    // Both scene builders append to this vector by reference, so it must outlive the loads.
    std::vector<Controller*> built;
    Engine::SceneRegistry::Register("Scenes/One", [&](Engine::Scene&) {
        built.push_back(SceneObject::Create("Controller")->AddComponent<Controller>());
    });
    Engine::SceneRegistry::Register("Scenes/Two", [&](Engine::Scene&) {
        SceneObject::Create("Other");
        built.push_back(SceneObject::Create("Controller")->AddComponent<Controller>());
    });
    Engine::SceneManager::LoadScene("Scenes/One");
    ASSERT_EQ(built.size(), 1u);
    // A Ref tests false once its object is destroyed, which the raw pointer in built cannot show.
    Engine::Ref<Controller> old(built[0]);
    EXPECT_EQ(Controller::Current(), built[0]);

    Engine::SceneManager::LoadScene("Scenes/Two");
    ASSERT_EQ(built.size(), 2u);
    EXPECT_FALSE(old);
    EXPECT_EQ(Controller::Current(), built[1]);
    EXPECT_EQ(built[1]->announced, 1);
    // A duplicate error here would mean that the new instance awoke while the old one was still
    // current.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

}  // namespace
