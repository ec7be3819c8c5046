// The game played from a script in its window (SDL's offscreen driver): a script that holds to
// the end saves its pictures with their steps and exits 0; a failed or malformed line ends the run
// with exit status 1 and names that line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/AppRun.h"
#include "tests/support/TempDir.h"

namespace {

// Starts the built game as a child process for each script and judges it from outside, by its exit
// status, its captured output and the picture folder it leaves. Play() puts the script and a data
// folder under the fixture's temporary folder, builds one shell command and returns the run's
// result. The tests then compare that result with literal text, so a change to the game's messages
// or to the script's line layout has to be carried over here.
const std::filesystem::path kApp = IDLE_APP_BINARY;

using AppTests::AppRun;

class PlayScriptTest : public ::testing::Test {
protected:
    // `args` goes unquoted at the end of the command, so the shell splits it into separate
    // options. The paths stand in single quotes, which keeps spaces in them intact.
    AppRun Play(const std::string& script, const std::string& args = "") {
        const std::filesystem::path file = folder.Path() / "test.play";
        // The unnamed stream closes at the end of the statement, so the script is completely on
        // disk before the game starts.
        std::ofstream(file) << script;
        // An ofstream does not create missing folders, so this must come before the configuration
        // is written.
        std::filesystem::create_directories(folder.Path() / "data");
        // Both worlds, so that no character choice stands in the way.
        std::ofstream(folder.Path() / "data" / "remote-config.json") << R"({"FemaleCharacter": 1})";
        const std::filesystem::path log = folder.Path() / "out.log";
        // When the 120 seconds run out, `timeout` exits with 124, which matches neither the 0 nor
        // the 1 the tests expect, so a hung game fails its test.
        const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "
                                    "ASAN_OPTIONS=detect_leaks=0 timeout 120 '" +
                                    kApp.string() + "' --data-dir '" + (folder.Path() / "data").string() +
                                    "' --time-server off --play '" + file.string() + "' --play-gallery '" + Gallery().string() +
                                    "' " + args;
        return AppTests::RunLogged(command, log);
    }
    std::filesystem::path Gallery() const { return folder.Path() / "gallery"; }

    TestSupport::TempDir folder;
};

// Comes up in the game scene, past the new player's skin-colour question.
const std::string kIntoTheGame =
    "expect text \"Skin Color\" within 20 s\n"
    "wait 30\n"
    "click @Select\n"
    "wait 30\n";

TEST_F(PlayScriptTest, AScriptThatHoldsSavesItsPicturesWithTheirStepsAndExitsZero) {
    const AppRun run = Play(kIntoTheGame +
                            "remember gold as start\n"
                            "screenshot game\n"
                            "expect gold == $start\n"
                            "expect text \"/s\"\n"
                            "expect notext \"no such text\"\n"
                            "expect nolog \"no such line\"\n"
                            "expect log \"play: test.play run 1\"\n");
    // Stops here on a failed run, since the gallery checks below would only add follow-up errors.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("play: test.play done"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Idle Life: saved and stopped"), std::string::npos) << "the end of a script closes the window";
    EXPECT_TRUE(std::filesystem::exists(Gallery() / "01-game.png"));
    std::ifstream steps(Gallery() / "steps.tsv");
    std::string line;
    ASSERT_TRUE(std::getline(steps, line));
    // The picture's file name, a tab, then the steps up to and including the screenshot, joined by
    // " | ". The expectations after the screenshot do not appear.
    EXPECT_EQ(line, "01-game.png\texpect text \"Skin Color\" within 20 s | wait 30 | click @Select | wait 30 | "
                    "remember gold as start | screenshot game");
    EXPECT_FALSE(std::getline(steps, line)) << "one picture, one line";
}

TEST_F(PlayScriptTest, AFailedOrMalformedLineEndsTheRunWithStatusOneNamingIt) {
    struct Case {
        const char* what;
        std::string script;
        std::string named;  // what the error line holds
    };
    const std::vector<Case> cases = {
        {"an unknown command, before the game runs", "wait 1\njump 1 2\n", "test.play:2: unknown command jump"},
        {"an unclosed quote", "expect text \"Skin\n", "test.play:1: a quote is not closed"},
        {"a value expectation that does not hold", kIntoTheGame + "expect gold > 1000000\n", "test.play:5: expect gold > 1000000: gold is"},
        {"a value the game does not have", kIntoTheGame + "expect happiness == 1\n", "the game has no value happiness"},
        {"a text that never comes", kIntoTheGame + "expect text \"Game Over\" within 1 s\n", "test.play:5: expect text \"Game Over\""},
        {"an object that is not there", kIntoTheGame + "click @Nowhere\n", "test.play:5: click @Nowhere: no visible object Nowhere"},
        {"a button under an open popup", kIntoTheGame + "click @Openers/Settings\nwait 40\nclick @Openers/Shop\n",
         "test.play:7: click @Openers/Shop: the target is covered by"},
        {"a quit that does not come", kIntoTheGame + "expect quit within 1 s\n", "test.play:5: expect quit within 1 s: the game did not quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a later case would start on the data of the one before, while kIntoTheGame
        // waits for the question put to a new player. Play() makes the folder and its
        // configuration again.
        std::filesystem::remove_all(folder.Path() / "data");
        const AppRun run = Play(c.script);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    }
}

TEST_F(PlayScriptTest, AScriptNeedsAWindow) {
    const AppRun run = Play("wait 1\n", "--headless");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("play: a script needs a window"), std::string::npos) << run.output;
}

}  // namespace
