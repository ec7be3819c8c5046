#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/HeadlessRunner.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace CoreTests {
namespace {

std::vector<std::string>* g_trace = nullptr;

struct Traced : Engine::Behaviour {
    static Engine::Routine Resume() {
        for (;;) {
            co_await nullptr;
            g_trace->push_back("routine");
        }
    }

protected:
    void Start() override { StartCoroutine(Resume()); }
    void FixedUpdate() override { g_trace->push_back("FixedUpdate"); }
    void Update() override { g_trace->push_back("Update"); }
    void LateUpdate() override { g_trace->push_back("LateUpdate"); }
};

class PhaseHookTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_trace = &trace;
    }
    void TearDown() override {
        for (auto id : hooks) Engine::FrameLoop::RemovePhaseHook(id);
        g_trace = nullptr;
        EngineFixture::TearDown();
    }
    void Hook(Engine::FramePhase phase, std::string text) {
        hooks.push_back(Engine::FrameLoop::AddPhaseHook(phase, text, [this, text] { trace.push_back(text); }));
    }
    std::vector<std::string> trace;
    std::vector<std::uint64_t> hooks;
};

TEST_F(PhaseHookTest, HooksRunAtTheEndOfTheirPhaseInTheOrderAdded) {
    MakeObjectWith<Traced>("Traced");
    Engine::Time::SetFixedDeltaTime(0.1f);
    Hook(Engine::FramePhase::LateUpdate, "late hook");
    Hook(Engine::FramePhase::Animation, "animation hook");
    Hook(Engine::FramePhase::Update, "update hook 1");
    Hook(Engine::FramePhase::Update, "update hook 2");
    Hook(Engine::FramePhase::FixedUpdate, "fixed hook");
    Step(0.05);  // the routine starts here and first resumes next frame
    trace.clear();
    Step(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"FixedUpdate", "fixed hook", "Update", "update hook 1", "update hook 2",
                                               "routine", "animation hook", "LateUpdate", "late hook"}));
}

TEST_F(PhaseHookTest, ThrowingHookIsLoggedAndRemovedHookStops) {
    hooks.push_back(Engine::FrameLoop::AddPhaseHook(Engine::FramePhase::Update, "Broken", [] { throw std::runtime_error("bad hook"); }));
    Hook(Engine::FramePhase::Update, "after");
    Step();
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "bad hook"));
    EXPECT_EQ(trace, std::vector<std::string>{"after"});
    Engine::FrameLoop::RemovePhaseHook(hooks.back());
    Step();
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(PhaseHookTest, HooksSurviveResetAndResetHandlersRun) {
    // Handlers stay for the whole process: this one must outlive the test.
    static int resets = 0;
    Engine::AddResetHandler([] { ++resets; });
    const int before = resets;
    Hook(Engine::FramePhase::Update, "kept");
    Engine::ResetForTests();
    EXPECT_EQ(resets, before + 1);
    Step();
    EXPECT_EQ(trace, std::vector<std::string>{"kept"});
}

// Frames nobody sees skip the layout and the render step and nothing else; a run of them keeps
// every second of game time in half-second steps and leaves the settings as it found them.
TEST_F(PhaseHookTest, UndrawnFramesSkipOnlyLayoutAndRenderAndKeepEveryGameSecond) {
    MakeObjectWith<Traced>("Traced");
    Engine::Time::SetFixedDeltaTime(1000.0f);
    Hook(Engine::FramePhase::Update, "update hook");
    Hook(Engine::FramePhase::Layout, "layout hook");
    int renders = 0;
    Engine::FrameLoop::SetRenderHook([&] { ++renders; });
    Step();
    trace.clear();

    Engine::FrameLoop::SetDrawn(false);
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "update hook", "routine", "LateUpdate"}));
    EXPECT_EQ(renders, 1);
    Engine::FrameLoop::SetDrawn(true);
    trace.clear();
    Step();
    EXPECT_EQ(trace.back(), "layout hook");
    EXPECT_EQ(renders, 2);

    trace.clear();
    const double before = Engine::Time::timeAsDouble();
    EXPECT_EQ(Engine::HeadlessRunner::RunUndrawn(10.0), 20);
    EXPECT_DOUBLE_EQ(Engine::Time::timeAsDouble() - before, 10.0) << "no game time is dropped";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "layout hook"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "update hook"), 20);
    EXPECT_EQ(renders, 2);
    EXPECT_TRUE(Engine::FrameLoop::drawn());
    EXPECT_FLOAT_EQ(Engine::Time::maximumDeltaTime(), 1.0f / 3.0f);
}

}  // namespace
}  // namespace CoreTests
