/*
 * Keeps the process-wide application state and turns changes of it into callbacks on the
 * behaviours. Pause and Focus dispatch only on a real change, and pausing also flushes the
 * preferences. Quit merely sets a flag for others to read, while Shutdown does the work: quit
 * callbacks, flush, then unloading. Termination signals are noted by the handler and acted on when
 * HandlePendingSignal is called.
 */
#include "platform/time/Application.h"

#include <csignal>

#include "platform/core/Lifecycle.h"
#include "platform/core/SceneManager.h"
#include "platform/core/CoreState.h"
#include "platform/runtime/Log.h"

#if __has_include("platform/storage/PlayerPrefs.h")
#include "platform/storage/PlayerPrefs.h"
#define IDLE_HAS_PLAYER_PREFS 1
#endif

namespace Engine {

namespace {

struct AppState {
    int targetFrameRate = -1;
    bool runInBackground = false;
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
    bool shutDown = false;
    std::vector<std::string> openedURLs;
};

// Installed by a back end for the process; a test reset keeps it.
std::function<void(const std::string&)>& URLOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

// The scheme must be in lower case, and spaces and control bytes are refused. The loop reads
// unsigned char because a signed one would make UTF-8 bytes negative, and so below 0x20.
bool AcceptableURL(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web || url.size() <= std::string("https://").size()) return false;
    for (const unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

AppState& App() {
    static AppState state;
    return state;
}

// A signal handler may safely write this type; the real work waits for HandlePendingSignal, since
// callbacks and file writes must not run inside a handler.
volatile std::sig_atomic_t pendingSignal = 0;

extern "C" void OnTerminationSignal(int signalNumber) { pendingSignal = signalNumber; }

}  // namespace

bool Application::OpenURL(const std::string& url) {
    if (!AcceptableURL(url)) {
        Log::Warning("Application.OpenURL: refused " + url);
        return false;
    }
    // Recorded even when no opener is installed.
    App().openedURLs.push_back(url);
    if (URLOpener()) URLOpener()(url);
    return true;
}

void Application::SetURLOpener(std::function<void(const std::string& url)> opener) { URLOpener() = std::move(opener); }

const std::vector<std::string>& Application::openedURLs() { return App().openedURLs; }

int Application::targetFrameRate() { return App().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { App().targetFrameRate = framesPerSecond; }

bool Application::runInBackground() { return App().runInBackground; }
void Application::SetRunInBackground(bool run) { App().runInBackground = run; }

bool Application::isPaused() { return App().paused; }
bool Application::isFocused() { return App().focused; }

void Application::Pause(bool paused) {
    if (App().paused == paused) return;
    // Set before the dispatch, so callbacks that ask isPaused see the new state.
    App().paused = paused;
    Detail::DispatchAll("OnApplicationPause", &Detail::BehaviourAccess::OnApplicationPause, paused);
    // Comes after the callbacks so that preferences they set are written too.
    if (paused) Detail::FlushPreferences();
}

void Application::Focus(bool focused) {
    if (App().focused == focused) return;
    App().focused = focused;
    Detail::DispatchAll("OnApplicationFocus", &Detail::BehaviourAccess::OnApplicationFocus, focused);
}

void Application::Quit() { App().quitRequested = true; }
bool Application::isQuitRequested() { return App().quitRequested; }

void Application::Shutdown() {
    AppState& app = App();
    if (app.shutDown) return;
    // Set first, so a quit callback that calls Shutdown again returns at once.
    app.shutDown = true;
    app.quitRequested = true;
    Detail::CallbackScope scope;
    Detail::DispatchAll(
        "OnApplicationQuit", [](Behaviour& b, bool) { Detail::BehaviourAccess::OnApplicationQuit(b); }, true);
    // Flushed after the quit callbacks, which may still set preferences, and before the scenes are
    // taken down.
    Detail::FlushPreferences();
    while (SceneManager::sceneCount() > 0) {
        // The first scene is unloaded until none remain; a refused unload ends the loop, which
        // would otherwise spin forever on the same scene.
        if (!SceneManager::UnloadScene(SceneManager::GetSceneAt(0))) break;
    }
    if (Scene* kept = SceneManager::KeptScene()) Detail::DestroyObjectsNow(kept->GetRootObjects());
}

void Application::InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // The first signal restores the default action, so a second one of the same kind ends a
    // process that hangs.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Application::HandlePendingSignal() {
    if (pendingSignal == 0) return false;
    pendingSignal = 0;
    // Pausing first gives behaviours their pause callback and flushes the preferences before the
    // quit request; if already paused, it does neither.
    Pause(true);
    Quit();
    return true;
}

void Application::RaiseSignalForTests(int signalNumber) { pendingSignal = signalNumber; }

namespace Detail {

void FlushPreferences() {
#ifdef IDLE_HAS_PLAYER_PREFS
    // An exception is logged here and goes no further, so Shutdown still gets to unload the
    // scenes.
    try {
        if (!PlayerPrefs::Flush()) Log::Warning("The preferences could not be written; the next flush retries");
    } catch (...) {
        LogCallbackFailure(nullptr, "PlayerPrefs.Flush", std::current_exception());
    }
#endif
}

void ResetApplication() {
    App() = AppState();
    pendingSignal = 0;
}

}  // namespace Detail

}  // namespace Engine
