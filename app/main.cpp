// The game's executable. It starts the engine (document folder, signal handling, the frame loop),
// runs one frame and shuts down cleanly; the game scene runs here once the economy and its scene
// exist.
#include <string>
#include <string_view>

#include "platform/assets/Resources.h"
#include "platform/runtime/Log.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/time/Application.h"
#include "platform/time/HeadlessRunner.h"

namespace {

int Usage(bool error) {
    (error ? Engine::Log::Error : Engine::Log::Info)("usage: idle-life [--data-dir <folder>]", nullptr);
    return error ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::SetCurrentThreadName("main");
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return Usage(false);
        if (arg == "--data-dir" && i + 1 < argc) {
            Engine::DocumentFolder::SetFromCommandLine(argv[++i]);
        } else {
            Engine::Log::Error("unknown argument: " + std::string(arg));
            return Usage(true);
        }
    }
    Engine::Resources::SetRoot(IDLE_RESOURCES_DIR);
    Engine::Application::InstallSignalHandlers();
    Engine::Log::Info("Idle Life: engine started");
    Engine::HeadlessRunner::Step();
    Engine::Log::Info("Idle Life: nothing to play yet, exiting");
    Engine::Application::Shutdown();
    return 0;
}
