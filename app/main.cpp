// The game's executable: it starts the engine (document folder, signal handling), configures the
// stand-ins of the phone's services, and runs the first scene, "Scenes/Launcher", as the device
// does: the bootstrap starts the services, the launcher loads the game scene behind the splash and
// lets it in once the services, the publisher's SDK and the configuration are ready. In the game
// scene both worlds boot from their save files, income is added every second and a status line is
// logged every few seconds. Where a display exists the game runs in a window
// (platform/desktop/DesktopApp.h for the window's options), else headless.
//
//   idle-life [--data-dir <folder>] [--seconds <n>] [--character man|woman]
//             [--time-server <host>[:<port>]|off] [desktop options]
//
// Without --seconds the game runs in real time until SIGINT or SIGTERM, which pause the game (it
// saves) and quit. With --seconds it runs n seconds of game time as fast as it can, in frames of
// the economy's pace with nothing drawn (HeadlessRunner::RunUndrawn), then pauses (saving) and
// quits; in a window it runs n seconds of real time. --character answers the character choice
// of a new player when nobody can press its buttons (headless; default man).
// --time-server (else "timeServer" in sdk.json; "off" disables syncing) names the clock's time
// server. A developer build (IDLE_DEVTOOLS) also takes --editor-substitutes (the mock canvas and
// the editor advert adapter in place of the simulated ad network) and --picture-service <url> (the
// fake advert's picture source; none by default) and opens its tool menu with F10.
// A wrong argument exits with status 2; a document folder that cannot be used is named
// with the reason and the game exits with status 1 before touching anything, and so do a folder
// another game is running on and a save or preferences file that cannot be read. A run whose
// last writes of the files it keeps did not all succeed ends with a line naming them, status 1.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "content/scenes/GameRegistration.h"
#include "content/scenes/GameScene.h"
#include "economy/time/NtpTimeServer.h"
#include "economy/settings/Settings.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "presentation/input/TapProcessor.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/ScriptPlayer.h"
#include "platform/runtime/Log.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdNetworkHost.h"
#include "platform/sdk/AlertAnswerPolicy.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/PurchasingPlatform.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Application.h"
#include "platform/time/HeadlessRunner.h"
#include "services/store/Store.h"
#include "ui/popups/CharacterSelectionPopup.h"
#ifdef IDLE_DEVTOOLS
#include "app/DevToolMenu.h"
#include "content/scenes/devtools/DeveloperObjects.h"
#include "devtools/editor/Flickr.h"
#include "platform/net/HttpRequest.h"
#endif

namespace {

int Usage(bool error) {
    (error ? Engine::Log::Error : Engine::Log::Info)(
        "usage: idle-life [--data-dir <folder>] [--seconds <n>] [--character man|woman] "
        "[--time-server <host>[:<port>]|off] " +
            std::string(Engine::Desktop::kDesktopUsage)
#ifdef IDLE_DEVTOOLS
            + " [--editor-substitutes] [--picture-service <url>]"
#endif
        ,
        nullptr);
    return error ? 2 : 0;
}

// The longest --seconds run (about 31 years of game time; its frames are counted in 64 bits).
constexpr double kMaxSeconds = 1e9;

// A positive number of seconds, or a negative value when the text is not one.
double ParseSeconds(const char* text) {
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !(seconds > 0.0)) return -1.0;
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
    return text == "--data-dir" || text == "--seconds" || text == "--character" || text == "--time-server" ||
           text == "--help" || text == "-h";
}

struct TimeServer {
    std::string host;  // empty: syncing is off
    std::uint16_t port = Vesk::NtpTimeServer::DefaultPort;
};

// "off", "host" or "host:port" (port 1 to 65535); none when the text is none of them.
std::optional<TimeServer> ParseTimeServer(std::string_view text) {
    if (text == "off") return TimeServer{};
    TimeServer server;
    const std::size_t colon = text.rfind(':');
    server.host = std::string(text.substr(0, colon));
    if (colon != std::string_view::npos) {
        const std::string port(text.substr(colon + 1));
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(port.c_str(), &end, 10);
        if (port.empty() || errno != 0 || *end != '\0' || value < 1 || value > 65535) return std::nullopt;
        server.port = static_cast<std::uint16_t>(value);
    }
    if (server.host.empty() || server.host.find_first_of(" \t/") != std::string::npos) return std::nullopt;
    return server;
}

// "timeServer" of sdk.json; none when the file or the entry is missing or unusable (logged).
std::optional<TimeServer> TimeServerFromSettings() {
    const auto path = Engine::DocumentFolder::FilePath(Engine::Sdk::AdNetwork::SettingsFileName);
    if (!path) return std::nullopt;
    std::ifstream in(*path);
    if (!in) return std::nullopt;
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object() || !json.contains("timeServer")) return std::nullopt;
    const nlohmann::json& value = json["timeServer"];
    std::optional<TimeServer> server;
    if (value.is_string()) server = ParseTimeServer(value.get<std::string>());
    if (!server) Engine::Log::Warning("sdk.json: timeServer is not \"off\" or host[:port], the default stands");
    return server;
}

// Where nobody can press a button, the alerts, purchases and the character choice answer
// themselves.
void InstallHeadlessAnswers(CharacterSelectionPopup::Gender character) {
    Engine::Sdk::AlertAnswerPolicy::Install(0);
    Engine::Sdk::PurchasingPlatform::SetMode(Engine::Sdk::PurchasingPlatform::Mode::Auto);
    CharacterSelectionPopup::SetAutoAnswer(character);
    Engine::Log::Info(std::string("Idle Life: a character choice is answered headless: ") +
                      (character == CharacterSelectionPopup::Gender::Woman ? "woman" : "man"));
}

// The room taps the tap input accepted in this run (not started over the interface).
int& RoomTaps() {
    static int taps = 0;
    return taps;
}

// What a play script can expect of the game: the current world's gold and income per second, the
// diamonds, the current world's name, the settings' switches (1 or 0), and "gold.<world>" for any
// world's gold, "taps" for the room taps of this run.
std::optional<std::string> PlayValue(std::string_view name) {
    if (name == "taps") return std::to_string(RoomTaps());
    Universe* universe = Universe::Instance();
    Vesk::World* world = universe ? universe->World() : nullptr;
    const auto number = [](double value) { return fmt::format("{}", value); };
    if (name == "sfx") return std::string(Vesk::Settings::SfxEnabled() ? "1" : "0");
    if (name == "music") return std::string(Vesk::Settings::MusicEnabled() ? "1" : "0");
    if (name == "vibrate") return std::string(Vesk::Settings::VibrateEnabled() ? "1" : "0");
    if (!universe) return std::nullopt;
    if (name == "diamonds") return number(universe->Diamond().Value());
    if (name.starts_with("gold.")) {
        for (const auto& each : universe->allWorlds) {
            if (each && each->dataName == name.substr(5)) return number(each->Gold().Value());
        }
        return std::nullopt;
    }
    if (!world) return std::nullopt;
    if (name == "world") return world->dataName;
    if (name == "gold") return number(world->Gold().Value());
    if (name == "income") {
        const Vesk::ParameterPtr income = world->FinalIncomeParam();
        return number(income ? income->Value().Value() : 0.0);
    }
    return std::nullopt;
}

// The end of a run names every line it logged at error level, so that they are read together (CI
// fails a run whose count is not 0).
void ReportErrorLines() {
    const std::size_t count = Engine::Log::ErrorLineCount();
    if (count == 0) {
        Engine::Log::Info("Idle Life: error lines: 0");
        return;
    }
    std::string report = fmt::format("Idle Life: error lines: {}", count);
    for (const std::string& line : Engine::Log::ErrorLines()) report += "\n  " + line;
    if (count > Engine::Log::kKeptErrorLines) report += fmt::format("\n  ... and {} more", count - Engine::Log::kKeptErrorLines);
    Engine::Log::Warning(report);
}

}  // namespace

int main(int argc, char** argv) {
    Engine::SetCurrentThreadName("main");
    double seconds = 0.0;
    Engine::Desktop::DesktopOptions desktop;
    CharacterSelectionPopup::Gender character = CharacterSelectionPopup::Gender::Man;
    std::optional<TimeServer> timeServer;
#ifdef IDLE_DEVTOOLS
    bool editorSubstitutes = false;
#endif
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return Usage(false);
#ifdef IDLE_DEVTOOLS
        // Developer build only: the editor substitutes in place of the adverts' network, and the
        // fake advert's picture service.
        if (arg == "--editor-substitutes") {
            editorSubstitutes = true;
            continue;
        }
        if (arg == "--picture-service") {
            if (i + 1 >= argc || !Engine::Net::HttpRequest::IsSupportedAddress(argv[i + 1])) {
                Engine::Log::Error("--picture-service needs an http or https address");
                return Usage(true);
            }
            Flickr::SetServiceAddress(argv[++i]);
            continue;
        }
#endif
        std::string desktopError;
        if (Engine::Desktop::ParseOption(argc, argv, i, desktop, desktopError)) {
            if (!desktopError.empty()) {
                Engine::Log::Error(desktopError);
                return Usage(true);
            }
            continue;
        }
        if (!IsOption(arg)) {
            Engine::Log::Error("unknown argument: " + std::string(arg));
            return Usage(true);
        }
        // The next argument is the value unless there is none or it is one of the options: a
        // forgotten value must not turn "--seconds" into a folder name.
        if (i + 1 >= argc || IsOption(argv[i + 1]) || argv[i + 1][0] == '\0') {
            const char* what = arg == "--data-dir"      ? "the save folder"
                               : arg == "--seconds"     ? "a positive number of seconds"
                               : arg == "--character"   ? "man or woman"
                                                        : "a time server (host[:port] or off)";
            Engine::Log::Error(fmt::format("{} needs a value: {}", arg, what));
            return Usage(true);
        }
        const char* value = argv[++i];
        if (arg == "--data-dir") {
            Engine::DocumentFolder::SetFromCommandLine(value);
        } else if (arg == "--character") {
            const std::string_view text = value;
            if (text != "man" && text != "woman") {
                Engine::Log::Error("--character takes man or woman: " + std::string(text));
                return Usage(true);
            }
            character = text == "woman" ? CharacterSelectionPopup::Gender::Woman : CharacterSelectionPopup::Gender::Man;
        } else if (arg == "--time-server") {
            timeServer = ParseTimeServer(value);
            if (!timeServer) {
                Engine::Log::Error("--time-server takes host[:port] or off: " + std::string(value));
                return Usage(true);
            }
        } else {
            seconds = ParseSeconds(value);
            if (seconds < 0.0) {
                Engine::Log::Error("--seconds takes a positive number: " + std::string(value));
                return Usage(true);
            }
            if (seconds > kMaxSeconds) {
                Engine::Log::Error("--seconds takes at most 1e9 seconds: " + std::string(value));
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
    // A second game on the same folder would save its progress over this one's.
    if (auto locked = Engine::FolderLock::Acquire()) {
        Engine::Log::Error(*locked);
        return 1;
    }
    // Like an unreadable save file: the first flush would replace it, purchase records and all.
    if (auto unreadable = Engine::PlayerPrefs::ReadError()) {
        Engine::Log::Error("Idle Life: cannot read the preferences file " + *unreadable);
        return 1;
    }
    Engine::Resources::SetRoot(IDLE_RESOURCES_DIR);
    Engine::Application::InstallSignalHandlers();
    Engine::Log::Info("Idle Life: engine started");

    // Everything the content names by type joins the registries before anything is loaded.
    try {
        GameRegistration::RegisterAll();
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("Idle Life: cannot start: ") + error.what());
        return 1;
    }
    GameScene::Register();
    // Checked before anything starts: the bootstrap's first steps already write preferences.
    if (!SaveFilesReadable()) return 1;

    // The stand-ins of the phone's services, from sdk.json and the document folder.
    if (!timeServer) timeServer = TimeServerFromSettings();
    if (timeServer) {
        Vesk::NtpTimeServer::SetServer(timeServer->host, timeServer->port);
        Engine::Log::Info(timeServer->host.empty() ? std::string("Idle Life: clock sync is off")
                                                   : fmt::format("Idle Life: time server {}:{}", timeServer->host,
                                                                 timeServer->port));
    }
    Engine::Sdk::PublisherSettings publisher = Engine::Sdk::PublisherSdk::LoadSettings();
    publisher.adNetwork = Engine::Sdk::AdNetwork::LoadSettings();
    // A window shows adverts and alerts with their buttons; headless they answer themselves.
    const bool windowLikely = !desktop.headless && Engine::Desktop::DisplayAvailable();
    publisher.adNetwork->autoClose = !windowLikely;
    Engine::Sdk::PublisherSdk::Configure(publisher);
    // The purchasing platform lists the catalogue; the bootstrap starts the store.
    Engine::Sdk::PurchasingPlatform::LoadSettings();
    Store::ListProducts();
    if (windowLikely) {
        Engine::Sdk::SdkOverlay::Install();
        Engine::Sdk::PurchasingPlatform::SetMode(Engine::Sdk::PurchasingPlatform::Mode::Confirm);
    } else {
        InstallHeadlessAnswers(character);
    }
    // At quit the SDK threads stop before the executors go, so no notice reaches a dead queue.
    Engine::Sdk::AdNetworkHost::Create();

#ifdef IDLE_DEVTOOLS
    if (editorSubstitutes) {
        DeveloperObjects::EnableEditorSubstitutes();
        Engine::Log::Info("Idle Life: editor substitutes in place of the device services");
    }
    DevToolMenu::Install();
#endif
    Engine::SceneManager::LoadScene(GameScene::LauncherName);
    if (desktop.playScript) {
        Engine::Desktop::ScriptPlayer::SetValueSource(PlayValue);
        TapProcessor::OnTapped.Add(&RoomTaps(), "play", [](const Engine::Vector2&) { ++RoomTaps(); });
    }

    const std::optional<int> window = Engine::Desktop::RunWindow(desktop, seconds);
    if (window && *window != 0) return *window;
    if (!window && windowLikely) {
        // The window could not be opened after all: the game goes on headless.
        publisher.adNetwork->autoClose = true;
        Engine::Sdk::PublisherSdk::Configure(publisher);
        Engine::Sdk::AdNetwork::SetAutoClose(true);
        InstallHeadlessAnswers(character);
    }
    if (!window && seconds > 0.0) {
        // The start-up (splash, services, the game scene's loading) takes a number of frames
        // rather than of seconds: it runs at the screen's rate. From the first world on nothing
        // is drawn but the economy: the game steps at its pace.
        double stepped = 0.0;
        while (stepped < seconds && !(Universe::Instance() && Universe::Instance()->World()) &&
               !Engine::Application::isQuitRequested()) {
            if (Engine::HeadlessRunner::RunFrames(1) < 1) break;
            stepped += Engine::HeadlessRunner::kDefaultDelta;
        }
        if (stepped < seconds && !Engine::Application::isQuitRequested()) {
            // Nobody sees these frames: the interface is laid out again for the screenshot only.
            Engine::HeadlessRunner::RunUndrawn(seconds - stepped);
        }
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
    ReportErrorLines();
    Engine::Log::Info("Idle Life: saved and stopped");
    return 0;
}
