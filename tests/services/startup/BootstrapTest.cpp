// The bootstrap: its start-up steps, the plugin's messages, pause and resume, the clock and the
// store.
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "economy/time/TimeController.h"
#include "economy/world/GlobalConfig.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Application.h"
#include "platform/time/HeadlessRunner.h"
#include "platform/ui/RectTransform.h"
#include "services/ads/AdsConsole.h"
#include "services/bridge/Utils.h"
#include "services/startup/LifecycleHelper.h"
#include "tests/economy/time/LocalNtpServer.h"
#include "tests/services/startup/StartupFixture.h"
#include "ui/widgets/FPS.h"
#include "tests/support/ReflectAtLoad.h"

// A component on the plugin's target whose message handler fails.
class FailingReceiver : public Engine::Behaviour {
public:
    // The thrown text includes the argument, so the log can show which message failed.
    void Explode(const std::string& text) { throw std::runtime_error("cannot take " + text); }
};
// Messages find their handler by name, so the method has to be registered here to be reachable.
TEST_REFLECT(FailingReceiver) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Explode);
}

namespace StartupTests {
namespace {

using Engine::LogLevel;
using Engine::NativePlugin;

class BootstrapTest : public StartupFixture {
protected:
    // The game scene in, both worlds played.
    void LaunchIntoGame() {
        // The remote mode is set before the launch so that it is in place when start-up asks for
        // it. The SDK answers are then pushed by hand, as there is no real SDK to send them.
        RemoteGameMode(1);
        Launch();
        Engine::Sdk::PublisherSdk::PushReady();
        Engine::Sdk::PublisherSdk::PushLoaded(true, 0);
        AnalyticsSdksReady();
        // The scene arrives over several frames; twenty is a bound that turns a stuck start-up
        // into a failure instead of a hang.
        for (int i = 0; i < 20 && !GameSceneActive(); ++i) Step();
        // A fatal check ends this helper but not the test that called it.
        ASSERT_TRUE(GameSceneActive());
    }
    // The clock's worker is a real thread: real time between frames, bounded.
    void StepUntilSettled() {
        // Sleeps at least a millisecond a round, up to 5000 rounds, and leaves as soon as the sync
        // ends either way. Running out of rounds raises no failure, so callers check the state or
        // the log afterwards.
        for (int i = 0; i < 5000 && Vesk::TimeController::Instance().CurrentState() ==
                                        Vesk::TimeController::State::Synching;
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
    }
    // Position of the first line that begins with the prefix, or the number of lines when none
    // does. A missing line therefore sorts after every real one, which the order checks have to
    // allow for.
    std::size_t Index(LogLevel level, const std::string& prefix) {
        const auto lines = Logs().Messages(level);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind(prefix, 0) == 0) return i;
        }
        return lines.size();
    }
};

TEST_F(BootstrapTest, StartUpSetsThePlatformAndStartsTheServicesOnce) {
    Launch();
    ASSERT_NE(Bootstrap::Instance(), nullptr);
    EXPECT_EQ(Bootstrap::Instance()->sceneObject()->name(), "Bootstrap");
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::Screen::NeverSleep);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    EXPECT_FALSE(Engine::Application::runInBackground());
    EXPECT_FALSE(Engine::Input::multiTouchEnabled());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__launch_count__", 0), 1);
    // The greeting must come before the clock starts to sync. If it were missing its index would
    // be the line count, and the check would fail.
    EXPECT_LT(Index(LogLevel::Info, "[Thread "), Index(LogLevel::Info, "[Vesk.TimeController] Start Synching.."));
    const auto info = Logs().Messages(LogLevel::Info);
    EXPECT_TRUE(info[Index(LogLevel::Info, "[Thread ")].ends_with("] Bootstrapping 0.1.0-1..."));
    EXPECT_TRUE(Mediation::SdkInitialized());
    // The failed sync (no server) ended the first attempt: the store started.
    StepUntilSettled();
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[Bootstrap] Time Synced False"));
    // The store waits for the sync to end, not to succeed, so it must exist even with no time
    // server.
    ASSERT_NE(Store::Instance(), nullptr);

    // A second bootstrap, as re-entering the first scene makes one.
    Store* store = Store::Instance();
    Bootstrap* first = Bootstrap::Instance();
    Engine::SceneObject* second = MakeObject("Second");
    second->AddComponent<Bootstrap>();
    // The duplicate is destroyed during the next step, when a raw pointer would dangle; this
    // reference turns false instead.
    const Engine::Ref<Engine::SceneObject> secondRef(second);
    // Logged before a frame runs, so the duplicate is turned away while it is being added.
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[Bootstrap] Already Exists"));
    Step();
    EXPECT_FALSE(secondRef) << "destroyed";
    EXPECT_EQ(Bootstrap::Instance(), first);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__launch_count__", 0), 1) << "it started nothing";

    // A later sync ends too: the store is not started again.
    Bootstrap::Instance()->SyncTime();
    StepUntilSettled();
    // The count stays at one although a second sync also failed: the first sync's end is handled
    // once, and the store starts there.
    EXPECT_EQ(Logs().Count(LogLevel::Info, "[Bootstrap] Time Synced False"), 1u);
    EXPECT_EQ(Store::Instance(), store);
}

TEST_F(BootstrapTest, NativeMessagesReachTheDialogCallbackOrAreLogged) {
    Launch();
    struct Case {
        std::string message;
        int answered;  // -1: no answer
        std::vector<std::string> errors;
    };
    // A number after "dialog:" reaches the callback. A missing colon and a bad number each log an
    // error, while an unknown or empty message leaves no trace but the info line.
    const std::vector<Case> cases = {
        {"dialog:2", 2, {}},
        {"dialog", -1, {"OnNativeMessage: invalid msg: dialog"}},
        {"dialog:x", -1, {"OnNativeMessage: The text \"x\" is not a 32-bit integer"}},
        {"other:1", -1, {}},
        {"", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Logs().Clear();
        int answered = -1;
        Vesk::Utils::alertCallback = [&answered](int button) { answered = button; };
        // Sent from the main thread, a message is handled before the call returns, so the checks
        // need no frame.
        NativePlugin::SendMessage("Bootstrap", "OnNativeMessage", c.message);
        EXPECT_EQ(answered, c.answered);
        EXPECT_TRUE(Logs().Contains(LogLevel::Info, "OnNativeMessage(" + c.message + ")"));
        // Compares the whole list, so an unexpected extra error fails the case too.
        EXPECT_EQ(Logs().Messages(LogLevel::Error), c.errors);
        // The callback refers to a variable of this round and must not outlive it.
        Vesk::Utils::alertCallback = nullptr;
    }
}

TEST_F(BootstrapTest, MessagesFromAnotherThreadArriveOnTheMainThreadAndAFailingHandlerEndsOnlyItsMessage) {
    Launch();
    Bootstrap::Instance()->sceneObject()->AddComponent<FailingReceiver>();
    // A default id belongs to no thread, so it stands for "not called yet".
    std::thread::id ran;
    Vesk::Utils::alertCallback = [&ran](int) { ran = std::this_thread::get_id(); };
    std::thread plugin([] { NativePlugin::SendMessage("Bootstrap", "OnNativeMessage", "dialog:1"); });
    // After the join the message has surely been sent; if the callback had run on the plugin's
    // thread, the id would already be set.
    plugin.join();
    EXPECT_EQ(ran, std::thread::id()) << "not on the plugin's thread";
    // The queued message is delivered while frames run, on the thread that runs them.
    RunFrames(3);
    EXPECT_EQ(ran, std::this_thread::get_id());

    NativePlugin::SendMessage("Bootstrap", "Explode", "this");
    // The handler's exception is caught and logged with the target and method, so the messages
    // below still get through.
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Native message Bootstrap.Explode: cannot take this"));
    NativePlugin::SendMessage("Bootstrap", "Nothing", "x");
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "Native message Bootstrap.Nothing: no such method"));
    NativePlugin::SendMessage("Nobody", "OnNativeMessage", "dialog:1");
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "Native message Nobody.OnNativeMessage: no such object"));
    NativePlugin::SendMessage("Bootstrap", "GodIt", "anything");
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "OnNativeMessage(dialog:1)"));
}

TEST_F(BootstrapTest, TheTapticRateTakesOnlyAPlainNumberInItsRange) {
    Launch();
    GlobalConfig* config = GlobalConfig::Instance();
    config->TapticRate = 0.5;
    struct Case {
        std::string text;
        double rate;
        bool error;
    };
    // The cases build on each other, as a refused text leaves the last good rate: 0.75 stays
    // through "abc", "NaN" and "-1", then "10" is accepted as the top of the range and stays
    // through "10.5" and "0,5".
    const std::vector<Case> cases = {
        {"0.75", 0.75, false}, {"abc", 0.75, true}, {"NaN", 0.75, true}, {"-1", 0.75, true}, {"10", 10.0, false},
        {"10.5", 10.0, true},   {"0,5", 10.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Logs().Clear();
        NativePlugin::SendMessage("Bootstrap", "SetTapticRate", c.text);
        // The text is logged even when it is then refused.
        EXPECT_TRUE(Logs().Contains(LogLevel::Info, "SetTapticRate(" + c.text + ")"));
        EXPECT_DOUBLE_EQ(config->TapticRate, c.rate);
        // Compares both ways: an accepted text must not log the error either.
        EXPECT_EQ(Logs().Contains(LogLevel::Error, "SetTapticRate: invalid rate: " + c.text), c.error);
    }
}

TEST_F(BootstrapTest, ShowFpsAndTheAdsConsoleActivateTheirObjectsUnderTheCanvasOnly) {
    Launch();
    NativePlugin::SendMessage("Bootstrap", "ShowFps", "");
    NativePlugin::SendMessage("Bootstrap", "ShowAdsConsole", "");
    // Without a canvas each message logs an error and does nothing more.
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[Bootstrap] ShowFps: no Canvas"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[Bootstrap] ShowAdsConsole: no Canvas"));

    Engine::SceneObject* canvas = MakeObject("Canvas");
    NativePlugin::SendMessage("Bootstrap", "ShowFps", "");
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[Bootstrap] ShowFps: no FPS"));
    Engine::SceneObject* fps = MakeObject("FPS", canvas);
    fps->AddComponent<FPS>();
    // Both objects start inactive, so the messages must be able to find hidden ones.
    fps->SetActive(false);
    Engine::SceneObject* console = MakeObject("AdsConsole", canvas);
    console->AddComponent<AdsConsole>();
    console->SetActive(false);
    NativePlugin::SendMessage("Bootstrap", "ShowFps", "ignored");
    EXPECT_TRUE(fps->activeSelf());
    // The first message must leave the other object hidden.
    EXPECT_FALSE(console->activeSelf());
    NativePlugin::SendMessage("Bootstrap", "ShowAdsConsole", "ignored");
    EXPECT_TRUE(console->activeSelf());
}

TEST_F(BootstrapTest, TheGameScenesCanvasHoldsAnInactiveFpsThatTheMessageShows) {
    LaunchIntoGame();
    // The argument includes inactive objects; without it the hidden counter would not be found.
    FPS* fps = Engine::Object::FindObjectOfType<FPS>(true);
    ASSERT_NE(fps, nullptr);
    EXPECT_FALSE(fps->sceneObject()->activeInHierarchy());
    NativePlugin::SendMessage("Bootstrap", "ShowFps", "");
    // Active in the hierarchy also requires active parents, so this shows the counter is really
    // visible and not just switched on itself.
    EXPECT_TRUE(fps->sceneObject()->activeInHierarchy());
    // Forty frames of 20 ms make 0.8 seconds at a steady 50 frames a second, the rate expected
    // below.
    RunFrames(40, 1.0 / 50.0);
    EXPECT_NEAR(fps->Rate(), 50.0f, 0.5f);
    auto* text = fps->sceneObject()->GetComponent<Engine::UI::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "50.0");
}

TEST_F(BootstrapTest, APauseBeforeTheGameSceneSavesNothingButPlansTheNotifications) {
    Launch();
    Step();
    Engine::Application::Pause(true);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[Bootstrap] Application Paused"));
    // No world has been loaded yet, so a save here would write files for a game that never began.
    EXPECT_FALSE(std::filesystem::exists(Documents().Path() / "universe.dat"));
    EXPECT_FALSE(std::filesystem::exists(Documents().Path() / "man.dat"));
    // Planning needs no game scene, so all five reminders are set even this early.
    EXPECT_EQ(NativePlugin::ScheduledNotifications().size(), 5u);
    Engine::Application::Pause(false);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[Bootstrap] Application Resumed"));
    EXPECT_TRUE(NativePlugin::ScheduledNotifications().empty()) << "cancelled at resume";
}

TEST_F(BootstrapTest, APauseSavesThenReportsThenPlansThenTellsTheAdNetworkOnce) {
    LaunchIntoGame();
    // Start-up lines are dropped, so the counts and positions below belong to the pause.
    Logs().Clear();
    Engine::Application::Pause(true);
    // Saves are written by a background writer, so the files can be looked for once it has
    // finished.
    SaveWriter::Instance().Wait();
    EXPECT_TRUE(std::filesystem::exists(Documents().Path() / "universe.dat"));
    EXPECT_TRUE(std::filesystem::exists(Documents().Path() / "man.dat"));
    const auto info = Logs().Messages(LogLevel::Info);
    const std::size_t paused = Index(LogLevel::Info, "[Bootstrap] Application Paused");
    const std::size_t analytics = Index(LogLevel::Info, "[Analytics] Application active for");
    const std::size_t notification = Index(LogLevel::Info, "[NativePlugin] notification 1 due");
    const std::size_t adverts = Index(LogLevel::Info, "[IronSourceAds] OnApplicationPause");
    // A missing line has the list's size as its index. With this bound and the strict order below,
    // all four lines are proved present.
    ASSERT_LT(adverts, info.size());
    EXPECT_LT(paused, analytics);
    EXPECT_LT(analytics, notification);
    EXPECT_LT(notification, adverts);
    EXPECT_EQ(Logs().Count(LogLevel::Info, "[Bootstrap] Application Paused"), 1u);
    EXPECT_FALSE(Logs().Contains(LogLevel::Info, "[HeadlessStatus] Application Paused")) << "one save per pause";
    EXPECT_EQ(Logs().Count(LogLevel::Info, "[IronSourceAds] OnApplicationPause"), 1u);
}

TEST_F(BootstrapTest, AResumeResyncsOnlyAfterAFailedSync) {
    // A fixed device time that differs from what the test's server will later report.
    SetDeviceUtcNow(Engine::DateTime(2025, 1, 1, Engine::DateTimeKind::Utc));
    Launch();
    // No server answers, so the first sync must end in failure before the pause is tried.
    StepUntilSettled();
    ASSERT_EQ(Vesk::TimeController::Instance().CurrentState(), Vesk::TimeController::State::NotSynced);
    Engine::Application::Pause(true);
    // Cleared between pause and resume, so the lines checked next come from the resume.
    Logs().Clear();
    Engine::Application::Pause(false);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[Vesk.TimeController] Try to resync"));
    // Lets the retried sync end before another is started against the local server.
    StepUntilSettled();

    TimeTests::LocalNtpServer server(TimeTests::Reply::Good, Engine::DateTime(2030, 5, 6, Engine::DateTimeKind::Utc));
    // The server must be set before SyncTime so that this attempt asks the local one and succeeds.
    Vesk::NtpTimeServer::SetServer("127.0.0.1", server.port());
    Bootstrap::Instance()->SyncTime();
    StepUntilSettled();
    ASSERT_EQ(Vesk::TimeController::Instance().CurrentState(), Vesk::TimeController::State::Synced);
    Engine::Application::Pause(true);
    Logs().Clear();
    Engine::Application::Pause(false);
    EXPECT_FALSE(Logs().Contains(LogLevel::Info, "[Vesk.TimeController] Try to resync"));
    EXPECT_FALSE(Logs().Contains(LogLevel::Info, "[Vesk.TimeController] Start Synching.."));
    // Calls the resume hook directly as well: with the clock synced, this way in must not start a
    // sync either.
    LifecycleHelper::OnResumed();
    EXPECT_FALSE(Logs().Contains(LogLevel::Info, "[Vesk.TimeController] Start Synching.."));
}

}  // namespace
}  // namespace StartupTests
