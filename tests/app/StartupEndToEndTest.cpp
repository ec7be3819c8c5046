// The game executable booting from the launcher headless with every stand-in, in a temporary
// document folder, twice in a row, as a person runs it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/AppRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using GameRun = AppTests::AppRun;

class StartupEndToEndTest : public ::testing::Test {
protected:
    fs::path Data() const { return folder.Path() / "data"; }

    // Headless (no display variables) and without the clock's network server. `timeout` is the
    // command's time limit (and signal) for `timeout`(1).
    GameRun Game(const std::string& args, const std::string& timeout = "120") {
        fs::create_directories(Data());
        const fs::path log = folder.Path() / "out.log";
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u IDLE_LIFE_DATA_DIR "
                                    "timeout " + timeout + " '" IDLE_APP_BINARY "' --data-dir '" +
                                    Data().string() + "' --time-server off " + args;
        return AppTests::RunLogged(command, log);
    }

    static bool Has(const GameRun& run, const std::string& text) { return run.output.find(text) != std::string::npos; }

    static std::string LastLine(const GameRun& run) {
        std::string text = run.output;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }

    // The names in the document folder, sorted.
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Data())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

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

TEST_F(StartupEndToEndTest, AnUnreadablePreferencesFileStopsTheGameWithOneLineBeforeAnythingIsWritten) {
    // A folder in its place cannot be read (permission denied is refused the same way).
    fs::create_directories(Data() / "preferences.json");
    const GameRun run = Game("--seconds 2");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(run.output, "Idle Life: cannot read the preferences file " + (Data() / "preferences.json").string() +
                              ": Is a directory\n");
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{"game.lock", "preferences.json"}));
}

TEST_F(StartupEndToEndTest, ADamagedPreferencesFileIsKeptAsideAndTheGamePlays) {
    fs::create_directories(Data());
    std::ofstream(Data() / "preferences.json") << "{\"format\": \"idle-life-preferences\", \"vers";
    const GameRun run = Game("--seconds 3");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "Preferences file '" + (Data() / "preferences.json").string() + "' is damaged: "));
    std::vector<std::string> aside;
    for (const std::string& name : DataFiles()) {
        if (name.rfind("preferences.json.damaged-", 0) == 0) aside.push_back(name);
    }
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(Data() / aside[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"format\": \"idle-life-preferences\", \"vers");
}

TEST_F(StartupEndToEndTest, KeptFilesThatCouldNotBeWrittenAreNamedByTheLastLineWithStatus1) {
    fs::create_directories(Data() / "notifications.json");
    fs::create_directories(Data() / "analytics" / "facebook.jsonl");
    const GameRun run = Game("--seconds 3");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(LastLine(run), "Idle Life: stopped, not saved: " + (Data() / "analytics" / "facebook.jsonl").string() +
                                 ", " + (Data() / "notifications.json").string());
    EXPECT_FALSE(Has(run, "saved and stopped"));
}

TEST_F(StartupEndToEndTest, ASecondGameOnTheSameFolderEndsAtOnceWithOneLine) {
    fs::create_directories(Data());
    // The first game's lock, held as a running game holds it.
    const int first = ::open((Data() / "game.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(first, 0);
    ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
    const GameRun second = Game("--seconds 5");
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_EQ(second.output, "Another game is running on the document folder '" + Data().string() + "'\n");
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"game.lock"}) << "nothing read or written";
    ::close(first);

    // Gone with the first game's process: the next start plays.
    const GameRun next = Game("--seconds 2");
    EXPECT_EQ(next.exitCode, 0) << next.output;
}

TEST_F(StartupEndToEndTest, ARunOfMoreThanTwoToThe31FramesPlaysUntilStopped) {
    // 4e7 s is 2.4e9 frames at 60 a second; stopped by SIGTERM, which saves. The stop comes late
    // enough for a sanitizer build on a busy machine to have reached the game scene. In the
    // foreground `timeout` signals the game once: otherwise it signals its process group as well,
    // and a busy game gets the signal twice, the second of which stops it at once as meant.
    const GameRun run = Game("--seconds 4e7", "--foreground --preserve-status -s TERM 30");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LastLine(run), "Idle Life: saved and stopped");
    EXPECT_TRUE(fs::exists(Data() / "man.dat"));
}

}  // namespace
