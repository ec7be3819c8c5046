#pragma once
// The app's desktop side: its options, the device profiles and the window runner.
//
// Options (ParseOption reads one at argv[i]):
//   --headless          never open a window
//   --window WxH        the window's size in pixels (default: the device's, a 540 x 960 phone)
//   --device NAME       a phone profile: its screen size, safe area and tablet answer (Devices())
//   --screenshot FILE   a PNG of the last frame, written before exiting
//   --play SCRIPT       plays the script in the window (platform/desktop/ScriptPlayer.h) instead
//                       of waiting for a player: frames are stepped at 60 a second of game time as
//                       fast as they are drawn; the end of the script closes the window. A failed
//                       line exits with status 1. --play-run N picks the run of a script with
//                       restarts, --play-gallery FOLDER where its pictures and their steps go.
//
// RunWindow opens a resizable window when a display is there (DISPLAY or WAYLAND_DISPLAY set, or
// SDL_VIDEODRIVER naming a driver, and SDL can open a window on it) and runs the game in it until
// it is closed, SIGINT or SIGTERM arrive (pause(true), which saves, then quit), or, with seconds
// > 0, that many seconds of real time have passed. Frames are paced at the display's refresh when
// the renderer synchronises with it (vsync), else at the application's target frame rate; while
// the game is paused (minimised) no frames are stepped unless Application::runInBackground() is
// set, and the screen saver stays off while Screen::sleepTimeout() is NeverSleep. Drawing is
// hardware-accelerated when available,
// else SDL's software renderer. F12 writes a screenshot into the document folder. Alerts, adverts
// and purchases wait for the player on the services' overlay (platform/sdk/SdkOverlay.h) rather
// than answering themselves as headless.
// Without a display it logs one line and returns nullopt: the caller runs headless. A missing
// font or SDL failure after the window opened is logged with the package to install and gives
// exit code 1.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/math/Rect.h"

namespace Engine::Desktop {

struct DeviceProfile {
    std::string_view name;
    int width;
    int height;
    float dpi;
    // Insets of the safe area in pixels at this size: top (notch) and bottom (home bar).
    int safeTop;
    int safeBottom;
    bool tablet;
};

std::span<const DeviceProfile> Devices();
const DeviceProfile* FindDevice(std::string_view name);

struct DesktopOptions {
    bool headless = false;
    int width = 0;  // 0: the device's
    int height = 0;
    std::string device = "phone";
    bool deviceChosen = false;  // --device or --window given
    std::optional<std::filesystem::path> screenshot;
    // A play script (ScriptPlayer.h): its run, and the folder its pictures go to (else "play" in
    // the document folder).
    std::optional<std::filesystem::path> playScript;
    int playRun = 1;
    std::optional<std::filesystem::path> playGallery;
};

inline constexpr std::string_view kDesktopUsage =
    "[--headless] [--window <W>x<H>] [--device phone|notch|long|tablet] [--screenshot <file.png>] "
    "[--play <script> [--play-run <n>] [--play-gallery <folder>]]";

// Reads the option at argv[i] and its value (advancing i). Returns false when argv[i] is not a
// desktop option; `error` is set when it is one with a bad or missing value.
bool ParseOption(int argc, char** argv, int& i, DesktopOptions& options, std::string& error);

// The device profile on the Screen and the native stand-in (its tablet answer), with the window's
// size when one was asked for. RunWindow applies it; headless only when --device or --window was
// given (else the headless screen stays as it is).
void ApplyDevice(const DesktopOptions& options);
// The safe area of the profile at a screen size (insets scaled with the height).
Rect SafeAreaFor(const DeviceProfile& device, int width, int height);

// Whether the environment names a display (or an SDL video driver) to open a window on.
bool DisplayAvailable();

std::optional<int> RunWindow(const DesktopOptions& options, double seconds);

// Headless: draws the current state with the software renderer and writes it to the
// --screenshot file, if one was asked for. Returns false (logged) when it could not.
bool WriteHeadlessScreenshot(const DesktopOptions& options);

}  // namespace Engine::Desktop
