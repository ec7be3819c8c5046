#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/HeadlessRunner.h"
#include "platform/time/Routine.h"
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

// A FixedUpdate that does something only while `working` (as the animators whose setting picks
// the phase they run in).
struct FixedWhenWorking : Engine::Behaviour {
    bool working = false;
    int calls = 0;

protected:
    void FixedUpdate() override { ++calls; }
    bool FixedUpdateIdle() const override { return !working; }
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

// A fixed step in which nothing ran stands for the frame's other fixed steps; anything that works
// in a fixed step (a behaviour, a hook that is not idle or says it is not, a routine waiting for
// the step) keeps every step. Fixed time advances through the steps left out as through run ones.
TEST_F(PhaseHookTest, AFixedStepWhereNothingRanStandsForTheFramesOtherFixedSteps) {
    struct Case {
        const char* what;
        bool working;        // the behaviour's FixedUpdate does something
        int hook;            // 0 none, 1 idle hook, 2 busy hook, 3 hook without an idle test
        bool routine;        // a routine waits for fixed steps
        int expectedCalls;   // of the behaviour and of the hook in one frame of five steps
    };
    const Case cases[] = {
        {"an idle behaviour alone", false, 0, false, 1},
        {"a working behaviour", true, 0, false, 5},
        {"an idle behaviour and an idle hook", false, 1, false, 1},
        {"a hook that says it is busy", false, 2, false, 5},
        {"a hook without an idle test", false, 3, false, 5},
        {"a routine waiting for fixed steps", false, 1, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Time::SetFixedDeltaTime(0.125f);
        Engine::Time::SetMaximumDeltaTime(1.0f);
        auto* behaviour = MakeObjectWith<FixedWhenWorking>("Fixed");
        behaviour->working = c.working;
        int hookCalls = 0;
        if (c.hook != 0) {
            std::function<bool()> idle;
            if (c.hook == 1) idle = [] { return true; };
            if (c.hook == 2) idle = [] { return false; };
            hooks.push_back(Engine::FrameLoop::AddPhaseHook(Engine::FramePhase::FixedUpdate, "counted", [&] { ++hookCalls; }, idle));
        }
        int resumed = 0;
        if (c.routine) {
            behaviour->StartCoroutine([](int& count) -> Engine::Routine {
                for (;;) {
                    co_await Engine::WaitForFixedUpdate{};
                    ++count;
                }
            }(resumed));
        }
        Step(0.0);  // starts
        behaviour->calls = 0;
        resumed = 0;
        const double fixedBefore = Engine::Time::fixedTimeAsDouble();
        Step(0.625);
        EXPECT_EQ(behaviour->calls, c.expectedCalls);
        if (c.hook != 0) {
            EXPECT_EQ(hookCalls, c.expectedCalls);
        }
        if (c.routine) {
            EXPECT_EQ(resumed, 1) << "once a frame, after its first fixed step";
        }
        EXPECT_DOUBLE_EQ(Engine::Time::fixedTimeAsDouble() - fixedBefore, 0.625);
        EXPECT_FALSE(Engine::Time::inFixedTimeStep());
        // The next frame's first step runs again and sees the behaviour at work.
        behaviour->working = true;
        behaviour->calls = 0;
        Step(0.625);
        EXPECT_EQ(behaviour->calls, 5);
        for (auto id : hooks) Engine::FrameLoop::RemovePhaseHook(id);
        hooks.clear();
        Engine::Object::DestroyImmediate(behaviour->sceneObject());
    }
}

}  // namespace
}  // namespace CoreTests
