// The game executable booting from the launcher headless with every stand-in, in a temporary
// document folder, twice in a row, as a person runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string output;
};

class StartupEndToEndTest : public ::testing::Test {
protected:
    fs::path Data() const { return folder.Path() / "data"; }

    // Headless (no display variables) and without the clock's network server.
    GameRun Game(const std::string& args) {
        fs::create_directories(Data());
        const fs::path log = folder.Path() / "out.log";
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u IDLE_LIFE_DATA_DIR "
                                    "timeout 120 '" IDLE_APP_BINARY "' --data-dir '" +
                                    Data().string() + "' --time-server off " + args + " > '" + log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        GameRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(log);
        run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return run;
    }

    static bool Has(const GameRun& run, const std::string& text) { return run.output.find(text) != std::string::npos; }

    // The files a run leaves behind.
    void ExpectSavedFiles(const std::string& worldFile) {
        EXPECT_TRUE(fs::exists(Data() / "universe.dat"));
        EXPECT_TRUE(fs::exists(Data() / worldFile));
        EXPECT_TRUE(fs::exists(Data() / "preferences.json"));
        std::ifstream social(Data() / "analytics" / "facebook.jsonl");
        const std::string lines((std::istreambuf_iterator<char>(social)), std::istreambuf_iterator<char>());
        EXPECT_NE(lines.find("\"game_mode\""), std::string::npos) << lines;
        std::ifstream notifications(Data() / "notifications.json");
        const nlohmann::json planned = nlohmann::json::parse(notifications, nullptr, false);
        ASSERT_TRUE(planned.is_object());
        EXPECT_EQ(planned["notifications"].size(), 5u);
    }

    TestSupport::TempDir folder;
};

TEST_F(StartupEndToEndTest, AFirstLaunchBootsFromTheLauncherAsTheManAndTheSecondOffersTheTimeAway) {
    const GameRun first = Game("--seconds 20");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(Has(first, "[Bootstrap] Analytics Initialized!")) << first.output;
    // Written to a file, not a terminal: the rich-text tags are gone and the words remain.
    EXPECT_TRUE(Has(first, "Launcher: OnZephraneReady"));
    EXPECT_EQ(first.output.find("<color="), std::string::npos) << first.output;
    EXPECT_TRUE(Has(first, "[CharacterSelectionPopup] answered headless: man"));
    EXPECT_TRUE(Has(first, "[HeadlessStatus] Status: man.dat | gold "));
    EXPECT_TRUE(Has(first, "[Bootstrap] Application Paused"));
    EXPECT_TRUE(Has(first, "Idle Life: saved and stopped"));
    EXPECT_FALSE(Has(first, "Launcher: still waiting"));
    ExpectSavedFiles("man.dat");

    const GameRun second = Game("--seconds 5");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_FALSE(Has(second, "[CharacterSelectionPopup] answered headless")) << "the choice is stored";
    EXPECT_TRUE(Has(second, "GameMode already configured (Selective)"));
    EXPECT_TRUE(Has(second, "[HeadlessStatus] Status: man.dat | gold "));
    // The world was away for the time between the runs: the offer is made (nothing earns yet
    // without screens, so it is the empty offer).
    EXPECT_TRUE(Has(second, "offline income") || Has(second, "Offline income on offer")) << second.output;
}

TEST_F(StartupEndToEndTest, AWomanChosenHeadlessStartsTheWomanWorld) {
    fs::create_directories(Data());
    std::ofstream(Data() / "remote-config.json") << R"({"FemaleCharacter": 2})";
    const GameRun run = Game("--seconds 12 --character woman");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "Idle Life: a character choice is answered headless: woman"));
    EXPECT_TRUE(Has(run, "[CharacterSelectionPopup] answered headless: woman"));
    EXPECT_TRUE(Has(run, "[HeadlessStatus] Status: woman.dat | gold ")) << run.output;
    ExpectSavedFiles("woman.dat");
}

TEST_F(StartupEndToEndTest, AnUnreadableSaveStopsTheGameBeforeTheLauncherStartsAnything) {
    // A folder where the file should be cannot be read (damage would be set aside instead).
    fs::create_directories(Data() / "universe.dat");
    const GameRun run = Game("--seconds 2");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(Has(run, "Idle Life: cannot read the save file"));
    EXPECT_FALSE(Has(run, "Bootstrapping"));
    EXPECT_FALSE(fs::exists(Data() / "preferences.json")) << "no launch was counted";
}

}  // namespace
