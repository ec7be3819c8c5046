#pragma once
// A headless engine for tests: every test starts from a fresh engine (ResetForTests before and
// after), a frozen device clock, a temporary document folder (also the preference store's folder,
// with the store forgotten between tests) and a log capture, and steps frames with explicit deltas.
//
//   class MyTest : public TestSupport::EngineFixture {};
//   TEST_F(MyTest, Something) {
//       auto* hero = MakeObjectWith<Hero>("Hero");
//       Step(0.1);
//       EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "..."));
//   }
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/DateTime.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace TestSupport {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // One frame of `delta` unscaled seconds.
    void Step(double delta = kFrame);
    void RunFrames(int frames, double delta = kFrame);
    // ceil(seconds / delta) frames of delta.
    void RunSeconds(double seconds, double delta = kFrame);

    // The device clock is frozen at 2024-01-01 12:00:00 UTC with offset 0 at the start of each test.
    void SetDeviceUtcNow(const Engine::DateTime& utc);

    LogCapture& Logs() { return *logs_; }
    const TempDir& Documents() { return *documents_; }

    // An empty loaded scene (active when it is the first).
    Engine::Scene* MakeScene(const std::string& name = "TestScene");
    Engine::SceneObject* MakeObject(const std::string& name, Engine::SceneObject* parent = nullptr);
    // A new object with the given components added in order; the last one is returned.
    template <class... Components>
    auto* MakeObjectWith(const std::string& name, Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject* object = MakeObject(name, parent);
        return AddAll<Components...>(*object);
    }
    // An object under an inactive holder root, so that its copies land active.
    Engine::SceneObject* MakeTemplate(const std::string& name);

private:
    template <class First, class... Rest>
    auto* AddAll(Engine::SceneObject& object) {
        auto* added = object.AddComponent<First>();
        if constexpr (sizeof...(Rest) == 0) {
            return added;
        } else {
            return AddAll<Rest...>(object);
        }
    }

    std::unique_ptr<LogCapture> logs_;
    std::unique_ptr<TempDir> documents_;
    Engine::Ref<Engine::SceneObject> templateHolder_;
};

}  // namespace TestSupport
