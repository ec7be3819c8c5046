/*
 * Checks how pause, focus, quit and process signals reach behaviours, and how the headless and
 * real-time runners count frames and stop. Probe components write each callback into a shared
 * journal, and the tests compare that journal line by line, so the order of delivery is checked as
 * well as its content. SetUp builds one object for each state that matters: active, disabled,
 * inactive, and kept across scene loads.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Application.h"
#include "platform/time/HeadlessRunner.h"
#include "platform/time/EngineReset.h"
#include "platform/time/Time.h"
#include "tests/platform/core/Probe.h"
#include "tests/support/EngineFixture.h"

namespace CoreTests {
namespace {

using Engine::Application;
using Engine::SceneObject;
using Lines = std::vector<std::string>;

class ApplicationTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeObjectWith<Probe>("A")->logUpdates = false;
        auto* disabled = MakeObjectWith<Probe>("Off");
        disabled->SetEnabled(false);
        SceneObject* sleeping = MakeObject("Sleeping");
        sleeping->SetActive(false);
        sleeping->AddComponent<Probe>();
        Engine::Object::DontDestroyOnLoad(MakeObjectWith<Probe>("Kept")->sceneObject());
        // Silences the update lines of the remaining probes that the search finds, so that
        // stepping frames adds only the lifecycle lines the tests look for.
        for (auto* p : Engine::Object::FindObjectsOfType<Probe>()) p->logUpdates = false;
        // The first frame runs the start-up callbacks, and taking the journal afterwards drops
        // their lines, so each test begins with an empty one.
        Step();
        TakeJournal();
    }
};

TEST_F(ApplicationTest, PauseAndFocusReachActiveBehavioursOncePerChange) {
    Application::Pause(true);
    // Repeats the state already set and must add nothing: four real changes times two active
    // probes give the eight lines below.
    Application::Pause(true);
    Application::Focus(false);
    Application::Pause(false);
    Application::Focus(true);
    EXPECT_EQ(TakeJournal(), (Lines{"A.Pause(true)", "Kept.Pause(true)", "A.Focus(false)", "Kept.Focus(false)",
                                    "A.Pause(false)", "Kept.Pause(false)", "A.Focus(true)", "Kept.Focus(true)"}));
}

TEST_F(ApplicationTest, PausingAndShuttingDownFlushThePreferences) {
    const auto file = Documents() / std::string(Engine::PlayerPrefs::FileName);
    Engine::PlayerPrefs::SetInt("__launch_count__", 3);
    Application::Pause(false);
    EXPECT_FALSE(std::filesystem::exists(file)) << "resuming writes nothing";
    Application::Pause(true);
    EXPECT_TRUE(std::filesystem::exists(file));
    Application::Pause(false);
    // With the file gone, its return below can only come from Shutdown.
    std::filesystem::remove(file);
    Engine::PlayerPrefs::SetInt("__launch_count__", 4);
    Application::Shutdown();
    EXPECT_TRUE(std::filesystem::exists(file));
    Engine::PlayerPrefs::ResetForTests();
    // Reading 4 and not 3 shows that the value set after the first flush was written too.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__launch_count__"), 4);
}

TEST_F(ApplicationTest, ShutdownDeliversQuitThenTearsEverythingDown) {
    Application::Shutdown();
    // Both quits come before any teardown, and the kept object goes last. Off was already
    // disabled, so it gets OnDestroy without OnDisable, and Sleeping, never active, gets no line
    // at all.
    EXPECT_EQ(TakeJournal(), (Lines{"A.Quit", "Kept.Quit", "A.OnDisable", "A.OnDestroy", "Off.OnDestroy", "Kept.OnDisable",
                                    "Kept.OnDestroy"}));
    Application::Shutdown();
    EXPECT_TRUE(TakeJournal().empty()) << "once per run";
}

TEST_F(ApplicationTest, ASignalBecomesPauseAndQuitAfterTheCurrentFrame) {
    Application::RaiseSignalForTests(SIGTERM);
    // The signal is raised before the run, yet one of the ten frames is still played in full
    // before the quit ends it.
    EXPECT_EQ(Engine::HeadlessRunner::RunFrames(10), 1);
    Lines journal = TakeJournal();
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ((Lines{journal[0], journal[1], journal[2], journal[3]}),
              (Lines{"A.Pause(true)", "Kept.Pause(true)", "A.Quit", "Kept.Quit"}));
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(ApplicationTest, TheRealTimeRunnerStopsWhenAQuitIsRequested) {
    struct Quitter : Engine::Behaviour {
        int frames = 0;
        void Update() override {
            // The frame that asks for the quit is finished and counted, so the run returns 3.
            if (++frames == 3) Application::Quit();
        }
    };
    MakeObjectWith<Quitter>("Quitter");
    Application::SetTargetFrameRate(200);
    EXPECT_EQ(Engine::RealTimeRunner::Run(), 3);
    EXPECT_GT(Engine::Time::realtimeSinceStartup(), 0.0f);
}

// Runs past 2^31 frames (35,791,394.13 s at 60 frames a second) are counted in 64 bits.
TEST_F(ApplicationTest, LongHeadlessRunsCountTheirFramesIn64Bits) {
    struct Case {
        double seconds;
        std::int64_t frames;
    };
    // At 60 frames a second, 35,791,394 s gives 2,147,483,640 frames, just under the 32-bit limit
    // of 2,147,483,647, and one second more passes it. Zero and negative times give no frames.
    const std::vector<Case> cases = {
        {35'791'394.0, 2'147'483'640},
        {35'791'395.0, 2'147'483'700},
        {4e7, 2'400'000'000},
        {1e9, 60'000'000'000},
        {0.0, 0},
        {-1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Engine::HeadlessRunner::FrameCount(c.seconds), c.frames);
    }
    // A count too large even for 64 bits is held at the largest value instead of overflowing.
    EXPECT_EQ(Engine::HeadlessRunner::FrameCount(1e300), std::numeric_limits<std::int64_t>::max());

    // Such a run plays frames (here until a quit after three) instead of none at all.
    struct Quitter : Engine::Behaviour {
        int frames = 0;
        void Update() override {
            if (++frames == 3) Application::Quit();
        }
    };
    for (const double seconds : {35'791'394.0, 35'791'395.0, 4e7}) {
        SCOPED_TRACE(seconds);
        // Each run ends with a requested quit, so the engine is reset and given a new scene before
        // the next length is tried.
        Engine::ResetForTests();
        MakeScene();
        MakeObjectWith<Quitter>("Quitter");
        EXPECT_EQ(Engine::HeadlessRunner::RunSeconds(seconds), 3);
    }
}

}  // namespace
}  // namespace CoreTests
