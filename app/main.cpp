// The game's executable: it starts the engine (document folder, signal handling), runs the first
// scene and the configuration as the device's start-up does, then the game scene: both worlds
// boot from their save files, income is added every second and a status line is logged every
// few seconds. Where a display exists the game runs in a window (platform/desktop/DesktopApp.h
// for the window's options), else headless.
//
//   idle-life [--data-dir <folder>] [--seconds <n>] [desktop options]
//
// Without --seconds the game runs in real time until SIGINT or SIGTERM, which pause the game (it
// saves) and quit. With --seconds it runs n seconds of game time as fast as it can, then pauses
// (saving) and quits; in a window it runs n seconds of real time. A wrong argument exits with status 2; a document folder that cannot be used
// is named with the reason and the game exits with status 1 before touching anything.
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "content/scenes/GameScene.h"
#include "economy/settings/Settings.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "platform/assets/Resources.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/core/SceneManager.h"
#include "platform/runtime/Log.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/time/Application.h"
#include "platform/time/HeadlessRunner.h"

namespace {

int Usage(bool error) {
    (error ? Engine::Log::Error : Engine::Log::Info)(
        "usage: idle-life [--data-dir <folder>] [--seconds <n>] " + std::string(Engine::Desktop::kDesktopUsage), nullptr);
    return error ? 2 : 0;
}

// A positive number of seconds, or a negative value when the text is not one.
double ParseSeconds(const char* text) {
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !(seconds > 0.0) || seconds > 1e9) return -1.0;
    return seconds;
}

// A save file that exists but cannot be read stops the game before it starts: playing on would
// sooner or later save over it.
bool SaveFilesReadable() {
    Universe* universe = Engine::Resources::Load<Universe>("Universe");
    if (!universe) return true;
    const std::vector<std::string> unreadable = universe->UnreadableSaveFiles();
    for (const std::string& error : unreadable) Engine::Log::Error("Idle Life: cannot read the save file " + error);
    return unreadable.empty();
}

bool IsOption(std::string_view text) {
    return text == "--data-dir" || text == "--seconds" || text == "--help" || text == "-h";
}

}  // namespace

int main(int argc, char** argv) {
    Engine::SetCurrentThreadName("main");
    double seconds = 0.0;
    Engine::Desktop::DesktopOptions desktop;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return Usage(false);
        std::string desktopError;
        if (Engine::Desktop::ParseOption(argc, argv, i, desktop, desktopError)) {
            if (!desktopError.empty()) {
                Engine::Log::Error(desktopError);
                return Usage(true);
            }
            continue;
        }
        if (arg != "--data-dir" && arg != "--seconds") {
            Engine::Log::Error("unknown argument: " + std::string(arg));
            return Usage(true);
        }
        // The next argument is the value unless there is none or it is one of the options: a
        // forgotten value must not turn "--seconds" into a folder name.
        if (i + 1 >= argc || IsOption(argv[i + 1]) || argv[i + 1][0] == '\0') {
            Engine::Log::Error(fmt::format("{} needs a value: {}", arg,
                                           arg == "--data-dir" ? "the save folder" : "a positive number of seconds"));
            return Usage(true);
        }
        const char* value = argv[++i];
        if (arg == "--data-dir") {
            Engine::DocumentFolder::SetFromCommandLine(value);
        } else {
            seconds = ParseSeconds(value);
            if (seconds < 0.0) {
                Engine::Log::Error("--seconds takes a positive number: " + std::string(value));
                return Usage(true);
            }
        }
    }
    // Everything the game keeps lives in the document folder: without a usable one it would run
    // and lose the player's progress, so it does not start.
    if (auto problem = Engine::DocumentFolder::Problem()) {
        Engine::Log::Error(*problem);
        return 1;
    }
    Engine::Resources::SetRoot(IDLE_RESOURCES_DIR);
    Engine::Application::InstallSignalHandlers();
    Engine::Log::Info("Idle Life: engine started");

    GameScene::Register();
    Engine::SceneManager::LoadScene(GameScene::BootstrapName);
    if (!SaveFilesReadable()) return 1;
    Vesk::Settings::Initialize();
    Configuration::Initialize();
    Engine::SceneManager::LoadScene(GameScene::Name);

    const std::optional<int> window = Engine::Desktop::RunWindow(desktop, seconds);
    if (window && *window != 0) return *window;
    if (!window && seconds > 0.0) {
        Engine::HeadlessRunner::RunSeconds(seconds);
        Engine::Desktop::WriteHeadlessScreenshot(desktop);
        if (!Engine::Application::isQuitRequested()) {
            // Leaving the way the device leaves: the pause saves, then the shutdown.
            Engine::Application::Pause(true);
            Engine::Application::Shutdown();
        }
    } else if (!window) {
        Engine::RealTimeRunner::Run();
    }
    if (const auto unsaved = Universe::UnsavedAtExit()) {
        Engine::Log::Error("Idle Life: stopped, " + *unsaved);
        return 1;
    }
    Engine::Log::Info("Idle Life: saved and stopped");
    return 0;
}
