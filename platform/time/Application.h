#pragma once
// Application: pause, focus and quit of the whole app, and the frame rate it asks for.
//
// - Pause(paused): when the state changes, OnApplicationPause(paused) goes to every active,
//   enabled and awakened behaviour in phase order; on pause the preference store is flushed
//   afterwards, so that nothing is lost if the process is killed while in the background.
// - Focus(focused): when the state changes, OnApplicationFocus(focused) the same way.
// - Quit(): asks the runners to stop after the current frame; they then call Shutdown().
// - Shutdown(): once per run: OnApplicationQuit to every active, enabled and awakened behaviour,
//   then the preference store is flushed, then every scene (kept objects too) is unloaded with
//   OnDisable/OnDestroy.
// - targetFrameRate: frames per second the real-time runner paces to; -1 (the default) or 0
//   means the platform default of 60.
// - runInBackground: whether frames go on while the app is paused (in the background); the
//   desktop runner honours it, headless it is only recorded. Default false, as on the phone.
// - InstallSignalHandlers(): SIGINT and SIGTERM only set a flag (nothing else is safe inside a
//   signal handler); the runners poll it after each frame through HandlePendingSignal(), which
//   delivers Pause(true) (and so the flush) and requests Quit. A second signal while the first is
//   pending gets the default action, so a stuck app can still be interrupted.
// - OpenURL(url): hands an http or https address to the installed opener (the desktop back end's
//   starts the system's browser launcher with the address as one argument, no shell); an address
//   of another scheme, or with spaces or control characters, is refused with a warning and
//   reaches no opener. Addresses handed over are recorded (openedURLs) for tests; headless there
//   is no opener.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Application {
public:
    Application() = delete;

    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static bool runInBackground();
    static void SetRunInBackground(bool run);

    static bool isPaused();
    static bool isFocused();
    static void Pause(bool paused);
    static void Focus(bool focused);

    static void Quit();
    static bool isQuitRequested();
    static void Shutdown();

    static bool OpenURL(const std::string& url);
    static void SetURLOpener(std::function<void(const std::string& url)> opener);
    static const std::vector<std::string>& openedURLs();

    static void InstallSignalHandlers();
    // True when a signal had arrived (and has now been handled).
    static bool HandlePendingSignal();
    // For tests: behaves as if the signal had arrived.
    static void RaiseSignalForTests(int signalNumber);
};

namespace Detail {
void ResetApplication();
void FlushPreferences();
}  // namespace Detail

}  // namespace Engine
