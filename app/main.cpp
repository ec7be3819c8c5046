// The game's executable. For now it starts the engine layer and exits cleanly; the game scene
// runs here once the engine core and the economy exist.
#include <cstring>
#include <string_view>

#include "platform/runtime/Log.h"

int main(int argc, char** argv) {
    Engine::SetCurrentThreadName("main");
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Engine::Log::Info("usage: idle-life [--data-dir <folder>]");
            return 0;
        }
    }
    Engine::Log::Info("Idle Life: engine started");
    Engine::Log::Info("Idle Life: nothing to play yet, exiting");
    return 0;
}
